/*
 * Draws fractions from a 64-bit Mersenne Twister and scales them to whole numbers.
 */
#include "core/Random.h"

#include <algorithm>

namespace rz {

int Random::below(int n) {
    const int v = static_cast<int>(next() * n);
    // Should next() ever yield 1.0, n = 6 would give 6; the clamp makes it 5.
    return std::clamp(v, 0, n - 1);
}

double SeededRandom::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

SystemRandom::SystemRandom() : m_engine(std::random_device{}()) {}

double SystemRandom::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

} // namespace rz
