/*
 * Parses JSON text and converts its values to and from integers, text and SQL values. Text passes
 * a depth scan before the parser sees it, and failures come back as an empty result with a message
 * and offset instead of an exception. The integer conversions take a fallback, which callers can
 * choose outside their valid range to detect bad input.
 */
#include "habitat/HabitatJson.h"

#include <cmath>
#include <limits>

namespace rz {

namespace {

constexpr int kMaxDepth = 64;

// Depth of brackets outside strings; stops early once the limit is passed and returns the offset of
// the bracket that passed it, else -1.
qsizetype nestingBeyondLimit(const QByteArray& text) {
    // Only depth is counted; whether the kinds of brackets match is left to the parser. Brackets
    // inside strings do not count, and a quote after a backslash does not end the string. The 65th
    // open bracket is the first to be reported.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        else if (ch == '[' || ch == '{') {
            if (++depth > kMaxDepth)
                return i;
        } else if (ch == ']' || ch == '}')
            --depth;
    }
    return -1;
}

qint64 realToInt(double d, qint64 fallback) {
    // The bounds lie just inside the range of qint64, about 9.22e18, because casting a real
    // outside it is undefined.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
        return fallback;
    return static_cast<qint64>(d); // truncation toward zero, as a cast to integer does
}

} // namespace

std::optional<Json> parseJson(const QByteArray& text, QString* error, qsizetype* errorOffset) {
    if (const qsizetype at = nestingBeyondLimit(text); at >= 0) {
        if (error)
            *error = QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth);
        if (errorOffset)
            *errorOffset = at;
        return std::nullopt;
    }
    try {
        return Json::parse(text.constData(), text.constData() + text.size());
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so it must be caught first; only it carries a
        // byte position.
        if (error)
            *error = QString::fromUtf8(e.what());
        if (errorOffset) // the parser counts the bytes it read, the offending one included
            *errorOffset = qBound<qsizetype>(0, static_cast<qsizetype>(e.byte) - 1, text.size());
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Reached for instance by a number too large for a double, such as 1e999, which the parser
        // reports as out of range without a position.
        if (error)
            *error = QString::fromUtf8(e.what());
        if (errorOffset)
            *errorOffset = 0;
        return std::nullopt;
    }
}

qint64 jsonToInt(const Json& value, qint64 fallback) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<qint64>();
    // The parser stores integers without a minus sign as unsigned, so ordinary values such as 5
    // come through here.
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? fallback
                                                                                  : static_cast<qint64>(u);
    }
    case Json::value_t::number_float:
        return realToInt(value.get<double>(), fallback);
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string: {
        bool ok = false;
        // Spaces around the number are accepted, but the rest must be a whole number: " 12 " gives
        // 12, "1.5" the fallback.
        const qint64 v = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? v : fallback;
    }
    default:
        return fallback;
    }
}

// The member is read by the rules of jsonToInt, so "7" gives 7 and true gives 1. A value that is
// not an object gives the fallback.
qint64 jsonMemberInt(const Json& object, const char* key, qint64 fallback) {
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    return it == object.end() ? fallback : jsonToInt(*it, fallback);
}

QString jsonToText(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return QString();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole reals are printed as integers, since QString::number would turn 1000000.0 into
        // "1e+06". The finite test is needed because infinity equals its own floor.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    return QString::fromStdString(value.dump());
}

QVariant jsonToSqlValue(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return QVariant::fromValue(nullptr);
    case Json::value_t::boolean:
        return QVariant::fromValue<qint64>(value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
        return QVariant::fromValue<qint64>(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QVariant::fromValue<double>(static_cast<double>(value.get<std::uint64_t>()));
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        // Below 9e15, just under 2^53, a double holds each whole number exactly, so 3.0 can be
        // bound as 3 without loss.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return QVariant::fromValue<qint64>(static_cast<qint64>(d));
        return QVariant::fromValue<double>(d);
    }
    case Json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    default:
        return QString::fromStdString(value.dump());
    }
}

// Not a full inverse of jsonToSqlValue: a boolean comes back as 0 or 1, and an array or object as
// a string of its JSON text.
Json sqlValueToJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QByteArray:
        // JSON has no binary type, so bytes become a Base64 string, which nothing marks as such.
        return value.toByteArray().toBase64().toStdString();
    default:
        // Without the null test a null string would become "" and could not be told from an empty
        // one.
        return value.isNull() ? Json(nullptr) : jsonText(value.toString());
    }
}

} // namespace rz
