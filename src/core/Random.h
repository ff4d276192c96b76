#pragma once

#include <cstdint>
#include <random>

namespace rz {

// Random choices, injectable so that tests can fix the outcome.
class Random {
public:
    virtual ~Random() = default;
    // A number in [0, 1).
    virtual double next() = 0;
    // A whole number in [0, n); n must be positive.
    int below(int n);
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    double next() override;

private:
    std::mt19937_64 m_engine;
};

// Seeded from the system's entropy source.
class SystemRandom final : public Random {
public:
    SystemRandom();
    double next() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace rz
