#pragma once

#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;

namespace rz {

class ModalOverlay;

// Pieces the timer page's dialogs share.
namespace TimerDialogs {

// A plain, word-wrapped text in the theme's face.
QLabel* text(const QString& s, QWidget* parent, int px, int weight = QFont::Normal,
             const QColor& color = Theme::text);
// A small rounded label ("✓ 番茄完成", "新蛋加入").
QLabel* pill(const QString& s, QWidget* parent, const QColor& fg, const QColor& bg);
// The dialog's top row: a pill at the left, the close button at the right.
void addPillHeader(ModalOverlay* o, QLabel* pill, const QString& closeName);
// A button of a dialog's footer, named for tests and tools.
PillButton* footerButton(ModalOverlay* o, const QString& label, PillButton::Kind kind, const QString& name);

// A soft rounded box inside a dialog (the growth card).
class SoftBox : public QWidget {
public:
    explicit SoftBox(QWidget* parent, bool chosen = false) : QWidget(parent), m_chosen(chosen) {}
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_chosen;
};

} // namespace TimerDialogs

} // namespace rz
