#include "ui/habitat/HabitatPage.h"

#include "habitat/scene/HabitatView.h"
#include "ui/common/Theme.h"
#include "ui/habitat/HabitatController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace rz {

namespace {

constexpr int kBandHeight = 100;
constexpr int kChipMargin = 16;
constexpr int kHintMargin = 28;

// The soft band over the top of the garden; the pointer goes through it to the pets.
class FadeBand : public QWidget {
public:
    explicit FadeBand(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("habitatBand"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, QColor(242, 212, 181, 153));
        fade.setColorAt(1, QColor(242, 212, 181, 0));
        p.fillRect(rect(), fade);
    }
};

// The chips' look: a cream rounded box with a light rim over the garden.
void paintChip(QWidget* chip) {
    QPainter p(chip);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(chip->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(QColor(255, 248, 238, 225));
    p.drawRoundedRect(box, 16, 16);
}

// The title chip at the top left, the only part over the garden that takes the pointer.
class TitleChip : public QWidget {
public:
    explicit TitleChip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("habitatTitle"));
        setAttribute(Qt::WA_NoSystemBackground);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 12, 20, 13);
        layout->setSpacing(3);
        auto* heading = new QLabel(QCoreApplication::translate("rz::HabitatPage", "宠物家园"), this);
        heading->setObjectName(QStringLiteral("habitatHeading"));
        heading->setFont(Theme::font(20, QFont::Bold));
        Theme::setTextColor(heading, Theme::text);
        auto* line = new QLabel(
            QCoreApplication::translate("rz::HabitatPage", "宠物会在家园里随专注进度活动。"), this);
        line->setObjectName(QStringLiteral("habitatSubtitle"));
        line->setFont(Theme::font(13));
        Theme::setTextColor(line, Theme::mutedText);
        layout->addWidget(heading);
        layout->addWidget(line);
        setAccessibleName(heading->text());
        setAccessibleDescription(line->text());
    }

protected:
    void paintEvent(QPaintEvent*) override { paintChip(this); }
};

// A line in the chips' style at the bottom centre; the pointer goes through it to the garden.
class HintChip : public QLabel {
public:
    HintChip(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setObjectName(QStringLiteral("habitatEmptyHint"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFont(Theme::font(15, QFont::Medium));
        Theme::setTextColor(this, Theme::text);
        setContentsMargins(20, 11, 20, 12);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        paintChip(this);
        QLabel::paintEvent(event);
    }
};

} // namespace

HabitatPage::HabitatPage(DataAccess& access, Random* random, QWidget* parent)
    : QWidget(parent), m_controller(new HabitatController(access, this)), m_random(random) {
    setObjectName(QStringLiteral("habitatPage"));
    setMinimumSize(0, 0);
    m_loading = new QLabel(tr("加载中..."), this);
    m_loading->setObjectName(QStringLiteral("habitatLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setFont(Theme::font(16));
    Theme::setTextColor(m_loading, Theme::mutedText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_loading);

    connect(m_controller, &HabitatController::ready, this, &HabitatPage::showScene);
    m_controller->load();
}

HabitatPage::~HabitatPage() = default;

void HabitatPage::showScene() {
    if (m_view)
        return;
    m_loading->hide();
    HabitatView::Options options;
    options.embedder = this;
    options.random = m_random;
    // The interface's cut of the face first: the names are among its characters, so the garden adds no
    // engine of the full face, which would stay in memory for a while after the page is left.
    if (const QString cut = Theme::interfaceFamily(); !cut.isEmpty())
        options.labelFamilies = {cut, Theme::fontFamily()};
    m_view = new HabitatView(options, this);
    m_view->setObjectName(QStringLiteral("habitatView"));
    layout()->addWidget(m_view);
    // Every load of the scene's document gets the pets; only the scene's own page is listened to.
    connect(m_view, &HabitatView::loaded, this, [this] {
        if (m_view)
            m_view->postMessage(m_controller->sceneLoaded(), this);
    });
    m_band = new FadeBand(this);
    m_chip = new TitleChip(this);
    // A garden without a hatched pet says what will come to it.
    if (!m_controller->hasHatchedPet())
        m_hint = new HintChip(tr("完成番茄后，孵化的宠物会来到这里。"), this);
    layoutOverlay();
    m_view->show();
    m_band->show();
    m_chip->show();
    m_band->raise();
    m_chip->raise();
    if (m_hint) {
        m_hint->show();
        m_hint->raise();
    }
}

void HabitatPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutOverlay();
}

void HabitatPage::layoutOverlay() {
    if (m_band)
        m_band->setGeometry(0, 0, width(), kBandHeight);
    if (m_chip) {
        m_chip->adjustSize();
        m_chip->move(kChipMargin, kChipMargin);
    }
    if (m_hint) {
        m_hint->adjustSize();
        m_hint->move((width() - m_hint->width()) / 2, height() - m_hint->height() - kHintMargin);
    }
}

} // namespace rz
