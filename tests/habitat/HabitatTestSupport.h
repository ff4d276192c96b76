#pragma once

#include "core/Random.h"
#include "habitat/GridMapData.h"
#include "habitat/HabitatSupport.h"

#include <QStringList>
#include <deque>

namespace rz::test {

// Collects the habitat's log lines while alive.
class LogCapture {
public:
    LogCapture() {
        m_previous = setHabitatLogSink([this](HabitatLogLevel, const QString& line) { lines << line; });
    }
    ~LogCapture() { setHabitatLogSink(std::move(m_previous)); }
    bool contains(const QString& text) const {
        for (const QString& line : lines)
            if (line.contains(text))
                return true;
        return false;
    }
    QStringList lines;

private:
    HabitatLogSink m_previous;
};

// Rolls handed out in order; once they run out, the last one repeats.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::deque<double> rolls) : m_rolls(std::move(rolls)) {}
    double next() override {
        if (m_rolls.size() > 1) {
            const double v = m_rolls.front();
            m_rolls.pop_front();
            return v;
        }
        return m_rolls.empty() ? 0.5 : m_rolls.front();
    }

private:
    std::deque<double> m_rolls;
};

inline QString shippedMapFile() {
    return QStringLiteral(ROROROZ_HABITAT_SHIPPED_MAP);
}

// The shipped garden, loaded.
inline void loadShippedMap(GridMapData& grid) {
    grid.map_data_path = shippedMapFile();
    grid.start();
}

} // namespace rz::test
