#pragma once

#include <QColor>
#include <QPen>
#include <QWidget>

class QPainter;

namespace rz {

// A filled rounded rectangle with an optional outline, antialiased: how every soft panel and tile is
// drawn (the dialog's white panel, the boxes inside dialogs, the choice tiles).
void paintRoundedPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& fill,
                       const QPen& outline = Qt::NoPen);

// A widget that is only a rounded panel; its layout's children sit on it.
class RoundedPanel : public QWidget {
public:
    // inset: the panel is drawn this far inside the widget's rectangle.
    RoundedPanel(QWidget* parent, const QColor& fill, qreal radius, qreal inset = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius;
    qreal m_inset;
};

} // namespace rz
