// rororoz-snapshots [--english] [--check-text] OUTDIR [SCENE...]: renders every registered scene at 1280 ×
// 860, 960 × 640 and 1920 × 1040 (a maximised window on a 1080-line screen) to PNG files in OUTDIR, each with
// a fresh temporary database and a fixed clock; prints the written paths.
// --english: the interface in English. --check-text: lists every text that does not fit its control
// and fails when there is one.

#include "SnapshotEnv.h"
#include "core/UiLanguage.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.removeAll(QStringLiteral("--english")) && !rz::installUiLanguage(rz::UiLanguage::English))
        return 1;
    const bool checkTexts = args.removeAll(QStringLiteral("--check-text")) > 0;
    rz::snapshots::SnapshotEnv::checkTexts(checkTexts);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: rororoz-snapshots [--english] [--check-text] OUTDIR [SCENE...]\n");
        return 2;
    }
    const QString out = args.at(1);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QStringList only = args.mid(2);
    rz::Theme::apply(app);
    int failures = 0;
    for (const QSize size : {QSize(1280, 860), QSize(960, 640), QSize(1920, 1040)}) {
        for (const rz::snapshots::Scene& scene : rz::snapshots::scenes()) {
            if (!only.isEmpty() && !only.contains(scene.name))
                continue;
            try {
                rz::snapshots::SnapshotEnv env(out, size);
                scene.run(env);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(scene.name), e.what());
                ++failures;
            }
        }
    }
    for (const QString& problem : rz::snapshots::SnapshotEnv::textProblems())
        std::fprintf(stderr, "text outside its control: %s\n", qPrintable(problem));
    if (!rz::snapshots::SnapshotEnv::textProblems().isEmpty())
        ++failures;
    return failures ? 1 : 0;
}
