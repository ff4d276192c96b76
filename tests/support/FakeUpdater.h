/*
 * Records each request and keeps its callback, so a test decides when and how the updater answers.
 * A check is answered with answer; an install is driven by started, chunk and finished, then ended
 * by complete. Each needs its request first, since the callbacks are empty until then.
 */
#pragma once

#include "updates/Updater.h"

namespace rz::test {

// An updater whose answers the test gives by hand.
class FakeUpdater final : public Updater {
public:
    bool isSupported = true;
    int checks = 0;
    int installs = 0;
    int restarts = 0;
    std::optional<QString> restartFailure;
    CheckDone pendingCheck;
    EventSink events;
    InstallDone pendingInstall;

    bool supported() const override { return isSupported; }
    void checkForUpdate(CheckDone done) override {
        ++checks;
        pendingCheck = std::move(done);
    }
    void downloadAndInstall(const ReleaseInfo&, EventSink onEvent, InstallDone done) override {
        ++installs;
        events = std::move(onEvent);
        pendingInstall = std::move(done);
    }
    std::optional<QString> restart() override {
        ++restarts;
        return restartFailure;
    }

    // The callback is moved out and cleared before it runs, because it may start another check,
    // whose new callback must not be wiped afterwards.
    void answer(std::optional<ReleaseInfo> found, std::optional<UpdateError> error = std::nullopt) {
        auto done = std::move(pendingCheck);
        pendingCheck = nullptr;
        done(std::move(found), std::move(error));
    }
    void started(std::optional<qint64> length) { events({DownloadEvent::Kind::Started, length, 0}); }
    void chunk(qint64 n) { events({DownloadEvent::Kind::Progress, std::nullopt, n}); }
    void finished() { events({DownloadEvent::Kind::Finished, std::nullopt, 0}); }
    void complete(std::optional<UpdateError> error = std::nullopt) { pendingInstall(std::move(error)); }
};

} // namespace rz::test
