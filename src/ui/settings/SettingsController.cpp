/*
 * Holds the values the settings page shows and puts a user's change on display before it is
 * stored. Reads and writes go through DataAccess::run, whose first function works on the
 * DomainContext and whose other two take the result or the error; the changed signal then has the
 * page read the getters again. The static functions keep no state: they apply the minute limits
 * for the duration dialog and turn an update state into the texts and flags of the about card.
 */
#include "ui/settings/SettingsController.h"

#include "core/Instant.h"
#include "core/Log.h"
#include "core/UiLanguage.h"
#include "domain/DataAccess.h"
#include "domain/FocusSessions.h"
#include "persistence/UserSettings.h"

#include <QDateTime>
#include <utility>

namespace rz {

namespace {
// Shared by the editing rule and the final check, so the field does not accept a number that is
// too large to confirm.
constexpr int maxMinutes = 120;
} // namespace

SettingsController::SettingsController(DataAccess& access, QObject* parent)
    : QObject(parent), m_access(access) {}

void SettingsController::open() {
    struct Loaded {
        int completed;
        int interruptions;
        UserSettings settings;
    };
    m_access.run(
        this,
        [](DomainContext& ctx) {
            // The work function touches no member. Its results travel in Loaded and are stored
            // together before a single changed signal, so the page does not show a mix of old and
            // new values.
            const TodaySnapshot today = loadTodaySnapshot(ctx);
            return Loaded{today.completedPomodoroCount, today.interruptionCount, loadSettings(ctx.store)};
        },
        [this](Loaded loaded) {
            m_completed = loaded.completed;
            m_interruptions = loaded.interruptions;
            m_duration = loaded.settings.pomodoroDurationMinutes;
            m_sound = loaded.settings.soundEnabled;
            Q_EMIT changed();
        },
        [this](const QString& error) {
            qCWarning(lcUi).noquote() << "settings page could not load:" << error;
            m_completed = 0;
            m_interruptions = 0;
            m_duration = UserSettings{}.pomodoroDurationMinutes;
            m_sound = UserSettings{}.soundEnabled;
            Q_EMIT changed();
        });
}

QTimeZone SettingsController::timeZone() const {
    return m_access.clock().timeZone();
}

void SettingsController::toggleSound() {
    // Without this, a second toggle would take an unsaved value as previous, and a failure could
    // bring back a state that was not stored.
    if (m_soundSaving)
        return;
    const bool previous = m_sound;
    m_sound = !previous;
    m_soundSaving = true;
    Q_EMIT changed();
    const QString value = m_sound ? QStringLiteral("1") : QStringLiteral("0");
    m_access.run(
        this, [value](DomainContext& ctx) { saveSetting(ctx.store, QStringLiteral("sound_enabled"), value); },
        [this] {
            m_soundSaving = false;
            Q_EMIT changed();
        },
        [this, previous](const QString& error) {
            qCWarning(lcUi).noquote() << "sound setting not saved:" << error;
            m_sound = previous;
            m_soundSaving = false;
            Q_EMIT changed();
        });
}

// The result tells that the number was taken, not that it was stored; the save can still fail
// after the dialog has closed.
bool SettingsController::confirmDuration(const QString& field) {
    const std::optional<int> minutes = confirmableMinutes(field);
    if (!minutes)
        return false;
    m_duration = *minutes;
    Q_EMIT changed();
    const QString value = QString::number(*minutes);
    // A failed save keeps the new value on the page; the stored one shows at the next opening.
    m_access.run(
        this,
        [value](DomainContext& ctx) { saveSetting(ctx.store, QStringLiteral("pomodoro_duration"), value); },
        [] {}, [](const QString& error) { qCWarning(lcUi).noquote() << "duration not saved:" << error; });
    return true;
}

// "12a" becomes "12" and "007" becomes "7", while "130" typed after "13" returns "13". A lone "0"
// passes here, but confirmableMinutes refuses it.
QString SettingsController::editedDurationField(const QString& previous, const QString& typed) {
    QString digits;
    for (const QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return QString();
    // Leading zeros go before the number is read, so a long run of them can never overflow it.
    qsizetype first = 0;
    // Stops one digit early, so "000" ends as "0" and not as an empty text.
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    digits = digits.mid(first);
    // The length is tested first: toInt gives 0 when a number is too large for int, and 0 would
    // pass the limit.
    if (digits.size() > 3 || digits.toInt() > maxMinutes)
        return previous;
    return digits;
}

std::optional<int> SettingsController::confirmableMinutes(const QString& field) {
    bool ok = false;
    const int minutes = field.toInt(&ok);
    // An empty field fails through ok, "0" through the lower limit.
    if (!ok || minutes < 1 || minutes > maxMinutes)
        return std::nullopt;
    return minutes;
}

QString SettingsController::checkTimeText(const QString& instant, const QTimeZone& zone) {
    const std::optional<qint64> ms = msFromInstant(instant);
    // A text that cannot be read as an instant is shown as it came.
    if (!ms)
        return instant;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(*ms, zone);
    if (uiLanguage() == UiLanguage::English)
        return uiLocale().toString(local, QStringLiteral("MMM d, yyyy HH:mm:ss"));
    return local.toString(QStringLiteral("yyyy/M/d HH:mm:ss"));
}

SettingsController::AboutCard SettingsController::aboutCard(const UpdateState& state, bool checking,
                                                            bool installing, const QTimeZone& zone) {
    AboutCard card;
    card.checkText = checking ? tr("检查中...") : tr("检查最新版本");
    card.checkEnabled = !checking && !installing;
    card.updateEnabled = card.checkEnabled;
    // The version is needed as well as the status: without it updateText stays empty, which hides
    // the page's update button, and no found line is added.
    if (state.status == UpdateStatus::Available && state.availableVersion) {
        card.updateText = tr("点我更新 v%1").arg(*state.availableVersion);
        card.lines.push_back({AboutLine::Kind::Found, tr("发现新版本：v%1").arg(*state.availableVersion)});
    }
    if (state.status == UpdateStatus::UpToDate)
        card.lines.push_back({AboutLine::Kind::UpToDate, tr("当前已经是最新版本")});
    if (state.lastCheckedAt)
        card.lines.push_back(
            {AboutLine::Kind::CheckedAt, tr("最近检查：%1").arg(checkTimeText(*state.lastCheckedAt, zone))});
    // Does not depend on the status, so an error can stand below a found version and the time of
    // the last check.
    if (state.errorMessage)
        card.lines.push_back({AboutLine::Kind::Error, *state.errorMessage});
    return card;
}

} // namespace rz
