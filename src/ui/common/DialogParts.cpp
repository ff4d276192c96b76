/*
 * Builds the small pieces dialogs share: a coloured pill label, footer buttons parented to the
 * overlay's panel, and a header row with a close button.
 */
#include "ui/common/DialogParts.h"

#include "ui/common/ModalOverlay.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rz::DialogParts {

QLabel* pill(const QString& s, QWidget* parent, const QColor& fg, const QColor& bg) {
    auto* label = new QLabel(s, parent);
    label->setFont(Theme::font(13, QFont::DemiBold));
    // name() yields #rrggbb without alpha, so a translucent colour would come out opaque.
    label->setStyleSheet(QStringLiteral("color:%1;background:%2;border-radius:12px;padding:4px 12px;")
                             .arg(fg.name(), bg.name()));
    return label;
}

PillButton* footerButton(ModalOverlay* o, const QString& label, PillButton::Kind kind, const QString& name) {
    auto* b = new PillButton(label, kind, o->panel());
    b->setObjectName(name);
    return b;
}

// The row is appended to the overlay's body, so call this before adding the content that belongs
// below it.
void addPillHeader(ModalOverlay* o, QLabel* pill, const QString& closeName, Qt::Alignment align) {
    auto* top = new QHBoxLayout;
    top->addWidget(pill, 0, align);
    top->addStretch(1);
    top->addWidget(o->makeCloseButton(closeName));
    o->body()->addLayout(top);
}

} // namespace rz::DialogParts
