#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rz {

// A version in semantic-version form: MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD], an optional leading "v".
struct SemanticVersion {
    quint64 major = 0;
    quint64 minor = 0;
    quint64 patch = 0;
    QStringList prerelease; // dot-separated identifiers; build metadata is dropped, it never orders

    static std::optional<SemanticVersion> parse(const QString& text);
    // Negative, zero or positive, in semantic-version precedence.
    static int compare(const SemanticVersion& a, const SemanticVersion& b);
};

} // namespace rz
