#pragma once

// A read-only view of an 8-bit indexed picture's rows, top row first. stride
// is the distance from one row to the next below it and may be negative
// (bottom-up bitmaps). The view does not own the pixels.

#include <cstddef>
#include <cstdint>

namespace frameloom {

struct IndexedRows {
    int width = 0;
    int height = 0;
    const std::uint8_t* top = nullptr;  // first pixel of the top row
    std::ptrdiff_t stride = 0;

    [[nodiscard]] const std::uint8_t* Row(int y) const { return top + stride * y; }
};

}  // namespace frameloom
