/*
 * Parses a version text into three 64-bit numbers and its pre-release identifiers, and ranks two
 * such versions. The comparison leans on the parser: numeric identifiers reach it without leading
 * zeros, so their length can stand in for their size.
 */
#include "updates/SemanticVersion.h"

#include <QRegularExpression>

namespace rz {

namespace {

// ASCII digits only, and an empty text is not a number.
bool isNumeric(const QString& id) {
    for (QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !id.isEmpty();
}

template <class T> int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString& text) {
    // Compiled once. "v1.2.3" matches; "1.2" and "01.2.3" do not.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*)(?:\.(?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*))*))?)"
        R"((?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    SemanticVersion v;
    bool ok1 = false, ok2 = false, ok3 = false;
    v.major = m.captured(1).toULongLong(&ok1);
    v.minor = m.captured(2).toULongLong(&ok2);
    v.patch = m.captured(3).toULongLong(&ok3);
    if (!ok1 || !ok2 || !ok3) // beyond 64 bits
        return std::nullopt;
    // "1.2.3-rc.1+b5" gives "rc" and "1"; the build part is matched but not read.
    if (m.hasCaptured(4) && !m.captured(4).isEmpty())
        v.prerelease = m.captured(4).split(QLatin1Char('.'));
    return v;
}

int SemanticVersion::compare(const SemanticVersion& a, const SemanticVersion& b) {
    if (int c = order(a.major, b.major))
        return c;
    if (int c = order(a.minor, b.minor))
        return c;
    if (int c = order(a.patch, b.patch))
        return c;
    // A release ranks above its pre-releases.
    if (a.prerelease.isEmpty() != b.prerelease.isEmpty())
        return a.prerelease.isEmpty() ? 1 : -1;
    for (qsizetype i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i) {
        const QString& x = a.prerelease[i];
        const QString& y = b.prerelease[i];
        const bool xn = isNumeric(x), yn = isNumeric(y);
        int c = 0;
        // "9" against "10" is decided by length, 1 < 2, and equal lengths by text. Nothing is
        // converted, so an identifier of any length cannot overflow.
        if (xn && yn) // no leading zeros, so longer means larger
            c = x.size() != y.size() ? order(x.size(), y.size()) : order(x, y);
        else if (xn != yn)
            c = xn ? -1 : 1; // numeric identifiers rank below alphanumeric ones
        else
            c = order(x, y);
        if (c)
            return c;
    }
    // With all shared identifiers equal, the longer list ranks higher: 1.0.0-alpha comes before
    // 1.0.0-alpha.1.
    return order(a.prerelease.size(), b.prerelease.size());
}

} // namespace rz
