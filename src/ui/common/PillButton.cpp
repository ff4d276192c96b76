/*
 * Draws two custom push buttons, a pill with a label and optional icon and a square with one
 * glyph, wholly in their paint handlers. Setters store what to show, and the next paint combines
 * it with the live enabled, hover, pressed and focus state. In the pill, iconWidth() serves both
 * sizeHint() and the painting, so the room asked for matches what is drawn. The constructors set
 * up hover repaints and focus tracking for those paint handlers.
 */
#include "ui/common/PillButton.h"

#include "ui/common/Accessibility.h"
#include "ui/common/Hover.h"
#include "ui/common/Icons.h"
#include "ui/common/Theme.h"

#include <QPainter>

namespace rz {

PillButton::PillButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind) {
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(kind == Kind::Text ? 13 : 15, kind == Kind::Text ? QFont::Normal : QFont::DemiBold));
    setFocusPolicy(Qt::StrongFocus);
    // Enter clicks a focused button as Space does (outside dialogs Qt does so only for auto-default ones).
    setAutoDefault(true);
    FocusRing::track();
    Hover::repaintOnHover(this);
}

void PillButton::setKind(Kind kind) {
    m_kind = kind;
    update();
}

void PillButton::setIconName(const QString& name, int size) {
    m_iconName = name;
    setIconSize(QSize(size, size));
    // The icon's width is part of sizeHint(), so the layout has to ask for it again.
    updateGeometry();
    update();
}

namespace {
constexpr int kIconGap = 6;
}

// Room the icon takes in the line, gap included: for a 20 px icon, 26 beside a label and 20 alone;
// 0 without an icon.
int PillButton::iconWidth() const {
    if (m_iconName.isEmpty() && icon().isNull())
        return 0;
    return iconSize().width() + (text().isEmpty() ? 0 : kIconGap);
}

QPixmap PillButton::iconPixmap(const QColor& fg) const {
    const qreal dpr = devicePixelRatioF();
    // A named icon wins over one set with setIcon(). It is tinted with fg and so follows the
    // label's state; the other keeps its own colours.
    if (!m_iconName.isEmpty())
        return Icons::pixmap(m_iconName, iconSize().width(), fg, dpr);
    if (icon().isNull())
        return {};
    return icon().pixmap(iconSize(), dpr, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

QSize PillButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int content = fm.horizontalAdvance(text()) + iconWidth();
    if (m_kind == Kind::Text)
        return {content + 12, qMax(fm.height(), iconSize().height()) + 8};
    return {content + 44, 42};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the 1.2 px outline, which reaches 0.6 px beyond r, inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = r.height() / 2;
    // Colours start invalid, and a kind that leaves fill or outline unset gets none painted: Text
    // has no background, and only Secondary has an outline.
    QColor fill, fg, outline;
    switch (m_kind) {
    case Kind::Primary:
        fill = Theme::brand;
        fg = Qt::white;
        break;
    case Kind::Success:
        fill = Theme::success;
        fg = Qt::white;
        break;
    case Kind::Alert:
        fill = Theme::alert;
        fg = Qt::white;
        break;
    case Kind::Secondary:
        fill = Theme::card;
        fg = Theme::text;
        outline = Theme::border;
        break;
    case Kind::Text:
        fg = Theme::brand;
        break;
    }
    // Disabled is tested first, so a disabled button does not react to the mouse resting on it.
    if (!isEnabled()) {
        if (fill.isValid())
            fill.setAlpha(110);
        fg.setAlpha(m_kind == Kind::Secondary || m_kind == Kind::Text ? 110 : 230);
    } else if (underMouse() || isDown()) {
        if (fill.isValid())
            fill = m_kind == Kind::Secondary ? Theme::background : fill.darker(isDown() ? 115 : 106);
        if (m_kind == Kind::Text)
            fg = fg.darker(115);
    }
    if (fill.isValid()) {
        p.setPen(outline.isValid() ? QPen(outline, 1.2) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
    }
    // The ring follows the widget's full rectangle, hence radius + 1: at 42 px high the pill's
    // radius is 20 and the ring's 21.
    if (FocusRing::visible(this))
        FocusRing::paint(p, QRectF(rect()), m_kind == Kind::Text ? 8 : radius + 1);
    p.setFont(font());
    const QPixmap pm = iconPixmap(fg);
    if (pm.isNull()) {
        p.setPen(fg);
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // Icon and label centred together as one line.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    const QSize is = iconSize();
    // With a 60 px label, a 20 px icon and a width of 130, the line is 86 wide: the icon starts at
    // 22 and the label at 48.
    const qreal left = (width() - (textWidth + iconWidth())) / 2.0;
    // Only a setIcon() picture is faded here; a named icon already carries the disabled alpha
    // through fg.
    if (!isEnabled() && m_iconName.isEmpty())
        p.setOpacity(0.45);
    p.drawPixmap(QRectF(left, (height() - is.height()) / 2.0, is.width(), is.height()), pm,
                 QRectF(pm.rect()));
    // Back to full opacity, or the label, whose colour already has its alpha, would fade twice.
    p.setOpacity(1.0);
    p.setPen(fg);
    p.drawText(QRectF(left + iconWidth(), 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}

// The box leaves 8 px on each side of the glyph, so a 24 px icon gives a 40 px button.
IconButton::IconButton(const QString& iconName, const QString& accessibleName, const QString& tooltip,
                       int iconSize, QWidget* parent)
    : QPushButton(parent), m_icon(iconName), m_iconSize(iconSize), m_box(iconSize + 16),
      m_glyph(Theme::text) {
    setAccessibleName(accessibleName);
    if (!tooltip.isEmpty())
        setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(m_box, m_box);
    setAutoDefault(true);
    FocusRing::track();
    Hover::repaintOnHover(this);
}

void IconButton::setBoxSize(int size) {
    m_box = size;
    setFixedSize(size, size);
}

void IconButton::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void IconButton::setGlyphColor(const QColor& color) {
    m_glyph = color;
    update();
}

void IconButton::setTextGlyph(const QString& glyph, int pixelSize) {
    m_textGlyph = glyph;
    m_textSize = pixelSize;
    update();
}

QSize IconButton::sizeHint() const {
    return {m_box, m_box};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin(r.width(), r.height()) * 0.3;
    // Works on a copy, so the state's shade never reaches the stored fill. Without a fill, the
    // button shows a background only while enabled and hovered or pressed.
    QColor fill = m_fill;
    if (!isEnabled() && fill.isValid())
        fill.setAlpha(90);
    else if ((underMouse() || isDown()) && isEnabled())
        fill = fill.isValid() ? fill.darker(108) : QColor(0xF6, 0xE6, 0xD4);
    if (fill.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
    }
    if (FocusRing::visible(this))
        FocusRing::paint(p, QRectF(rect()), radius + 0.5);
    QColor glyph = m_glyph;
    if (!isEnabled())
        glyph.setAlpha(110);
    // A text glyph takes precedence over the icon.
    if (!m_textGlyph.isEmpty()) {
        p.setPen(glyph);
        p.setFont(Theme::font(m_textSize, QFont::Medium));
        p.drawText(rect(), Qt::AlignCenter, m_textGlyph);
        return;
    }
    if (m_icon.isEmpty())
        return;
    const QPixmap pm = Icons::pixmap(m_icon, m_iconSize, glyph, devicePixelRatioF());
    p.drawPixmap(QPointF((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0), pm);
}

} // namespace rz
