#pragma once

#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>

namespace rz {

// The habitat's JSON values keep member order (pet dictionaries are read and written in order).
using Json = nlohmann::ordered_json;

// Parses JSON text. Nesting deeper than a sane limit counts as a parse error, so that hostile input
// cannot exhaust the stack when values are later copied. On failure returns nullopt and sets error
// and errorOffset (the byte offset in text where parsing stopped).
std::optional<Json> parseJson(const QByteArray& text, QString* error = nullptr,
                              qsizetype* errorOffset = nullptr);

// A JSON number (integer or real, as payload numbers arrive as reals) cut to an integer; strings of a
// whole number and booleans are read too. fallback for anything else, NaN, or out of range.
qint64 jsonToInt(const Json& value, qint64 fallback);

// A member of an object as an integer; fallback when absent or not a number.
qint64 jsonMemberInt(const Json& object, const char* key, qint64 fallback);

// Text of a JSON value as the scene reads it: strings as they are, numbers and booleans printed,
// null as empty.
QString jsonToText(const Json& value);

// A value to bind to an SQL statement: whole reals become integers, containers their JSON text.
QVariant jsonToSqlValue(const Json& value);
Json sqlValueToJson(const QVariant& value);

inline Json jsonText(const QString& text) {
    return Json(text.toStdString());
}

} // namespace rz
