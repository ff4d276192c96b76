/*
 * Lays out the review page and keeps it in step with its ReviewController. The controller's
 * changed signal leads to refresh(), which updates heading, figures, button and error; dayLoaded
 * rebuilds the two interruption tables and fills in the saved text; rewardReady opens the dialog.
 * The submit button sends the editor's text to the controller, and the outcome comes back through
 * the same signals. Tables and editor are kept out of refresh() because changed is also sent
 * during a submission, when neither should be replaced.
 */
#include "ui/review/ReviewPage.h"

#include "domain/FocusSessions.h"
#include "ui/common/ModalOverlay.h"
#include "ui/common/PageParts.h"
#include "ui/common/PillButton.h"
#include "ui/common/Theme.h"
#include "ui/review/ReviewController.h"
#include "ui/review/ReviewRewardDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace rz {

namespace {

const QColor redAccent{0xE9, 0x54, 0x3F};
const QColor orangeAccent{0xC8, 0x61, 0x41};

// A card holding one interruption table: its title, the column heads and the rows.
QGridLayout* tableCard(QWidget* parent, QHBoxLayout* row, const QString& title, const QString& name) {
    auto* card = new Card(parent);
    card->setObjectName(name);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(Card::shadowMargin + 20, 16, Card::shadowMargin + 20, 18);
    v->setSpacing(10);
    v->addWidget(PageParts::label(title, card, 17, QFont::Bold));
    auto* holder = new QWidget(card);
    // The grid belongs to its own holder widget, which fillTable gets back through parentWidget()
    // and uses as the parent of the labels.
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // The note column takes the spare width, and the time column keeps to what its text needs.
    grid->setColumnStretch(0, 1);
    v->addWidget(holder);
    // Keeps the rows at the top when the card beside this one is taller.
    v->addStretch(1);
    // Both cards join the row with the same stretch, so they share its width evenly.
    row->addWidget(card, 1);
    return grid;
}

} // namespace

ReviewPage::ReviewPage(DataAccess& access, PageParts::BackLink back, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("todayReviewPage"));
    // Owned by the page as its QObject parent, and so deleted along with it.
    m_controller = new ReviewController(access, this);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 32);
    page->setSpacing(18);

    m_heading = PageParts::addTitleRow(page, this, back.label, std::move(back.go), QString());

    auto* figures = new QHBoxLayout;
    figures->setSpacing(18);
    m_completed = new FigureCard(tr("完成番茄"), redAccent, QStringLiteral("completedFigure"), this);
    m_interruptions =
        new FigureCard(tr("打断次数"), orangeAccent, QStringLiteral("interruptionFigure"), this);
    figures->addWidget(m_completed, 1);
    figures->addWidget(m_interruptions, 1);
    page->addLayout(figures);

    auto* tables = new QHBoxLayout;
    tables->setSpacing(18);
    m_internal = tableCard(this, tables, tr("内部打断"), QStringLiteral("internalTable"));
    m_external = tableCard(this, tables, tr("外部打断"), QStringLiteral("externalTable"));
    page->addLayout(tables);

    auto* reviewCard = new Card(this);
    reviewCard->setObjectName(QStringLiteral("reviewCard"));
    auto* r = new QVBoxLayout(reviewCard);
    r->setContentsMargins(Card::shadowMargin + 20, 16, Card::shadowMargin + 20, 20);
    r->setSpacing(12);
    r->addWidget(PageParts::label(tr("今日复盘"), reviewCard, 17, QFont::Bold));
    m_text = new QPlainTextEdit(reviewCard);
    m_text->setObjectName(QStringLiteral("reviewText"));
    m_text->setPlaceholderText(tr("打断原因，改进计划"));
    m_text->setAccessibleName(tr("今日复盘"));
    m_text->setAccessibleDescription(tr("打断原因，改进计划"));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the editor.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(120);
    m_text->setFont(Theme::font(15));
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit{background:#FFFBF6;border:1px solid #F0DCC6;"
                                         "border-radius:12px;padding:8px 10px;}"
                                         "QPlainTextEdit:focus{border-color:#E94B35;}"));
    r->addWidget(m_text);
    auto* actions = new QHBoxLayout;
    m_error = PageParts::label(QString(), reviewCard, 14, QFont::Medium, Theme::alert,
                               QStringLiteral("reviewError"), true);
    actions->addStretch(1);
    m_submit = new PillButton(QString(), PillButton::Kind::Primary, reviewCard);
    m_submit->setObjectName(QStringLiteral("submitReview"));
    // Lets Enter press the button while it has the focus, as Space does.
    m_submit->setAutoDefault(true);
    m_submit->setMinimumWidth(180);
    // The text is read at the moment of the click; the controller trims it and ignores the click
    // while a save is running.
    connect(m_submit, &QPushButton::clicked, this, [this] { m_controller->submit(m_text->toPlainText()); });
    actions->addWidget(m_submit, 0, Qt::AlignRight | Qt::AlignVCenter);
    r->addLayout(actions);
    m_error->setAlignment(Qt::AlignRight);
    r->addWidget(m_error);
    page->addWidget(reviewCard);
    page->addStretch(1);

    // The signals are connected before open() is called, because open() emits changed before it
    // returns.
    connect(m_controller, &ReviewController::changed, this, &ReviewPage::refresh);
    connect(m_controller, &ReviewController::dayLoaded, this, [this](const QString& text) {
        refreshTables();
        // What the user typed before the day's text arrived wins.
        if (!m_text->document()->isModified())
            m_text->setPlainText(text);
    });
    connect(m_controller, &ReviewController::rewardReady, this, &ReviewPage::openReward);
    m_controller->open();
    // Shows the tables with their placeholder rows until the day arrives. The changed signal does
    // not reach them, so they need this call of their own.
    refreshTables();
    refresh();
}

ReviewPage::~ReviewPage() {
    if (m_reward)
        m_reward->deleteLater();
}

// Rebuilds a table from nothing: removes the old cells, sets the column heads in grid row 0, then
// adds one row per interruption, or a single muted placeholder row when there are none.
void ReviewPage::fillTable(QGridLayout* table, const std::vector<InterruptionRecord>& rows,
                           const QString& emptyText, const QString& namePrefix, const QColor& timeColor) {
    // takeAt hands over the layout item, which must be deleted here, but not the widget inside it.
    // Each call shifts the rest down, so index 0 is taken until nothing is left.
    while (QLayoutItem* item = table->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop; hiding the label now keeps it from showing
            // beneath its replacement until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* parent = table->parentWidget();
    auto* noteHead = PageParts::label(tr("记录"), parent, 13, QFont::Medium, Theme::mutedText);
    auto* timeHead = PageParts::label(tr("时间"), parent, 13, QFont::Medium, Theme::mutedText);
    table->addWidget(noteHead, 0, 0);
    table->addWidget(timeHead, 0, 1, Qt::AlignRight);
    // Data rows count from 0 and sit one grid row lower, below the heads. Row 0 of the internal
    // table has the labels "internalNote0" and "internalTime0" in grid row 1; the placeholder uses
    // the same names.
    auto addRow = [&](int row, const QString& note, const QString& time, bool empty) {
        auto* n = PageParts::label(note, parent, 15, QFont::Normal, empty ? Theme::mutedText : Theme::text,
                                   QStringLiteral("%1Note%2").arg(namePrefix).arg(row), true);
        auto* t = PageParts::label(time, parent, 15, QFont::Medium, empty ? Theme::mutedText : timeColor,
                                   QStringLiteral("%1Time%2").arg(namePrefix).arg(row));
        // Each cell reads with its column's head, an empty note included.
        n->setAccessibleName(tr("记录: %1").arg(note));
        t->setAccessibleName(tr("时间: %1").arg(time));
        table->addWidget(n, row + 1, 0);
        table->addWidget(t, row + 1, 1, Qt::AlignRight | Qt::AlignTop);
    };
    if (rows.empty())
        addRow(0, emptyText, QStringLiteral("--:--"), true);
    // Does nothing for an empty list, so the placeholder above stands alone.
    for (int i = 0; i < int(rows.size()); ++i)
        addRow(i, shownInterruptionNote(rows[size_t(i)].note), m_controller->timeOf(rows[size_t(i)]), false);
}

void ReviewPage::refreshTables() {
    fillTable(m_internal, m_controller->internalInterruptions(), tr("暂无内部打断"),
              QStringLiteral("internal"), Theme::text);
    fillTable(m_external, m_controller->externalInterruptions(), tr("暂无外部打断"),
              QStringLiteral("external"), Theme::success);
}

void ReviewPage::refresh() {
    m_heading->setText(m_controller->heading());
    m_completed->setValue(QString::number(m_controller->completedCount()));
    m_interruptions->setValue(QString::number(m_controller->interruptionCount()));
    const auto button = m_controller->button();
    m_submit->setText(button.label);
    m_submit->setAccessibleName(button.label);
    m_submit->setEnabled(button.enabled);
    // The label's length differs from state to state, so the layout is told to ask for the
    // button's size again.
    m_submit->updateGeometry();
    m_error->setText(m_controller->errorText());
    // Hidden while there is no error, so the empty label takes up no room under the button.
    m_error->setVisible(!m_controller->errorText().isEmpty());
}

void ReviewPage::openReward(const ReviewResult& result) {
    // An earlier dialog is scheduled for deletion before its pointer is overwritten, so the page
    // holds at most one.
    if (m_reward)
        m_reward->deleteLater();
    m_reward = new ReviewRewardDialog(this, result);
    m_reward->open();
}

} // namespace rz
