#pragma once

// Conversions between arbitrary QImages and the engine's two picture formats
// (Format_RGB888 and Format_Indexed8), used by every operation.

#include <QImage>
#include <QRgb>

#include <array>

namespace frameloom {

// A copy of picture in one of the engine formats: indexed pictures with a
// colour table of at most 256 entries stay 8-bit, everything else becomes
// 24-bit (alpha is dropped by compositing over black). Null stays null.
QImage ToEngineFormat(const QImage& picture);

// picture as Format_RGB888 (a shallow copy when it already is).
QImage To24Bits(const QImage& picture);

// The colour table of an 8-bit picture padded to 256 entries with black, so
// that any index byte can be looked up without a range check.
std::array<QRgb, 256> PaddedColorTable(const QImage& picture);

// Clamps v into 0..255.
inline int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Opaque colour from channels (the engine ignores alpha everywhere).
inline QRgb OpaqueRgb(QRgb c)
{
    return c | 0xFF000000u;
}

}  // namespace frameloom
