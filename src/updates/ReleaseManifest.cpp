/*
 * Turns the raw JSON of a release manifest into one of three outcomes: nothing newer, a filled
 * ReleaseInfo, or an error text. Small helpers read the text members and report trouble through
 * one error string, which the evaluation returns as it is. Versions are compared before any
 * package entry is read, so a manifest that is not newer never fails over its platforms. The
 * platform key comes in as an argument, which lets a caller evaluate for any platform.
 */
#include "updates/ReleaseManifest.h"

#include "updates/SemanticVersion.h"

#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace rz {

// Settled when the program is built: an x86_64 build run under translation on an ARM machine still
// reports x86_64.
QString currentPlatformKey() {
#if defined(Q_OS_LINUX) && defined(Q_PROCESSOR_X86_64)
    return QStringLiteral("linux-x86_64");
#elif defined(Q_OS_LINUX) && defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("linux-aarch64");
#elif defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_64)
    return QStringLiteral("windows-x86_64");
#elif defined(Q_OS_MACOS) && defined(Q_PROCESSOR_X86_64)
    return QStringLiteral("darwin-x86_64");
#elif defined(Q_OS_MACOS) && defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("darwin-aarch64");
#else
    return QString();
#endif
}

namespace {

using json = nlohmann::json;

QString text(const json& value) {
    // get<std::string> throws on any other type, so both callers test is_string() first.
    return QString::fromStdString(value.get<std::string>());
}

// A member that must be a text; fills `error` when it is missing or of another type.
std::optional<QString> requiredText(const json& object, const char* key, QString& error) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        error = QStringLiteral("The release manifest has no text member \"%1\".").arg(QLatin1String(key));
        return std::nullopt;
    }
    return text(*it);
}

// A member that may be missing or null, but is a text when present.
bool optionalText(const json& object, const char* key, std::optional<QString>& out, QString& error) {
    const auto it = object.find(key);
    // Missing and null both succeed and leave `out` as it was; only a member of another type
    // fails.
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        error = QStringLiteral("The release manifest member \"%1\" is not a text.").arg(QLatin1String(key));
        return false;
    }
    out = text(*it);
    return true;
}

} // namespace

ManifestOutcome evaluateReleaseManifest(const QByteArray& bytes, const QString& platformKey,
                                        const QString& currentVersion) {
    // The final false turns parse exceptions off, so bad input yields a discarded value to test
    // for.
    const json doc = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (doc.is_discarded())
        return QStringLiteral("The release manifest is not valid JSON.");
    if (!doc.is_object())
        return QStringLiteral("The release manifest is not a JSON object.");

    QString error;
    ReleaseInfo release;
    const std::optional<QString> version = requiredText(doc, "version", error);
    if (!version)
        return error;
    if (!optionalText(doc, "notes", release.notes, error) ||
        !optionalText(doc, "pub_date", release.date, error))
        return error;

    // Both versions must parse before they can be ordered by number: 1.10.0 is greater than 1.9.0,
    // though it sorts lower as text.
    const std::optional<SemanticVersion> theirs = SemanticVersion::parse(*version);
    if (!theirs)
        return QStringLiteral("The release version \"%1\" is not a semantic version.").arg(*version);
    const std::optional<SemanticVersion> ours = SemanticVersion::parse(currentVersion);
    if (!ours)
        return QStringLiteral("The running version \"%1\" is not a semantic version.").arg(currentVersion);

    // Only a greater version is an update; an older manifest need not list our platform.
    if (SemanticVersion::compare(*theirs, *ours) <= 0)
        return std::monostate{};

    // The package entry: ours under "platforms", else a single-platform manifest's own members.
    const json* entry = nullptr;
    const auto platforms = doc.find("platforms");
    // A null "platforms" counts as missing.
    if (platforms != doc.end() && !platforms->is_null()) {
        if (!platforms->is_object())
            return QStringLiteral("The release manifest member \"platforms\" is not an object.");
        const auto mine = platforms->find(platformKey.toStdString());
        if (mine != platforms->end()) {
            if (!mine->is_object())
                return QStringLiteral("The release entry for %1 is not an object.").arg(platformKey);
            // This points into `doc`, so it is valid only while `doc` lives.
            entry = &*mine;
        }
    }
    // Also reached when "platforms" exists but does not list our key: a "url" at the top level
    // then serves as the package.
    if (!entry && doc.contains("url"))
        entry = &doc;
    if (!entry)
        return QStringLiteral("The release has no package for %1.").arg(platformKey);

    // Address and signature are read from the same entry, so a platform's address is never paired
    // with the top-level signature.
    const std::optional<QString> url = requiredText(*entry, "url", error);
    if (!url)
        return error;
    const std::optional<QString> signature = requiredText(*entry, "signature", error);
    if (!signature)
        return error;

    release.url = QUrl(*url, QUrl::StrictMode);
    if (!release.url.isValid() || release.url.scheme() != QLatin1String("https") ||
        release.url.host().isEmpty())
        return QStringLiteral("The package address \"%1\" is not an HTTPS address.").arg(*url);
    release.currentVersion = currentVersion;
    release.version = *version;
    // Only trimmed here; whether it verifies is not decided in this function.
    release.signature = signature->trimmed();
    return release;
}

} // namespace rz
