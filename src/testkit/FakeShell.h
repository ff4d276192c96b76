#pragma once

#include "shell/Shell.h"

#include <map>

namespace rz::test {

// The one stand-in for the desktop host's shell, used by the tests and the snapshot tool. On its own it
// has no host behind it: windows are looked up in a plain table, creating one fails and SQL through the
// shell fails. Given a real shell it passes everything on to it. Either way window drags and restarts
// are only counted.
class FakeShell final : public Shell {
public:
    explicit FakeShell(Shell* real = nullptr) : m_real(real) {}

    int drags = 0;
    int restarts = 0;

    void registerWindow(const QString& label, QWidget* window) { m_windows[label] = window; }

    QWidget* windowByLabel(const QString& label) const override;
    void show(QWidget* window) override;
    void hide(QWidget* window) override;
    void setFocus(QWidget* window) override;
    void startDragging(QWidget*) override { ++drags; }
    void createWindow(const QString& label, const WindowOptions& options,
                      std::function<void(QWidget*, const QString&)> report) override;
    void sqlLoad(const QString& url, std::function<void(const QString&)> done,
                 SqlErrorCallback failed) override;
    void sqlExecute(const QString& handle, const QString& sql, const SqlValues& values,
                    std::function<void(ExecResult)> done, SqlErrorCallback failed) override;
    void sqlSelect(const QString& handle, const QString& sql, const SqlValues& values,
                   std::function<void(SqlRows)> done, SqlErrorCallback failed) override;
    void sqlClose(const QString& handle, std::function<void()> done) override;
    void restart() override { ++restarts; }

private:
    Shell* m_real;
    std::map<QString, QWidget*> m_windows;
};

} // namespace rz::test
