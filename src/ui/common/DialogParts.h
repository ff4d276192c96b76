#pragma once

#include "ui/common/PillButton.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace rz {

class ModalOverlay;

// Pieces every dialog builds from; labels come from PageParts::label.
namespace DialogParts {

// A small rounded label ("✓ 番茄完成", "新蛋加入", "复盘奖励").
QLabel* pill(const QString& s, QWidget* parent, const QColor& fg, const QColor& bg);
// The dialog's top row: a pill at the left, the close button at the right. With `align` Qt::AlignLeft
// the pill is as tall as the close button; with a vertical alignment it keeps its own height.
void addPillHeader(ModalOverlay* o, QLabel* pill, const QString& closeName,
                   Qt::Alignment align = Qt::AlignLeft);
// A button of a dialog's footer, named for tests and tools.
PillButton* footerButton(ModalOverlay* o, const QString& label, PillButton::Kind kind, const QString& name);

} // namespace DialogParts

} // namespace rz
