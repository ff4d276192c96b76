/*
 * Measures the texts of a window's labels and buttons with their own fonts and reports those
 * needing more room than the control has. Every descendant widget is first filtered by
 * shownInWindow, then handled as a label, wrapped or not, or as a button; other widgets are passed
 * over. The result depends on the current layout, so the window should be laid out and at rest.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

namespace rz::snapshots {

namespace {

QString described(const QWidget* w, const QString& text, QSize needs) {
    return QStringLiteral("%1 '%2': needs %3x%4, has %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(w->width())
        .arg(w->height());
}

// A widget can count as visible and still be wholly clipped by its parents; its visible region is
// then empty. One that is partly in view is judged by its full size.
bool shownInWindow(const QWidget* w, const QWidget* window) {
    if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
        return false;
    // A control scrolled out of sight is not judged by its clipping.
    return !w->visibleRegion().isEmpty();
}

} // namespace

QStringList textsOutsideTheirControl(QWidget* window) {
    QStringList problems;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!shownInWindow(w, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            // Labels set to rich text hold markup, whose width says nothing about what is drawn.
            if (text.isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                // One pixel of slack is allowed: a label 40 high that needs 41 passes, one that
                // needs 42 is reported.
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height() + 1)
                    problems << described(label, text, QSize(label->width(), needed));
                // A single word longer than the line is cut even when wrapped (Chinese text breaks
                // between any two characters, so only other words count).
                static const QRegularExpression space(QStringLiteral("\\s+"));
                static const QRegularExpression chinese(
                    QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
                const QFontMetrics metrics(label->font());
                for (const QString& word : text.split(space, Qt::SkipEmptyParts))
                    if (!word.contains(chinese) && metrics.horizontalAdvance(word) > room.width() + 1)
                        problems << described(label, word,
                                              QSize(metrics.horizontalAdvance(word), label->height()));
            } else {
                const QFontMetrics metrics(label->font());
                int widest = 0;
                for (const QString& line : text.split(u'\n'))
                    widest = std::max(widest, metrics.horizontalAdvance(line));
                // Every line break adds a line, so "a\nb" counts as two. The height may exceed the
                // room by up to one descent: two lines of 16 need 32 and pass in 30 with a descent
                // of 4.
                const int height = metrics.height() * int(text.count(u'\n') + 1);
                if (widest > room.width() + 1 || height > room.height() + metrics.descent())
                    problems << described(label, text, QSize(widest, height));
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            // The label, and its glyph when it has one, wider or taller than the button.
            const QFontMetrics metrics(button->font());
            // An icon adds its width plus 4 pixels, so a 16-pixel icon adds 20. The sum is
            // compared with the whole button, without allowing for padding.
            const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const QSize needs(metrics.horizontalAdvance(button->text()) + glyph, metrics.height());
            if (needs.width() > button->width() || needs.height() > button->height())
                problems << described(button, button->text(), needs);
        }
    }
    return problems;
}

} // namespace rz::snapshots
