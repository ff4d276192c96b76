#include "host/UpdaterHostService.h"
#include "core/Modules.h"
#include "ui/common/RingTonePlayer.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// A backend that records what the host service hands it.
struct FakeBackend final : UpdaterBackend {
    bool isSupported = true;
    int checks = 0;
    bool shutDown = false;
    ExitHandler exit;
    BeforeInstall beforeInstall;
    bool supported() const override { return isSupported; }
    void checkForUpdate(CheckDone done) override {
        // Answers inside the call, so the counter and the callback are both settled once
        // checkForUpdate returns.
        ++checks;
        done(std::nullopt, std::nullopt);
    }
    void downloadAndInstall(const ReleaseInfo&, EventSink, InstallDone done) override { done(std::nullopt); }
    std::optional<QString> restart() override { return std::nullopt; }
    void setExitHandler(ExitHandler handler) override { exit = std::move(handler); }
    void setBeforeInstall(BeforeInstall hook) override { beforeInstall = std::move(hook); }
    void shutdown() override { shutDown = true; }
};

} // namespace

TEST(UpdaterHostService, MakesTheBackendOnFirstUseAndHandsItTheHooksSetBefore) {
    FakeBackend* made = nullptr;
    int loads = 0;
    UpdaterHostService service([&]() -> std::unique_ptr<UpdaterBackend> {
        ++loads;
        auto backend = std::make_unique<FakeBackend>();
        // The service takes ownership and this pointer is merely borrowed. The last expectation
        // reads through it after aboutToQuit, so the service has to keep the backend alive past
        // its shutdown.
        made = backend.get();
        return backend;
    });
    int exits = 0;
    // Both hooks are set while no backend exists, so the service must hold them until the factory
    // has run.
    service.setExitHandler([&](int) { ++exits; });
    service.setBeforeInstall([] { return std::optional<QString>(QStringLiteral("disk full")); });
    service.aboutToQuit(); // quitting before any check makes nothing
    EXPECT_FALSE(service.loaded());
    EXPECT_EQ(loads, 0);

    EXPECT_TRUE(service.supported());
    service.checkForUpdate([](auto, auto) {});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(made->checks, 1);
    // Plays the part of an updater asking the program to exit; the count shows that the handler
    // reached the backend intact.
    made->exit(0);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(made->beforeInstall(), std::optional<QString>(QStringLiteral("disk full")));
    service.aboutToQuit();
    EXPECT_TRUE(made->shutDown);
}

TEST(UpdaterHostService, WithoutABackendChecksAndInstallsEndUnsupportedLaterNotWithinTheCall) {
    UpdaterHostService service([] { return std::unique_ptr<UpdaterBackend>(); });
    EXPECT_FALSE(service.supported());
    std::optional<UpdateError> checkError, installError;
    bool checkDone = false, installDone = false;
    service.checkForUpdate([&](std::optional<ReleaseInfo> found, std::optional<UpdateError> error) {
        EXPECT_FALSE(found);
        checkError = error;
        checkDone = true;
    });
    service.downloadAndInstall({}, {}, [&](std::optional<UpdateError> error) {
        installError = error;
        installDone = true;
    });
    // Both flags must still be false here: the callbacks are due from the event loop, which first
    // turns inside QTRY_VERIFY below.
    EXPECT_FALSE(checkDone);
    EXPECT_FALSE(installDone);
    QTRY_VERIFY(checkDone && installDone);
    ASSERT_TRUE(checkError && installError);
    EXPECT_EQ(checkError->kind, UpdateError::Kind::Unsupported);
    EXPECT_EQ(installError->kind, UpdateError::Kind::Unsupported);
    EXPECT_TRUE(service.restart().has_value());
}

// The program's modules are found beside its folder and export their entries; a name that is not a
// module is refused with a reason.
TEST(UpdaterHostService, TheRunTimeModulesLoadFromBesideTheProgram) {
    QString error;
    EXPECT_NE(moduleFunction(updaterModuleName, updaterModuleFactory, &error), nullptr) << qPrintable(error);
    EXPECT_NE(moduleFunction(soundModuleName, soundModuleFactory, &error), nullptr) << qPrintable(error);
    EXPECT_EQ(moduleFunction("rororoz-none", "x", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(moduleFunction(updaterModuleName, "not_an_entry", &error), nullptr);

    // The real updater comes from the module; a build tree cannot replace itself.
    std::unique_ptr<UpdaterBackend> real = UpdaterHostService::loadUpdaterModule();
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->supported());
}
