/*
 * Converts the placement file's text to entries and back, and works out where a window first
 * appears. parse hands each value of the top-level object to entryFrom, which reads its members
 * through integer and flag and takes the entry whole or not at all. serialize writes the same
 * keys, so a key renamed on one side alone makes parse skip what was written. No state is kept
 * between calls.
 */
#include "host/WindowPlacement.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace rz {

// Both axes use the same rule. An 800 x 600 window in an area of 1920 x 1040 starting at (0, 40)
// goes to x = (1920 - 800) / 2 = 560 and y = 40 + (1040 - 600) / 2 = 260.
QPoint initialWindowPosition(const QSize& size, const QRect& available) {
    auto along = [](int start, int room, int extent) {
        return extent <= room ? start + (room - extent) / 2 : start;
    };
    return {along(available.left(), available.width(), size.width()),
            along(available.top(), available.height(), size.height())};
}

bool WindowPlacement::isEmpty() const {
    return width == 0 && height == 0 && x == 0 && y == 0 && prevX == 0 && prevY == 0 && !maximized &&
           !fullscreen && visible && decorated;
}

namespace WindowPlacementFile {

namespace {

using Json = nlohmann::ordered_json;

// Positions far outside any desktop are damage as well; they also keep the arithmetic on them safe.
constexpr long long maxCoordinate = 1'000'000;

// A missing key and a wrong type both give nullopt; 12.0 is a floating-point number in JSON and is
// refused too.
std::optional<long long> integer(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer())
        return std::nullopt;
    // Without this, 18446744073709551615 would wrap to -1 and pass as a coordinate. 1,000,001
    // fails both range checks in entryFrom.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > maxCoordinate)
        return maxCoordinate + 1; // out of every range below, without wrapping into one
    return it->get<long long>();
}

std::optional<bool> flag(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<WindowPlacement> entryFrom(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    const auto width = integer(entry, "width"), height = integer(entry, "height");
    const auto x = integer(entry, "x"), y = integer(entry, "y");
    const auto prevX = integer(entry, "prev_x"), prevY = integer(entry, "prev_y");
    const auto maximized = flag(entry, "maximized"), visible = flag(entry, "visible");
    const auto decorated = flag(entry, "decorated"), fullscreen = flag(entry, "fullscreen");
    if (!width || !height || !x || !y || !prevX || !prevY || !maximized || !visible || !decorated ||
        !fullscreen)
        return std::nullopt;
    // The ranges are checked on long long, before the casts below narrow the values, so no cast
    // can change a number. An extent of 0 or 32768 passes, 32769 does not.
    auto extentOk = [](long long v) { return v >= 0 && v <= maxExtent; };
    auto coordOk = [](long long v) { return v >= -maxCoordinate && v <= maxCoordinate; };
    if (!extentOk(*width) || !extentOk(*height) || !coordOk(*x) || !coordOk(*y) || !coordOk(*prevX) ||
        !coordOk(*prevY))
        return std::nullopt;
    WindowPlacement p;
    p.width = static_cast<unsigned>(*width);
    p.height = static_cast<unsigned>(*height);
    p.x = static_cast<int>(*x);
    p.y = static_cast<int>(*y);
    p.prevX = static_cast<int>(*prevX);
    p.prevY = static_cast<int>(*prevY);
    p.maximized = *maximized;
    p.visible = *visible;
    p.decorated = *decorated;
    p.fullscreen = *fullscreen;
    return p;
}

} // namespace

// `error` is written when something is wrong and is not cleared otherwise, so pass in an empty
// string to tell the cases apart.
WindowPlacements parse(const QByteArray& text, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return WindowPlacements{};
    };
    if (text.size() > maxFileBytes)
        return fail(QStringLiteral("file too large"));
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const Json doc = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (doc.is_discarded())
        return fail(QStringLiteral("not JSON"));
    if (!doc.is_object())
        return fail(QStringLiteral("not a JSON object"));
    WindowPlacements out;
    QStringList skipped;
    for (const auto& [key, value] : doc.items()) {
        const QString label = QString::fromStdString(key);
        if (auto entry = entryFrom(value))
            out[label] = *entry;
        else
            skipped << label;
    }
    if (error && !skipped.isEmpty())
        *error = QStringLiteral("unusable entries: ") + skipped.join(QStringLiteral(", "));
    return out;
}

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// the members in the file.
QByteArray serialize(const WindowPlacements& placements) {
    Json doc = Json::object();
    for (const auto& [label, p] : placements) {
        Json entry = Json::object();
        entry["width"] = p.width;
        entry["height"] = p.height;
        entry["x"] = p.x;
        entry["y"] = p.y;
        entry["prev_x"] = p.prevX;
        entry["prev_y"] = p.prevY;
        entry["maximized"] = p.maximized;
        entry["visible"] = p.visible;
        entry["decorated"] = p.decorated;
        entry["fullscreen"] = p.fullscreen;
        doc[label.toStdString()] = std::move(entry);
    }
    return QByteArray::fromStdString(doc.dump(2));
}

} // namespace WindowPlacementFile

} // namespace rz
