/*
 * Pumps events between scene steps, writes windows to PNG files and holds the program-wide lists
 * of scenes and text problems. Saving waits for the bars, grabs the window, then checks its texts
 * if checkTexts was switched on beforehand. Problems add up over all environments until
 * textProblems is read.
 */
#include "SnapshotEnv.h"

#include "TextFit.h"
#include "ui/common/EasingBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>

namespace rz::snapshots {

namespace {

bool g_checkTexts = false;

QStringList& problems() {
    static QStringList list;
    return list;
}

} // namespace

void SnapshotEnv::checkTexts(bool on) {
    g_checkTexts = on;
}

const QStringList& SnapshotEnv::textProblems() {
    return problems();
}

void SnapshotEnv::settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString SnapshotEnv::save(QWidget* window, const QString& name) {
    // For example, "settings-default" at 1280 × 860 becomes settings-default-1280x860.png.
    const QString path = QDir(m_outDir).filePath(
        QStringLiteral("%1-%2x%3.png").arg(name).arg(m_size.width()).arg(m_size.height()));
    // Taken once every bar has eased to its value, so a slower run takes the same picture.
    waitUntil([window] {
        const QList<EasingBar*> bars = window->findChildren<EasingBar*>();
        return std::none_of(bars.begin(), bars.end(), [](const EasingBar* bar) { return bar->easing(); });
    });
    if (!window->grab().save(path))
        return QString();
    if (g_checkTexts)
        for (const QString& problem : textsOutsideTheirControl(window))
            problems() << QFileInfo(path).completeBaseName() + QStringLiteral(": ") + problem;
    return path;
}

// A function-local static is built on first use, so registrations in other files can run in any
// order during static initialisation.
std::vector<Scene>& scenes() {
    static std::vector<Scene> list;
    return list;
}

SceneRegistration::SceneRegistration(std::vector<Scene> list) {
    for (Scene& s : list)
        scenes().push_back(std::move(s));
}

} // namespace rz::snapshots
