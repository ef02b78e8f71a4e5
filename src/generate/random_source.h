#pragma once

// The pseudo-random numbers of the dissolve, injectable so tests and the
// command line can repeat a run.

#include <cstdint>
#include <random>

namespace frameloom {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform non-negative integer.
    virtual uint32_t Next() = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    uint32_t Next() override { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// A seed from the whole-second clock, as each start of the program gets a
// different dissolve.
uint32_t ClockSeed();

}  // namespace frameloom
