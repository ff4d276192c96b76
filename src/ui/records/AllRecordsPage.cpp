/*
 * Shows one year of records: a year switcher, a heatmap with caption and legend, four figures and
 * the list of active days. Switcher and heatmap ask AllRecordsController for another year, and its
 * changed() signal brings the page back to refresh(). That updates the loading and error display
 * and the switcher every time, but refills the heavier parts only when the controller's generation
 * has moved on. The controller must therefore be connected and the widgets built before the first
 * load().
 */
#include "ui/records/AllRecordsPage.h"

#include "core/UiLanguage.h"
#include "ui/common/Card.h"
#include "ui/common/LoadStates.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/records/AllRecordsController.h"
#include "ui/records/DayRecordList.h"
#include "ui/records/YearHeatmap.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rz {

namespace {

// The side padding is added to the shadow margin, so the 22 px count from the card's visible edge.
QVBoxLayout* cardLayout(Card* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(Card::shadowMargin + 22, 18, Card::shadowMargin + 22, 20);
    v->setSpacing(4);
    return v;
}

// "少 ▢▢▢▢▢ 多": the five shades in order.
QWidget* shadeLegend(QWidget* parent) {
    // Takes its colours from AllRecordsController::shadeColor(), so the legend follows any change
    // to the ramp. As a free function it has no tr() of its own; naming the page's class as
    // context keeps these texts with the page's other translations.
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("shadeLegend"));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(PageParts::label(QCoreApplication::translate("rz::AllRecordsPage", "少"), w, 12,
                                  QFont::Normal, Theme::mutedText));
    h->addSpacing(2);
    for (int level = 0; level <= 4; ++level) {
        auto* swatch = new QLabel(w);
        swatch->setFixedSize(12, 12);
        swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;")
                                  .arg(AllRecordsController::shadeColor(level).name()));
        h->addWidget(swatch);
    }
    h->addSpacing(2);
    h->addWidget(PageParts::label(QCoreApplication::translate("rz::AllRecordsPage", "多"), w, 12,
                                  QFont::Normal, Theme::mutedText));
    // The swatches carry no text, so the scale is put into words for screen readers.
    w->setAccessibleName(QCoreApplication::translate("rz::AllRecordsPage", "少 到 多"));
    return w;
}

} // namespace

AllRecordsPage::AllRecordsPage(DataAccess& access, PageParts::BackLink back, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("allRecordsPage"));
    m_controller = new AllRecordsController(access, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 32);
    page->setSpacing(18);
    PageParts::addTitleRow(page, this, back.label, std::move(back.go), tr("全部记录"));

    // The retry handler uses m_controller, which therefore has to exist by the time it can be
    // called.
    m_states = std::make_unique<LoadStates>(page, this, [this] { m_controller->retry(); });

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("allRecordsContent"));
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(18);

    // "‹ 2026 ›"
    auto* switcher = new QHBoxLayout;
    switcher->setSpacing(6);
    m_earlier = new IconButton(QString(), tr("上一年"), tr("上一年"), 24, m_content);
    m_earlier->setObjectName(QStringLiteral("earlierYear"));
    m_earlier->setTextGlyph(QStringLiteral("‹"), 26);
    m_year =
        PageParts::label(QString(), m_content, 22, QFont::Bold, Theme::text, QStringLiteral("yearLabel"));
    m_later = new IconButton(QString(), tr("下一年"), tr("下一年"), 24, m_content);
    m_later->setObjectName(QStringLiteral("laterYear"));
    m_later->setTextGlyph(QStringLiteral("›"), 26);
    // The buttons are also disabled at either end in refresh(), but stepYear() checks the range
    // itself, so the heatmap's step requests below are covered too.
    connect(m_earlier, &QPushButton::clicked, this, [this] { m_controller->stepYear(-1); });
    connect(m_later, &QPushButton::clicked, this, [this] { m_controller->stepYear(1); });
    switcher->addWidget(m_earlier);
    switcher->addWidget(m_year);
    switcher->addWidget(m_later);
    switcher->addStretch(1);
    content->addLayout(switcher);

    auto* heatCard = new Card(m_content);
    heatCard->setObjectName(QStringLiteral("heatmapCard"));
    auto* h = cardLayout(heatCard);
    m_heatmap = new YearHeatmap(heatCard);
    h->addWidget(m_heatmap);
    h->addSpacing(8);
    auto* below = new QHBoxLayout;
    m_caption = PageParts::label(QString(), heatCard, 13, QFont::Medium, Theme::text,
                                 QStringLiteral("heatmapCaption"));
    below->addWidget(m_caption, 1);
    below->addWidget(shadeLegend(heatCard));
    h->addLayout(below);
    // The caption follows whatever text the heatmap reports; refresh() hands it the year's summary
    // along with the counts.
    connect(m_heatmap, &YearHeatmap::activeTextChanged, m_caption, &QLabel::setText);
    connect(m_heatmap, &YearHeatmap::yearStepRequested, this,
            [this](int delta) { m_controller->stepYear(delta); });
    content->addWidget(heatCard);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(18);
    m_total = new FigureCard(tr("年度番茄"), QColor(0xE9, 0x54, 0x3F), QStringLiteral("yearTotalFigure"),
                             m_content);
    m_bestDay =
        new FigureCard(tr("最佳一天"), QColor(0xC8, 0x61, 0x41), QStringLiteral("bestDayFigure"), m_content);
    m_streak = new FigureCard(tr("最长连续"), QColor(0x5B, 0x8E, 0x55), QStringLiteral("longestStreakFigure"),
                              m_content);
    m_weekday = new FigureCard(tr("最专注的星期"), QColor(0xC8, 0x61, 0x41),
                               QStringLiteral("bestWeekdayFigure"), m_content);
    for (FigureCard* f : {m_total, m_bestDay, m_streak, m_weekday}) {
        // Four in a row: a size smaller than the data center's three.
        f->valueLabel()->setFont(Theme::font(26, QFont::Black));
        // Equal stretch gives the four cards the same share of the row.
        figures->addWidget(f, 1);
    }
    content->addLayout(figures);

    auto* listCard = new Card(m_content);
    listCard->setObjectName(QStringLiteral("dayListCard"));
    auto* l = cardLayout(listCard);
    l->addWidget(PageParts::label(tr("每日记录"), listCard, 18, QFont::Bold));
    l->addSpacing(6);
    m_list = new DayRecordList(listCard);
    l->addWidget(m_list);
    // Takes the list's place in a year without completed sessions; refresh() shows one of the two.
    m_empty = PageParts::label(tr("这一年还没有完成的番茄。"), listCard, 15, QFont::Normal, Theme::mutedText,
                               QStringLiteral("emptyYearText"));
    l->addWidget(m_empty);
    content->addWidget(listCard);

    page->addWidget(m_content);
    page->addStretch(1);

    // load() emits changed() before its query starts, so the connection has to be there first for
    // the page to show the loading state.
    connect(m_controller, &AllRecordsController::changed, this, &AllRecordsPage::refresh);
    m_controller->load();
    refresh();
}

// Defined here, where LoadStates is a complete type, as deleting it through the smart pointer
// requires.
AllRecordsPage::~AllRecordsPage() = default;

// Runs on every changed(), including the one at the start of a load. After a switch from 2026 to
// 2025 the label reads 2025 at once, while heatmap, figures and list still show 2026 until the new
// counts arrive. An error hides the content even if an earlier year is loaded.
void AllRecordsPage::refresh() {
    const auto& error = m_controller->error();
    // A year switch keeps the year before on screen until the new one arrives.
    m_states->show(m_controller->loading() && !m_controller->loaded(), error);
    m_content->setVisible(m_controller->loaded() && !error);
    if (!m_controller->loaded())
        return;
    m_year->setText(QString::number(m_controller->year()));
    m_earlier->setEnabled(m_controller->hasEarlierYear());
    m_later->setEnabled(m_controller->hasLaterYear());
    const YearCounts& y = m_controller->counts();
    // The generation rises only when a load succeeds, so a mere change of loading or error state
    // leaves the heatmap and the list untouched.
    if (m_controller->generation() == m_shown)
        return;
    m_shown = m_controller->generation();
    const YearFigures& f = m_controller->figures();
    m_heatmap->setYear(y.year, y.counts, y.today, AllRecordsController::yearSummary(y.year, f));
    m_total->setValue(groupedNumber(f.total));
    // A year without a best day has an invalid date here and gets a dash.
    m_bestDay->setValue(f.bestDay.isValid()
                            ? monthDayText(f.bestDay) + QStringLiteral(" · ") + QString::number(f.bestCount)
                            : QStringLiteral("—"));
    m_streak->setValue(QString::number(f.longestStreak) + QStringLiteral("d"));
    m_weekday->setValue(weekdayText(f.bestWeekday));
    m_list->setDays(m_controller->activeDays());
    // The same test, once as it is and once negated, keeps exactly one of list and empty text
    // visible.
    m_list->setVisible(!m_controller->activeDays().empty());
    m_empty->setVisible(m_controller->activeDays().empty());
}

} // namespace rz
