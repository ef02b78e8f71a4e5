#pragma once

// Outcome of one still or movie decoder. Callers of the loader only see
// success or failure; the reason is kept for tests and diagnostics.

namespace frameloom {

enum class DecodeStatus {
    Ok,
    Unreadable,     // missing, unopenable or unreadable file
    NotThisFormat,  // the bytes are not of the format the extension promised
    TooLarge,       // header claims a size beyond kMaxPictureSide / kMaxPicturePixels
    Damaged,        // truncated or corrupt data
    Unsupported,    // a valid file this decoder cannot turn into pixels
};

}  // namespace frameloom
