/*
 * Seeds come from the clock, so calls within one second return the same value.
 */
#include "generate/random_source.h"

#include <ctime>

namespace frameloom {

uint32_t ClockSeed()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

}  // namespace frameloom
