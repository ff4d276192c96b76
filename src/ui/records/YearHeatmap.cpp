/*
 * Draws one year of daily counts as a grid and lets mouse and keyboard pick out a day. setYear
 * supplies the data, and until it has run the year is 0 and there is nothing to paint, hit or
 * walk. The geometry rests on pitch(), the step from one cell to the next: cellRect() turns a date
 * into a rectangle and dateAt() turns a position back into a date, so both must keep the same
 * arithmetic. The hovered and the focused day are separate states. Whatever changes either, or the
 * keyboard focus, calls announce() to bring the texts up to date and update() to repaint.
 */
#include "ui/records/YearHeatmap.h"

#include "ui/common/Accessibility.h"
#include "ui/common/Theme.h"
#include "ui/records/AllRecordsController.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace rz {

namespace {

// The narrowest gutter for the weekday labels; a wider text widens it.
constexpr qreal smallestLeftGutter = 28;
constexpr qreal labelGap = 8;
// Height of the strip above the cells that holds the month labels.
constexpr qreal topGutter = 24;
// Space between neighbouring cells. It is part of the pitch, so at the largest pitch a cell is 22
// - 3 = 19 wide.
constexpr qreal gap = 3;
constexpr qreal largestPitch = 22;

// Only marked for translation here; paintEvent translates them with tr() as it draws, indexing by
// month - 1.
const char* const monthLabels[] = {
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "1月"),  QT_TRANSLATE_NOOP("rz::YearHeatmap", "2月"),
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "3月"),  QT_TRANSLATE_NOOP("rz::YearHeatmap", "4月"),
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "5月"),  QT_TRANSLATE_NOOP("rz::YearHeatmap", "6月"),
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "7月"),  QT_TRANSLATE_NOOP("rz::YearHeatmap", "8月"),
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "9月"),  QT_TRANSLATE_NOOP("rz::YearHeatmap", "10月"),
    QT_TRANSLATE_NOOP("rz::YearHeatmap", "11月"), QT_TRANSLATE_NOOP("rz::YearHeatmap", "12月")};

// The rows of Monday, Wednesday and Friday.
const struct {
    const char* source;
    const char* comment;
} rowLabels[] = {QT_TRANSLATE_NOOP3("rz::YearHeatmap", "一", "Monday's row"),
                 QT_TRANSLATE_NOOP3("rz::YearHeatmap", "三", "Wednesday's row"),
                 QT_TRANSLATE_NOOP3("rz::YearHeatmap", "五", "Friday's row")};

// The comment goes into the lookup with the source, since it is part of what identifies the
// translation. The context is spelled out because a free function has no tr() of the class.
QString rowLabel(int i) {
    return QCoreApplication::translate("rz::YearHeatmap", rowLabels[i].source, rowLabels[i].comment);
}

} // namespace

YearHeatmap::YearHeatmap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("yearHeatmap"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held down, and hovering would
    // show nothing.
    setMouseTracking(true);
    FocusRing::track();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QFontMetricsF metrics(Theme::font(12));
    qreal widest = 0;
    for (int i = 0; i < 3; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(rowLabel(i)));
    // Must be set here, as the member has no initial value and every size calculation reads it.
    // Measured in the font that paintEvent uses: a widest label of 30.2 gives 31 + 8 + 2 = 41,
    // while one of 12 gives 22 and so the minimum of 28.
    m_leftGutter = std::max(smallestLeftGutter, std::ceil(widest) + labelGap + 2);
}

void YearHeatmap::setYear(int year, std::vector<int> counts, const QDate& today, const QString& summary) {
    const QDate previous = m_current;
    m_year = year;
    m_counts = std::move(counts);
    m_today = today;
    // Keeps month and day across years, with the day cut to the month's length: February 29th,
    // 2024 becomes February 28th in 2023, and stays the 28th when the year goes back to 2024.
    if (previous.isValid()) {
        const QDate first(year, previous.month(), 1);
        m_current = QDate(year, previous.month(), std::min(previous.day(), first.daysInMonth()));
    } else {
        m_current = today.year() == year ? today : QDate(year, 12, 31);
    }
    // The hovered day belonged to the old year; the next mouse move finds the new one.
    m_hovered = QDate();
    setAccessibleDescription(summary);
    // Years can differ in their number of columns, which changes the pitch and with it the height
    // at the same width.
    setFixedHeight(heightForWidth(width()));
    announce();
    update();
}

void YearHeatmap::setCurrentDate(const QDate& day) {
    // A day outside the shown year is ignored, not clamped; keyPressEvent clamps before it calls.
    if (!day.isValid() || day.year() != m_year || day == m_current)
        return;
    m_current = day;
    announce();
    update();
}

// Indexes the counts by days since January 1st. A day before the year or past the end of the
// vector counts as 0, so a short vector is allowed.
int YearHeatmap::countOn(const QDate& day) const {
    const qint64 i = QDate(m_year, 1, 1).daysTo(day);
    return i >= 0 && i < qint64(m_counts.size()) ? m_counts[size_t(i)] : 0;
}

QString YearHeatmap::activeText() const {
    return m_activeText;
}

// The accessible name follows the focused day even while the mouse is elsewhere; the active text
// prefers the hovered day and needs the keyboard focus to fall back on the focused one. The signal
// goes out only when the text differs, so calling this once too often does no harm.
void YearHeatmap::announce() {
    if (m_current.isValid())
        setAccessibleName(AllRecordsController::dayText(m_current, countOn(m_current)));
    QString text;
    if (m_hovered.isValid())
        text = AllRecordsController::dayText(m_hovered, countOn(m_hovered));
    else if (hasFocus() && m_current.isValid())
        text = AllRecordsController::dayText(m_current, countOn(m_current));
    if (text != m_activeText) {
        m_activeText = text;
        Q_EMIT activeTextChanged(text);
    }
}

int YearHeatmap::columns() const {
    if (m_year == 0)
        return 53;
    const QDate jan1(m_year, 1, 1);
    // The days before January 1st in its Monday-based week shift the whole year. 2024 starts on a
    // Monday: (0 + 365) / 7 + 1 = 53 columns. 2012, a leap year starting on a Sunday, needs (6 +
    // 365) / 7 + 1 = 54.
    return (jan1.dayOfWeek() - 1 + jan1.daysInYear() - 1) / 7 + 1;
}

qreal YearHeatmap::pitch(int width) const {
    // With a gutter of 28 and 53 columns, a width of 1000 gives 972 / 53, about 18.3. The lower
    // bound of 8 keeps cells visible in a narrow widget, where the last columns then run past the
    // right edge.
    return std::clamp((width - m_leftGutter) / columns(), 8.0, largestPitch);
}

QSize YearHeatmap::sizeHint() const {
    return {int(m_leftGutter + columns() * largestPitch),
            heightForWidth(int(m_leftGutter + columns() * largestPitch))};
}

QSize YearHeatmap::minimumSizeHint() const {
    // Asks for a pitch of 10: with a gutter of 28 and 53 columns, 558 wide and 24 + 7 * 10 = 94
    // high.
    return {int(m_leftGutter + columns() * 10), heightForWidth(int(m_leftGutter + columns() * 10))};
}

int YearHeatmap::heightForWidth(int width) const {
    return int(std::ceil(topGutter + 7 * pitch(width)));
}

QRectF YearHeatmap::cellRect(const QDate& day) const {
    if (!day.isValid() || day.year() != m_year)
        return {};
    const QDate jan1(m_year, 1, 1);
    // Uses the same shift as columns(). May 1st, 2024 lies 121 days after a Monday, January 1st:
    // column 121 / 7 = 17, and as a Wednesday row 2.
    const int column = int((jan1.dayOfWeek() - 1 + jan1.daysTo(day)) / 7);
    const int row = day.dayOfWeek() - 1;
    const qreal p = pitch(width());
    return {m_leftGutter + column * p, topGutter + row * p, p - gap, p - gap};
}

QDate YearHeatmap::dateAt(const QPointF& pos) const {
    if (m_year == 0)
        return {};
    const qreal p = pitch(width());
    // Rounds down rather than towards zero, so a position just left of the cells gives column -1
    // and is turned away below.
    const int column = int(std::floor((pos.x() - m_leftGutter) / p));
    const int row = int(std::floor((pos.y() - topGutter) / p));
    if (column < 0 || row < 0 || row > 6)
        return {};
    const QDate jan1(m_year, 1, 1);
    const QDate day = jan1.addDays(qint64(column) * 7 + row - (jan1.dayOfWeek() - 1));
    // The blank places before January 1st and after December 31st work out to dates of the
    // neighbouring years and are refused, which also covers columns too far to the right. The
    // rectangle test refuses the gaps between cells.
    return day.year() == m_year && cellRect(day).contains(pos) ? day : QDate();
}

void YearHeatmap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cells grow with the width; the height follows them (the page's scroll area does not ask
    // every widget for its height at a width).
    const int wanted = heightForWidth(width());
    // Setting the height causes another resize event, but the width is unchanged by it, so the
    // second pass finds the wanted height and stops.
    if (wanted != height())
        setFixedHeight(wanted);
}

void YearHeatmap::paintEvent(QPaintEvent*) {
    if (m_year == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal step = pitch(width());
    // Corners shrink with small cells: a pitch of 8 gives (8 - 3) / 4 = 1.25, a pitch of 22 the
    // full 4.
    const qreal radius = std::min<qreal>(4, (step - gap) / 4);

    p.setFont(Theme::font(12));
    p.setPen(Theme::mutedText);
    for (int month = 1; month <= 12; ++month) {
        // In 2024 January starts on a Monday, so its label stands over column 0; May 1st is a
        // Wednesday in column 17, so May's label stands over column 18.
        const QRectF first = cellRect(QDate(m_year, month, 1));
        // The label stands over the first full week of the month, where its column begins.
        const qreal x = QDate(m_year, month, 1).dayOfWeek() == 1 ? first.left() : first.left() + step;
        p.drawText(QRectF(x, 0, 4 * step, topGutter - 6), Qt::AlignLeft | Qt::AlignBottom,
                   tr(monthLabels[month - 1]));
    }
    for (int i = 0; i < 3; ++i)
        p.drawText(QRectF(0, topGutter + 2 * i * step, m_leftGutter - labelGap, step - gap),
                   Qt::AlignRight | Qt::AlignVCenter, rowLabel(i));

    const QDate jan1(m_year, 1, 1);
    for (int i = 0; i < jan1.daysInYear(); ++i) {
        const QDate day = jan1.addDays(i);
        const QRectF cell = cellRect(day);
        // An unset today compares as earlier than every real date, so without the validity test
        // the whole year would be drawn as outlines.
        if (m_today.isValid() && day > m_today) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Theme::border, 1));
            p.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(AllRecordsController::shadeColor(AllRecordsController::shadeLevel(countOn(day))));
        p.drawRoundedRect(cell, radius, radius);
    }
    // Drawn after all the cells, since the outline reaches into the gap around its own.
    if (m_hovered.isValid()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Theme::mutedText, 1.5));
        p.drawRoundedRect(cellRect(m_hovered).adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    // The day the keys move: ringed while the keyboard is on the map (reached by Tab or walked with
    // the keys), not after a click.
    if (hasFocus() && m_current.isValid() && (FocusRing::visible(this) || m_walked))
        FocusRing::paint(p, cellRect(m_current).adjusted(-3, -3, 3, 3), radius + 3);
}

void YearHeatmap::keyPressEvent(QKeyEvent* event) {
    if (m_year == 0 || !m_current.isValid()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QDate first(m_year, 1, 1), last(m_year, 12, 31);
    QDate next;
    switch (event->key()) {
    case Qt::Key_Up:
        next = m_current.addDays(-1);
        break;
    case Qt::Key_Down:
        next = m_current.addDays(1);
        break;
    case Qt::Key_Left:
        next = m_current.addDays(-7);
        break;
    case Qt::Key_Right:
        next = m_current.addDays(7);
        break;
    case Qt::Key_Home:
        next = first;
        break;
    case Qt::Key_End:
        next = last;
        break;
    case Qt::Key_PageUp:
        // The map only asks: its year and focused day stay as they are until setYear is called.
        Q_EMIT yearStepRequested(-1);
        return;
    case Qt::Key_PageDown:
        Q_EMIT yearStepRequested(1);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_walked = true;
    // Steps stop at the ends of the year: Left on January 3rd would reach December 27th and lands
    // on January 1st.
    setCurrentDate(std::clamp(next, first, last));
    // setCurrentDate does not repaint when the day stays the same, as with End on December 31st,
    // yet the focus ring may have to appear after a click.
    update();
}

void YearHeatmap::mouseMoveEvent(QMouseEvent* event) {
    const QDate day = dateAt(event->position());
    if (day != m_hovered) {
        m_hovered = day;
        announce();
        update();
    }
}

void YearHeatmap::mousePressEvent(QMouseEvent* event) {
    const QDate day = dateAt(event->position());
    // Cleared even when the click misses every cell, so the ring from walking with the keys goes
    // away; hence the update below in any case.
    m_walked = false;
    if (day.isValid())
        setCurrentDate(day);
    update();
    QWidget::mousePressEvent(event);
}

void YearHeatmap::leaveEvent(QEvent* event) {
    if (m_hovered.isValid()) {
        m_hovered = QDate();
        announce();
        update();
    }
    QWidget::leaveEvent(event);
}

void YearHeatmap::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    announce();
    update();
}

void YearHeatmap::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_walked = false;
    announce();
    update();
}

bool YearHeatmap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QDate day = dateAt(help->pos());
        // The cell's rectangle is passed along so that the tip goes away once the mouse leaves
        // that day.
        if (day.isValid())
            QToolTip::showText(help->globalPos(), AllRecordsController::dayText(day, countOn(day)), this,
                               cellRect(day).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace rz
