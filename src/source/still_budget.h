#pragma once

// The memory one still's decode may take at its peak: the size of the largest
// picture the engine accepts (kMaxPicturePixels) at 24 bits. A decoder counts
// everything it holds at once against it (the finished picture, a reader's
// picture of another format before conversion, a progressive JPEG's
// coefficients) and refuses the file as too large before allocating, so a
// small file can never make the program take gigabytes.

#include "engine/imaging_engine.h"

#include <QString>

namespace frameloom {

inline constexpr qint64 kStillDecodeBudgetBytes = kMaxPicturePixels * 3;

// The words for a picture beyond the side or pixel limits.
inline QString PictureSizeBeyondLimits(qint64 width, qint64 height)
{
    return QStringLiteral("%1 x %2 pixels, beyond the %3 pixels a side and %4 Mi pixels a picture may have")
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide)
        .arg(kMaxPicturePixels >> 20);
}

// The words for a decode that would need more than the budget.
inline QString DecodeBeyondBudget(qint64 width, qint64 height, qint64 bytes)
{
    return QStringLiteral("%1 x %2 pixels that need %3 MiB to decode, more than the %4 MiB a picture may take")
        .arg(width)
        .arg(height)
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kStillDecodeBudgetBytes >> 20);
}

}  // namespace frameloom
