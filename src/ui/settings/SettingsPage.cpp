/*
 * Builds the settings page and keeps its widgets in step with two sources: SettingsController for
 * today's figures, the duration and the sound switch, and UpdateFlow for the about card. Clicks go
 * to one of these, to the duration dialog or to the navigation callback. Signals from the two
 * sources run refresh or refreshAbout, which rewrite the widgets from the current state. The card
 * builders fill the member pointers that both refreshes use, so the cards must exist before the
 * first refresh.
 */
#include "ui/settings/SettingsPage.h"

#include "core/AppPaths.h"
#include "domain/DataAccess.h"
#include "ui/common/Accessibility.h"
#include "ui/common/Card.h"
#include "ui/common/Icons.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/settings/DurationDialog.h"
#include "ui/settings/SettingsController.h"
#include "ui/settings/SettingsWidgets.h"
#include "updates/UpdateFlow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rz {

namespace {

QLabel* label(const QString& text, QWidget* parent, int px, int weight = QFont::Normal,
              const QColor& color = Theme::text) {
    auto* l = new QLabel(text, parent);
    l->setFont(Theme::font(px, weight));
    // Error messages and version texts from the update state also pass through here; plain text
    // shows any markup in them as characters.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // A style sheet, not the palette: inside a button card the button's palette would win.
    l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
    // Clicks reach the card under the text.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Badge, title and description: the top of every card.
QVBoxLayout* cardHeading(QWidget* card, const QString& icon, const QColor& color, const QString& title,
                         const QString& text) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Card::shadowMargin + 20, 20, Card::shadowMargin + 20, 22);
    column->setSpacing(8);
    column->addWidget(makeBadge(icon, color, card));
    column->addSpacing(2);
    column->addWidget(label(title, card, 19, QFont::Bold));
    column->addWidget(label(text, card, 13, QFont::Normal, Theme::mutedText));
    column->addSpacing(6);
    return column;
}

} // namespace

// The order matters: the cards are built, the signals connected, then both refreshes fill the
// empty labels. open comes last so that its changed signal finds the page listening.
SettingsPage::SettingsPage(DataAccess& access, UpdateFlow& updates,
                           std::function<void(const QString&)> onNavigate, QWidget* parent)
    : QWidget(parent), m_updates(updates), m_onNavigate(std::move(onNavigate)) {
    setObjectName(QStringLiteral("settingsPage"));
    m_controller = new SettingsController(access, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 32);
    page->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    QLabel* title = label(tr("设置"), this, 28, QFont::Bold);
    title->setObjectName(QStringLiteral("pageTitle"));
    header->addWidget(title);
    QLabel* subtitle = label(tr("配置番茄钟、查看专注数据，并管理备份、反馈与版本信息。"), this, 14,
                             QFont::Normal, Theme::mutedText);
    subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    header->addWidget(subtitle);
    page->addLayout(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(18);
    cards->addWidget(systemCard(), 1);
    cards->addWidget(todayCard(), 1);
    cards->addWidget(dataCard(), 1);
    page->addLayout(cards);
    page->addWidget(aboutCard());
    page->addStretch(1);

    connect(m_controller, &SettingsController::changed, this, &SettingsPage::refresh);
    connect(&m_updates, &UpdateFlow::stateChanged, this, &SettingsPage::refreshAbout);
    connect(&m_updates, &UpdateFlow::checkingChanged, this, &SettingsPage::refreshAbout);
    connect(&m_updates, &UpdateFlow::installingChanged, this, &SettingsPage::refreshAbout);
    // Until the load answers, the controller's initial values show: 25 minutes, sound on and zero
    // counts.
    refresh();
    refreshAbout();
    m_controller->open();
}

QWidget* SettingsPage::systemCard() {
    auto* card = new Card(this);
    card->setObjectName(QStringLiteral("systemCard"));
    QVBoxLayout* column = cardHeading(card, QStringLiteral("settings-3-line"), Theme::brand, tr("系统设置"),
                                      tr("默认番茄时长、完成后音效与震动。"));
    m_durationRow = new ValueRow(tr("默认番茄时长"), card);
    m_durationRow->setObjectName(QStringLiteral("durationRow"));
    connect(m_durationRow, &QAbstractButton::clicked, this, &SettingsPage::openDurationDialog);
    column->addWidget(m_durationRow);
    m_sound = new PillButton(QString(), PillButton::Kind::Success, card);
    m_sound->setObjectName(QStringLiteral("soundSwitch"));
    m_sound->setCheckable(true);
    Accessibility::setKind(m_sound, Accessibility::Kind::Switch);
    // The button owns the effect. refresh casts graphicsEffect() to this type without a check, so
    // a different effect here needs a change there too.
    m_sound->setGraphicsEffect(new QGraphicsOpacityEffect(m_sound));
    // The click has already flipped the checkable button; toggleSound emits changed, and refresh
    // then sets text, colour and checked state from the controller.
    connect(m_sound, &QPushButton::clicked, this, [this] { m_controller->toggleSound(); });
    column->addWidget(m_sound, 0, Qt::AlignLeft);
    column->addStretch(1);
    return card;
}

// The shared frame of the two cards that lead to another page. content runs during this call,
// after the heading and before the stretch, so the widgets it adds sit above the link line, and
// the members it sets are ready on return.
CardButton* SettingsPage::linkCard(const LinkCardText& t, const QColor& color, const QString& target,
                                   const std::function<void(CardButton*, QVBoxLayout*)>& content) {
    auto* card = new CardButton(this);
    card->setObjectName(t.name);
    card->setAccessibleName(t.title);
    card->setAccessibleDescription(t.text);
    QVBoxLayout* column = cardHeading(card, t.icon, color, t.title, t.text);
    content(card, column);
    column->addStretch(1);
    column->addWidget(label(t.link, card, 14, QFont::DemiBold, color));
    // target is copied, because the reference parameter may be gone by the time of a click. With
    // an empty callback the card does nothing.
    connect(card, &QAbstractButton::clicked, this, [this, target] {
        if (m_onNavigate)
            m_onNavigate(target);
    });
    return card;
}

// The callback sets m_completed and m_todayLine, which refresh fills. m_todayCard is kept because
// refresh also replaces its accessible description with the current figures.
QWidget* SettingsPage::todayCard() {
    m_todayCard = linkCard({QStringLiteral("todayCard"), QStringLiteral("checkbox-multiple-line"),
                            tr("今日回顾"), tr("查看今日专注记录与中断日志。"), tr("查看今日详情 →")},
                           Theme::success, QStringLiteral("today-review"),
                           [this](CardButton* card, QVBoxLayout* column) {
                               m_completed = label(QString(), card, 40, QFont::Black, Theme::success);
                               m_completed->setObjectName(QStringLiteral("todayCompleted"));
                               // Undoes the wrapping that label turns on, so the large number
                               // stays on one line.
                               m_completed->setWordWrap(false);
                               column->addWidget(m_completed);
                               m_todayLine = label(QString(), card, 14, QFont::Medium);
                               m_todayLine->setObjectName(QStringLiteral("todayLine"));
                               column->addWidget(m_todayLine);
                           });
    return m_todayCard;
}

QWidget* SettingsPage::dataCard() {
    return linkCard({QStringLiteral("dataCard"), QStringLiteral("bar-chart-box-line"), tr("数据中心"),
                     tr("统计番茄专注数据与趋势。"), tr("进入数据中心 →")},
                    Theme::brand, QStringLiteral("data-center"), [](CardButton* card, QVBoxLayout* column) {
                        column->addWidget(new BarDecoration(card));
                    });
}

QWidget* SettingsPage::aboutCard() {
    auto* card = new Card(this);
    card->setObjectName(QStringLiteral("aboutCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Card::shadowMargin + 20, 20, Card::shadowMargin + 20, 22);
    row->setSpacing(16);
    row->addWidget(makeBadge(QStringLiteral("heart-3-line"), Theme::brand, card), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(label(tr("关于、升级"), card, 19, QFont::Bold));
    column->addWidget(label(tr("版本号、升级版本、使用手册、捐助我和开发者信息。"), card, 13, QFont::Normal,
                            Theme::mutedText));
    QLabel* version =
        label(tr("v%1 当前版本").arg(QString::fromLatin1(AppConfig::version)), card, 15, QFont::DemiBold);
    version->setObjectName(QStringLiteral("versionLine"));
    column->addWidget(version);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_check = new PillButton(tr("检查最新版本"), PillButton::Kind::Secondary, card);
    m_check->setObjectName(QStringLiteral("checkUpdates"));
    // Nothing on the page is updated here: the button's text and enabled state follow in
    // refreshAbout when UpdateFlow signals a change.
    connect(m_check, &QPushButton::clicked, this,
            [this] { m_updates.checkForUpdates(QStringLiteral("manual")); });
    m_install = new PillButton(QString(), PillButton::Kind::Primary, card);
    m_install->setObjectName(QStringLiteral("installUpdate"));
    connect(m_install, &QPushButton::clicked, this, [this] { m_updates.installUpdate(); });
    buttons->addWidget(m_check);
    buttons->addWidget(m_install);
    buttons->addStretch(1);
    column->addSpacing(4);
    column->addLayout(buttons);

    // The status lines get a widget of their own, so the block and its top margin can be hidden
    // together when there are no lines.
    m_statusLines = new QWidget(card);
    m_statusLines->setObjectName(QStringLiteral("updateStatusLines"));
    m_statusLayout = new QVBoxLayout(m_statusLines);
    m_statusLayout->setContentsMargins(0, 2, 0, 0);
    m_statusLayout->setSpacing(4);
    column->addWidget(m_statusLines);
    row->addLayout(column, 1);
    return card;
}

// Writes the controller's whole visible state rather than the part that changed, so the same code
// serves a load, a toggle and a failed save.
void SettingsPage::refresh() {
    const SettingsController& c = *m_controller;
    m_durationRow->setValue(tr("%n 分钟", nullptr, c.durationMinutes()));
    const QString sound = c.soundEnabled() ? tr("音效 ON") : tr("音效 OFF");
    m_sound->setText(sound);
    m_sound->setAccessibleName(sound);
    m_sound->setChecked(c.soundEnabled());
    m_sound->setKind(c.soundEnabled() ? PillButton::Kind::Success : PillButton::Kind::Secondary);
    static_cast<QGraphicsOpacityEffect*>(m_sound->graphicsEffect())
        ->setOpacity(c.soundEnabled() ? 1.0 : 0.55);
    // Blocks another click while the save runs; the controller emits changed again when it ends,
    // which enables the button.
    m_sound->setEnabled(!c.soundSaving());
    m_sound->updateGeometry();
    m_completed->setText(QString::number(c.completedCount()));
    m_todayLine->setText(tr("今日完成番茄 · %n 次打断", nullptr, c.interruptionCount()));
    // tr puts the interruption count into %n, then arg fills %1: 3 completed and 2 interruptions
    // read "3 个番茄，今日完成番茄 · 2 次打断". This overwrites the description that linkCard set.
    m_todayCard->setAccessibleDescription(
        tr("%1 个番茄，今日完成番茄 · %n 次打断", nullptr, c.interruptionCount()).arg(c.completedCount()));
}

void SettingsPage::refreshAbout() {
    // The state and the two running flags are read afresh, so the three UpdateFlow signals can
    // share this slot in any order.
    const SettingsController::AboutCard about =
        SettingsController::aboutCard(m_updates.state(), m_updates.isCheckingForUpdates(),
                                      m_updates.isInstallingUpdate(), m_controller->timeZone());
    m_check->setText(about.checkText);
    m_check->setAccessibleName(about.checkText);
    m_check->setEnabled(about.checkEnabled);
    m_check->updateGeometry();
    // With no updateText the button is only hidden; it may keep an earlier text until the next
    // update is offered.
    m_install->setVisible(about.updateText.has_value());
    if (about.updateText) {
        m_install->setText(*about.updateText);
        m_install->setAccessibleName(*about.updateText);
        m_install->setEnabled(about.updateEnabled);
        m_install->updateGeometry();
    }
    // takeAt hands over the layout item but leaves its label a child of m_statusLines, so both are
    // deleted here; otherwise old labels would remain beside the new ones. The loop ends when
    // takeAt returns null.
    while (QLayoutItem* item = m_statusLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using Kind = SettingsController::AboutLine::Kind;
    for (const SettingsController::AboutLine& line : about.lines) {
        const QColor color = line.kind == Kind::Error   ? Theme::alert
                             : line.kind == Kind::Found ? Theme::brand
                                                        : Theme::mutedText;
        QLabel* l = label(line.text, m_statusLines, 13,
                          line.kind == Kind::Found ? QFont::DemiBold : QFont::Normal, color);
        l->setObjectName(line.kind == Kind::Found       ? QStringLiteral("updateFoundLine")
                         : line.kind == Kind::UpToDate  ? QStringLiteral("upToDateLine")
                         : line.kind == Kind::CheckedAt ? QStringLiteral("lastCheckedLine")
                                                        : QStringLiteral("updateErrorLine"));
        m_statusLayout->addWidget(l);
    }
    m_statusLines->setVisible(!about.lines.empty());
}

SettingsPage::~SettingsPage() {
    // The dialog lives on the window; it goes with the page.
    if (m_dialog) {
        // Hidden at once, since deleteLater takes effect only later, from the event loop, and the
        // dialog's callback points to this page.
        m_dialog->hide();
        m_dialog->deleteLater();
    }
}

void SettingsPage::openDurationDialog() {
    if (m_dialog)
        return;
    // The dialog starts from the shown duration. Its callback returns confirmDuration's answer, so
    // a refused text keeps the dialog open, and an accepted one updates the row through changed
    // before the dialog closes.
    m_dialog = new DurationDialog(this, m_controller->durationMinutes(), [this](const QString& field) {
        return m_controller->confirmDuration(field);
    });
    // A closed dialog waits for its deletion; the next opening does not wait for it.
    connect(m_dialog, &ModalOverlay::closed, this, [this] { m_dialog = nullptr; });
    m_dialog->open();
}

} // namespace rz
