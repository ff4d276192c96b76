#pragma once

#include "testkit/WindowWorld.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace rz::snapshots {

// One scene's world (see WindowWorld) and where its pictures go.
class SnapshotEnv : public test::WindowWorld {
public:
    SnapshotEnv(QString outDir, QSize size) : m_outDir(std::move(outDir)), m_size(size) {}

    QSize size() const { return m_size; }
    // Lets pending loads, layouts and short animations run for `ms` before a picture (a tool, not a
    // test: the pictures only need the window at rest).
    static void settle(int ms = 400);
    // Writes the window as OUTDIR/<name>-<w>x<h>.png; returns the path, empty on failure.
    QString save(QWidget* window, const QString& name);
    // With the text check on, every saved window's texts that do not fit their control are collected.
    static void checkTexts(bool on);
    static const QStringList& textProblems();

private:
    QString m_outDir;
    QSize m_size;
};

// A named scene; it builds its windows in the environment and saves one or more pictures.
struct Scene {
    QString name;
    std::function<void(SnapshotEnv&)> run;
};
std::vector<Scene>& scenes();
// Registers scenes at start-up: `static SceneRegistration r{{...}};` in a scene file.
struct SceneRegistration {
    explicit SceneRegistration(std::vector<Scene> list);
};

} // namespace rz::snapshots
