#include "ui/common/ModalOverlay.h"

#include "ui/common/Accessibility.h"
#include "ui/common/FocusCycle.h"
#include "ui/common/PillButton.h"
#include "ui/common/RoundedPanel.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace rz {

namespace {

// The white panel, painted by hand to keep its rounded corners.
class OverlayPanel : public RoundedPanel {
public:
    explicit OverlayPanel(QWidget* parent) : RoundedPanel(parent, Theme::card, 20) {}

protected:
    // Clicks inside the panel never reach the veil.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

ModalOverlay::ModalOverlay(QWidget* host, const QString& objectName, int panelWidth, bool closeOnVeil)
    : QWidget(host->window()), m_host(host), m_closeOnVeil(closeOnVeil) {
    setObjectName(objectName);
    Accessibility::setContainerRole(this, QAccessible::Dialog);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new OverlayPanel(this);
    m_panel->setObjectName(objectName + QStringLiteral("Panel"));
    m_panel->setFixedWidth(panelWidth);
    m_body = new QVBoxLayout(m_panel);
    m_body->setContentsMargins(24, 20, 24, 22);
    m_body->setSpacing(12);
    parentWidget()->installEventFilter(this);
    hide();
}

ModalOverlay::~ModalOverlay() {
    // The panel's controls give up the focus as they go; this half-destroyed overlay must not hear it.
    disconnect(m_focusWatch);
}

QLabel* ModalOverlay::addHeader(const QString& title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(title, m_panel);
    label->setObjectName(objectName() + QStringLiteral("Title"));
    label->setFont(Theme::font(19, QFont::Bold));
    row->addWidget(label, 1);
    auto* close = makeCloseButton(objectName() + QStringLiteral("Close"));
    row->addWidget(close, 0, Qt::AlignTop);
    m_body->addLayout(row);
    return label;
}

IconButton* ModalOverlay::makeCloseButton(const QString& name) {
    auto* close = new IconButton(QString(), QCoreApplication::translate("rz::ModalOverlay", "关闭"),
                                 QCoreApplication::translate("rz::ModalOverlay", "关闭"), 20, m_panel);
    close->setObjectName(name);
    close->setTextGlyph(QStringLiteral("×"), 24);
    close->setGlyphColor(Theme::mutedText);
    close->setBoxSize(34);
    connect(close, &QPushButton::clicked, this, &ModalOverlay::dismiss);
    return close;
}

void ModalOverlay::setMaximumPanelHeight(int height) {
    m_maxHeight = height;
    m_panel->setMaximumHeight(height);
}

void ModalOverlay::open() {
    QWidget* had = QApplication::focusWidget();
    if (had && had->window() == window() && !isAncestorOf(had)) {
        m_opener = had;
        m_openerName = had->objectName();
        m_openerRow = had->parentWidget();
    }
    place();
    show();
    raise();
    focusInside();
    // Whatever moves the focus out of the panel (a click-less shortcut, a page that refreshes its
    // controls) finds it put back while the dialog is open.
    disconnect(m_focusWatch);
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocus(now); });
}

void ModalOverlay::focusInside() {
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled()) {
        m_focus->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget*> stops = tabStopsInside(m_panel);
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::keepFocus(QWidget* now) {
    if (!now || !isVisible() || m_closing || now->window() != window() || now == this || isAncestorOf(now))
        return;
    // A dialog opened above this one keeps its own focus.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (qobject_cast<ModalOverlay*>(w))
            return;
    focusInside();
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    if (m_closing || !isVisible())
        return QWidget::focusNextPrevChild(next);
    cycleFocus(tabStopsInside(m_panel), next);
    return true;
}

void ModalOverlay::closeEvent(QCloseEvent* event) {
    m_closing = true;
    disconnect(m_focusWatch);
    // Back to the control that opened the dialog, when it is still there to take it.
    // Else (it went away meanwhile) to the first control of the page that opened it.
    QWidget* back = m_opener && m_opener->isVisible() && m_opener->isEnabled() ? m_opener.data() : nullptr;
    // A page may have rebuilt its row of buttons meanwhile: the new button of the same name stands in.
    if (!back && !m_openerName.isEmpty())
        for (QWidget* w : window()->findChildren<QWidget*>(m_openerName))
            if (w->isVisible() && w->isEnabled() && !isAncestorOf(w)) {
                back = w;
                break;
            }
    // Else the first control of the row it sat in (the session ended: its buttons changed).
    if (!back && m_openerRow)
        for (QWidget* w : tabStopsInside(m_openerRow))
            if (!isAncestorOf(w)) {
                back = w;
                break;
            }
    if (back) {
        back->setFocus(Qt::OtherFocusReason);
    } else if (isAncestorOf(QApplication::focusWidget()) && m_host) {
        for (QWidget* w : tabStopsInside(m_host))
            if (!isAncestorOf(w)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    QWidget::closeEvent(event);
}

void ModalOverlay::relayout() {
    if (isVisible())
        place();
}

void ModalOverlay::dismiss() {
    if (m_closing)
        return;
    m_closing = true;
    Q_EMIT closed();
    close();
}

void ModalOverlay::place() {
    setGeometry(parentWidget()->rect());
    const int margin = 16;
    int h = m_panel->heightForWidth(m_panel->width());
    if (h <= 0)
        h = m_panel->sizeHint().height();
    h = qMin(h, height() - 2 * margin);
    if (m_maxHeight > 0)
        h = qMin(h, m_maxHeight);
    m_panel->resize(m_panel->width(), h);
    m_panel->move((width() - m_panel->width()) / 2, qMax(margin, (height() - h) / 2));
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x2A, 0x1A, 0x12, 120));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_closeOnVeil && !m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        dismiss();
    // Keys the panel's controls leave alone stop here: the page behind takes none.
    event->accept();
}

} // namespace rz
