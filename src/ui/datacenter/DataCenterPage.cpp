/*
 * Builds the data center page and paints its bar chart. The constructor creates every widget once
 * and starts the load. From then on the controller's changed() signal drives refresh(), which
 * picks between the load states and the content and, once figures are loaded, passes them to the
 * cards, the chart and the daily list. The chart keeps its own copy of the records and repaints
 * from that, while the list rows are thrown away and built again on each refresh with loaded
 * figures.
 */
#include "ui/datacenter/DataCenterPage.h"

#include "core/UiLanguage.h"
#include "ui/common/Card.h"
#include "ui/common/LoadStates.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/datacenter/DataCenterController.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rz {

namespace {

using State = DataCenterController::CountState;

// Installs the card's layout with its heading and returns it for the caller to fill. The side
// margins add the card's shadow margin to the 22 pixels of padding, so the content keeps clear of
// the shadow. An empty subtitle adds no row.
QVBoxLayout* cardLayout(Card* card, const QString& title, const QString& subtitle = QString()) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(Card::shadowMargin + 22, 18, Card::shadowMargin + 22, 20);
    v->setSpacing(4);
    v->addWidget(PageParts::label(title, card, 18, QFont::Bold));
    if (!subtitle.isEmpty())
        v->addWidget(PageParts::label(subtitle, card, 13, QFont::Normal, Theme::mutedText));
    v->addSpacing(10);
    return v;
}

// One legend entry: a colour swatch and its text.
QWidget* legendEntry(QWidget* parent, const QColor& color, const QString& text) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* swatch = new QLabel(w);
    swatch->setFixedSize(12, 12);
    swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:3px;").arg(color.name()));
    h->addWidget(swatch);
    h->addWidget(PageParts::label(text, w, 13, QFont::Normal, Theme::mutedText));
    return w;
}

} // namespace

// The accessible name is fixed here; the description changes with the data and is set in
// setRecords().
DailyBarChart::DailyBarChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dailyChart"));
    setAccessibleName(tr("每日番茄记录趋势"));
}

// Records and shares are replaced together, because paintEvent() reads both with the same index
// and relies on their equal length. The spoken description is rebuilt here too, since a screen
// reader can't read painted bars.
void DailyBarChart::setRecords(const std::vector<DailyRecord>& records) {
    m_records = records;
    m_shares = DataCenterController::barShares(records);
    QStringList parts;
    for (const DailyRecord& r : records)
        //: A day in the chart's spoken description: its date, then its count.
        parts << tr("%1 %2").arg(DataCenterController::rowDate(r.date),
                                 DataCenterController::countText(r.count));
    //: Between the days of the chart's spoken description.
    setAccessibleDescription(parts.join(tr("，")));
    update();
}

// Splits the width into equal slots, one per record, and centres a bar in each. At 420 by 220 with
// seven records a slot is 60 wide, a bar 33.6, and the band runs from y 22 to 194, which makes it
// 172 high.
void DailyBarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(m_records.size());
    // Leaving here also keeps the slot width below from being divided by zero.
    if (n == 0)
        return;
    // Count above each bar, date under it; the bars fill the band between.
    const qreal top = 22, bottom = height() - 26;
    const qreal band = bottom - top;
    const qreal slot = width() / qreal(n);
    // Bars take 56% of their slot up to 40 pixels, so from a slot of about 72 pixels only the gaps
    // grow.
    const qreal barWidth = qMin<qreal>(40, slot * 0.56);
    p.setFont(Theme::font(12, QFont::Medium));
    for (int i = 0; i < n; ++i) {
        const DailyRecord& r = m_records[size_t(i)];
        const qreal x = slot * i + (slot - barWidth) / 2;
        const QRectF track(x, top, barWidth, band);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFB, 0xF1, 0xE6));
        p.drawRoundedRect(track, 8, 8);
        // A share of 0.25 in a band of 172 gives a bar of 43 pixels, measured up from the bottom.
        // A zero share draws no bar, only the empty track with its count.
        const qreal h = band * m_shares[size_t(i)];
        if (h > 0) {
            p.setBrush(DataCenterController::barColor(DataCenterController::countState(r.count)));
            // The corner radius never exceeds half the bar's height: a bar 6 pixels high gets 3
            // instead of 8.
            p.drawRoundedRect(QRectF(x, bottom - h, barWidth, h), qMin<qreal>(8, h / 2),
                              qMin<qreal>(8, h / 2));
        }
        p.setPen(Theme::text);
        // The count's box ends 2 pixels above the bar. For the tallest bar it starts at y 2, so
        // the 22 pixels kept free at the top are what stops the number from being cut off.
        p.drawText(QRectF(slot * i, bottom - h - 20, slot, 18), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(r.count));
        // The first record is labelled as today by its position alone, without a look at its date,
        // so the list must start with the current day. The others read month/day, such as 5/1, or
        // the raw text when it doesn't parse.
        const QDate d = QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd"));
        p.setPen(Theme::mutedText);
        p.drawText(QRectF(slot * i, bottom + 6, slot, 18), Qt::AlignHCenter | Qt::AlignTop,
                   i == 0 ? tr("今天")
                          : (d.isValid() ? QStringLiteral("%1/%2").arg(d.month()).arg(d.day()) : r.date));
    }
}

DataCenterPage::DataCenterPage(DataAccess& access, PageParts::BackLink back,
                               std::function<void()> onAllRecords, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dataCenterPage"));
    // Created before the widgets, as the retry callback below uses it. The page is its parent and
    // deletes it.
    m_controller = new DataCenterController(access, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 32);
    page->setSpacing(18);
    PageParts::addTitleRow(page, this, back.label, std::move(back.go), tr("数据中心"));

    m_states = std::make_unique<LoadStates>(page, this, [this] { m_controller->load(); });

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("dataCenterContent"));
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(18);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(18);
    m_total =
        new FigureCard(tr("总番茄数"), QColor(0xE9, 0x54, 0x3F), QStringLiteral("totalFigure"), m_content);
    m_month =
        new FigureCard(tr("本月番茄数"), QColor(0x5B, 0x8E, 0x55), QStringLiteral("monthFigure"), m_content);
    m_streak =
        new FigureCard(tr("连续记录"), QColor(0xC8, 0x61, 0x41), QStringLiteral("streakFigure"), m_content);
    figures->addWidget(m_total, 1);
    figures->addWidget(m_month, 1);
    figures->addWidget(m_streak, 1);
    content->addLayout(figures);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(18);
    auto* chartCard = new Card(m_content);
    chartCard->setObjectName(QStringLiteral("chartCard"));
    auto* c = cardLayout(chartCard, tr("本月仪表盘"), tr("每日番茄记录趋势"));
    m_chart = new DailyBarChart(chartCard);
    c->addWidget(m_chart, 1);
    c->addSpacing(8);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(18);
    legend->addWidget(
        legendEntry(chartCard, DataCenterController::barColor(State::Normal), tr("浅木色 = 常规")));
    legend->addWidget(
        legendEntry(chartCard, DataCenterController::barColor(State::Efficient), tr("绿色 = 高效")));
    legend->addWidget(
        legendEntry(chartCard, DataCenterController::barColor(State::Sprint), tr("番茄红 = 冲刺")));
    legend->addStretch(1);
    c->addLayout(legend);
    // With stretch 3 here and 2 for the list, the chart card gets about three fifths of the row.
    cards->addWidget(chartCard, 3);

    auto* listCard = new Card(m_content);
    listCard->setObjectName(QStringLiteral("dailyListCard"));
    auto* l = cardLayout(listCard, tr("每日记录"));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    l->addLayout(m_rows);
    l->addStretch(1);
    l->addSpacing(10);
    m_allRecords = new PillButton(tr("查看全部记录"), PillButton::Kind::Secondary, listCard);
    m_allRecords->setObjectName(QStringLiteral("allRecords"));
    m_allRecords->setAutoDefault(true);
    connect(m_allRecords, &QPushButton::clicked, this, [onAllRecords = std::move(onAllRecords)] {
        // Calling an empty std::function throws, so a page built without a callback needs this
        // check.
        if (onAllRecords)
            onAllRecords();
    });
    l->addWidget(m_allRecords);
    cards->addWidget(listCard, 2);
    content->addLayout(cards);
    page->addWidget(m_content);
    page->addStretch(1);

    // Connected before load(), which emits changed() before it returns; the loading state would
    // otherwise be missed. refresh() uses the cards, the chart and the row layout, so all of them
    // must exist by this point.
    connect(m_controller, &DataCenterController::changed, this, &DataCenterPage::refresh);
    m_controller->load();
    refresh();
}

// Defined here, where LoadStates is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
DataCenterPage::~DataCenterPage() = default;

void DataCenterPage::refresh() {
    const auto& error = m_controller->error();
    m_states->show(m_controller->loading(), error);
    // During a reload after a success, loaded() stays true and the old figures remain visible.
    // After a failure the content is hidden until a later load succeeds.
    m_content->setVisible(m_controller->loaded() && !error);
    if (!m_controller->loaded())
        return;
    const DataCenterStats& s = m_controller->stats();
    m_total->setValue(groupedNumber(s.totalPomodoros));
    m_month->setValue(QString::number(s.monthPomodoros));
    m_streak->setValue(QString::number(s.streakDays) + QStringLiteral("d"));
    m_chart->setRecords(s.dailyRecords);
    fillList();
}

// Empties the row layout and fills it from the current records. takeAt(0) hands over one item at a
// time and returns null once the layout is empty, which ends the loop.
void DataCenterPage::fillList() {
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, so the old row is hidden at once to keep it
            // from showing along with the new ones. Deleting the layout item below doesn't delete
            // its widget.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto& records = m_controller->stats().dailyRecords;
    for (int i = 0; i < int(records.size()); ++i) {
        const DailyRecord& r = records[size_t(i)];
        // The rows belong to the list card, the widget whose layout holds m_rows.
        auto* row = new QWidget(m_rows->parentWidget());
        row->setObjectName(QStringLiteral("dailyRow%1").arg(i));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 8);
        const QString date = DataCenterController::rowDate(r.date);
        const QString count = DataCenterController::countText(r.count);
        auto* d =
            PageParts::label(date, row, 15, QFont::Normal, Theme::text, QStringLiteral("dailyDate%1").arg(i));
        auto* n =
            PageParts::label(count, row, 15, QFont::Bold,
                             DataCenterController::countColor(DataCenterController::countState(r.count)),
                             QStringLiteral("dailyCount%1").arg(i));
        // The count's accessible name includes the date, so it makes sense when read without the
        // label beside it.
        n->setAccessibleName(date + QStringLiteral(": ") + count);
        h->addWidget(d, 1);
        h->addWidget(n);
        m_rows->addWidget(row);
    }
}

} // namespace rz
