#pragma once

#include <QProgressBar>

class QVariantAnimation;

namespace rz {

// A thin rounded progress bar whose filled width eases to each new value over 0.25 s. The value itself
// (0 to 100) changes at once, so assistive technology and tests read the target.
class EasingBar : public QProgressBar {
    Q_OBJECT
public:
    explicit EasingBar(QWidget* parent = nullptr, int thickness = 8);
    void setPercent(double percent);
    double shownFraction() const { return m_shown; }
    // True while the fill is still moving to the value.
    bool easing() const;
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_anim;
    double m_shown = 0;
    QColor m_fill;
};

} // namespace rz
