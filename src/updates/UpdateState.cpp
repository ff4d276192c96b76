/*
 * Turns update outcomes into the texts a user reads and into short status words, and builds the
 * record shown before a check. The Chinese constants serve as both source text and lookup key;
 * updateText translates them at the moment of the call. The failure and progress functions work
 * purely from their arguments and treat a missing byte count as unknown, so nothing is remembered
 * between calls.
 */
#include "updates/UpdateState.h"

#include "core/AppPaths.h"

#include <QCoreApplication>

#ifndef ROROROZ_PACKAGE_MANAGED
#define ROROROZ_PACKAGE_MANAGED 0
#endif

namespace rz {

namespace UpdateTexts {
// QT_TRANSLATE_NOOP only marks the text for extraction. Its context must stay equal to the one
// updateText passes, or the lookup misses and the Chinese source is shown.
const char* const checkFailed = QT_TRANSLATE_NOOP("rz::UpdateTexts", "检查更新失败，请稍后重试。");
const char* const installFailed = QT_TRANSLATE_NOOP("rz::UpdateTexts", "安装更新失败，请稍后重试。");
const char* const manualRestart =
    QT_TRANSLATE_NOOP("rz::UpdateTexts", "更新已下载完成，请手动重启应用完成安装。");
const char* const replaceFailed = QT_TRANSLATE_NOOP(
    "rz::UpdateTexts", "安装包已下载完成，但未能覆盖当前应用目录。请关闭应用后重新打开再试；"
                       "如果系统弹出管理员授权，请点击允许。");
const char* const unsupported =
    QT_TRANSLATE_NOOP("rz::UpdateTexts", "当前环境不支持自动升级，请使用桌面版应用。");
const char* const packageManaged =
    QT_TRANSLATE_NOOP("rz::UpdateTexts", "此版本由系统软件包管理，请通过软件包管理器更新。");
} // namespace UpdateTexts

QString updateText(const char* text) {
    return QCoreApplication::translate("rz::UpdateTexts", text);
}

bool buildIsPackageManaged() {
    return ROROROZ_PACKAGE_MANAGED != 0;
}

QString updateStatusText(UpdateStatus status) {
    switch (status) {
    case UpdateStatus::Idle:
        return QStringLiteral("idle");
    case UpdateStatus::Checking:
        return QStringLiteral("checking");
    case UpdateStatus::Available:
        return QStringLiteral("available");
    case UpdateStatus::UpToDate:
        return QStringLiteral("up-to-date");
    case UpdateStatus::Error:
        return QStringLiteral("error");
    case UpdateStatus::Unsupported:
        return QStringLiteral("unsupported");
    case UpdateStatus::Installing:
        return QStringLiteral("installing");
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // when a new status has no case.
    return QStringLiteral("idle");
}

UpdateState initialUpdateState() {
    UpdateState state;
    state.currentVersion = QString::fromLatin1(AppConfig::version);
    return state;
}

ManualRestartRequiredError::ManualRestartRequiredError()
    : std::runtime_error(updateText(UpdateTexts::manualRestart).toStdString()) {}

// The text is stored as UTF-8, which message() reads back.
ManualRestartRequiredError::ManualRestartRequiredError(const QString& message)
    : std::runtime_error(message.isEmpty() ? updateText(UpdateTexts::manualRestart).toStdString()
                                           : message.toStdString()) {}

QString classifyInstallFailure(const InstallFailure& failure, std::optional<qint64> downloadedBytes,
                               std::optional<qint64> contentLength) {
    // Decided first, because after a complete download this kind would otherwise match the last
    // test below and get the replaceFailed text.
    if (failure.kind == InstallFailure::Kind::ManualRestart)
        return failure.message.isEmpty() ? updateText(UpdateTexts::manualRestart) : failure.message;
    const QString message = failure.kind == InstallFailure::Kind::Own ? failure.message.trimmed() : QString();
    const qint64 length = contentLength.value_or(0);
    // An unknown or zero length never counts as complete. A Shell failure without a telling phrase
    // gives replaceFailed at 500 of 500 bytes, but installFailed at 200 of 500.
    const bool fullyDownloaded = length > 0 && downloadedBytes.value_or(0) >= length;
    // A shell failure's own text only tells us whether the swap itself failed.
    const QString hint = failure.kind == InstallFailure::Kind::Shell ? failure.message : message;
    if (hint.contains(QStringLiteral("Failed to move the new app into place"), Qt::CaseInsensitive) ||
        hint.contains(QStringLiteral("permission denied"), Qt::CaseInsensitive) ||
        (fullyDownloaded && message.isEmpty() && !failure.packageRejected))
        return updateText(UpdateTexts::replaceFailed);
    return message.isEmpty() ? updateText(UpdateTexts::installFailed) : message;
}

std::optional<QString> updateProgressText(std::optional<qint64> downloadedBytes,
                                          std::optional<qint64> contentLength) {
    if (!downloadedBytes || *downloadedBytes <= 0 || !contentLength || *contentLength <= 0)
        return std::nullopt;
    // With d = 1 and l = 200 the formula gives 400 / 400 = 1, so half a percent rounds up.
    const qint64 d = *downloadedBytes;
    const qint64 l = *contentLength;
    // Nearest whole percent, halves up, in integers: floor((200·d + l) / (2·l)).
    qint64 percent = d >= l ? 100 : (200 * d + l) / (2 * l);
    if (percent > 100)
        percent = 100;
    return QCoreApplication::translate("rz::UpdateTexts", "下载进度 %1%").arg(percent);
}

} // namespace rz
