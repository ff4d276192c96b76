/*
 * Forwards window and SQL calls to the real shell when one was given and otherwise answers them
 * itself. Without a real shell, callbacks run inside the call, before it returns, so whatever they
 * touch must be ready beforehand.
 */
#include "testkit/FakeShell.h"

namespace rz::test {

namespace {
const QString kNoSql = QStringLiteral("no SQL through a shell without a host");
}

// With a real shell the table is not consulted, so windows added through registerWindow() are
// found only without one.
QWidget* FakeShell::windowByLabel(const QString& label) const {
    if (m_real)
        return m_real->windowByLabel(label);
    const auto it = m_windows.find(label);
    return it == m_windows.end() ? nullptr : it->second;
}

void FakeShell::show(QWidget* window) {
    if (m_real)
        m_real->show(window);
}

void FakeShell::hide(QWidget* window) {
    if (m_real)
        m_real->hide(window);
}

void FakeShell::setFocus(QWidget* window) {
    if (m_real)
        m_real->setFocus(window);
}

void FakeShell::createWindow(const QString& label, const WindowOptions& options,
                             std::function<void(QWidget*, const QString&)> report) {
    // Without a real shell the report gets a null window and a reason, which sends
    // openMiniWindow(), for example, into its logging branch.
    if (m_real)
        m_real->createWindow(label, options, std::move(report));
    else
        report(nullptr, QStringLiteral("no windows are created without a host"));
}

void FakeShell::sqlLoad(const QString& url, std::function<void(const QString&)> done,
                        SqlErrorCallback failed) {
    if (m_real)
        m_real->sqlLoad(url, std::move(done), std::move(failed));
    else
        failed(kNoSql);
}

void FakeShell::sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                           std::function<void(ExecResult)> done, SqlErrorCallback failed) {
    if (m_real)
        m_real->sqlExecute(handle, sql, values, std::move(done), std::move(failed));
    else
        failed(kNoSql);
}

void FakeShell::sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                          std::function<void(SqlRows)> done, SqlErrorCallback failed) {
    if (m_real)
        m_real->sqlSelect(handle, sql, values, std::move(done), std::move(failed));
    else
        failed(kNoSql);
}

// Closing has no failure callback, so without a real shell it reports completion immediately, and
// a caller waiting for the close can carry on.
void FakeShell::sqlClose(const QString& handle, std::function<void()> done) {
    if (m_real)
        m_real->sqlClose(handle, std::move(done));
    else
        done();
}

} // namespace rz::test
