#include "ui/common/ModalOverlay.h"

#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace rz {

namespace {

// The white panel, painted by hand to keep its rounded corners.
class OverlayPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::card);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
    // Clicks inside the panel never reach the veil.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

ModalOverlay::ModalOverlay(QWidget* host, const QString& objectName, int panelWidth, bool closeOnVeil)
    : QWidget(host->window()), m_closeOnVeil(closeOnVeil) {
    setObjectName(objectName);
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
    auto* close = new IconButton(QString(), QStringLiteral("关闭"), QStringLiteral("关闭"), 20, m_panel);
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
    place();
    show();
    raise();
    if (m_focus)
        m_focus->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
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
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rz
