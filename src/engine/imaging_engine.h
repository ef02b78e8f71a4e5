#pragma once

// An imaging-engine object: a current picture, an optional picture list with a
// delay per item, and the picture operations every subsystem relies on.
//
// Pictures are QImages in one of two formats only:
//   24 bits: QImage::Format_RGB888
//    8 bits: QImage::Format_Indexed8 with a colour table of at most 256 entries
// Every operation that produces a picture produces one of these two.
//
// While a list exists the current picture *is* the current list item: reading
// Bitmap() reads it, operations change it in place, SetBitmap() replaces it and
// FreeBitmap() removes it from the list.
//
// Objects are plain values: copying an ImagingEngine copies its pictures
// (QImage shares pixel data until written, so copies are cheap).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace frameloom {

// Largest picture any engine object or decoder accepts.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 256LL * 1024 * 1024;

// Largest change per channel, in levels, that a stable reduction treats as
// noise on an unchanged pixel (see SetStableReference).
inline constexpr int kStableNoiseLevels = 3;
// How much a kept entry's squared error against its source may grow from one
// frame to the next, a little under what noise of kStableNoiseLevels in every
// channel adds to an exact match (27). Measured on clips with light temporal
// noise: no growth allowed re-dithers about half the pixels every frame
// (flicker 0.22), 23 keeps flicker near 0.06 with the error within 5 % of
// reducing each frame alone, 24 passes that 5 % with Stevenson–Arce on a slow
// pan (the palette fits the frames closely, so keeping costs more against
// them). The dithers that use it (the larger error-diffusion kernels and
// the ordered ones) bound a kept entry against the entry now nearest too.
inline constexpr int kStableErrorAllowance = 23;

// True when width × height is a picture size the engine accepts.
bool IsAcceptablePictureSize(qint64 width, qint64 height);

// colour with each channel rounded to the nearest value whose low 8 - bits
// bits are zero (bits 1..8), the largest such value standing for the top.
QRgb SnapToChannelBits(QRgb colour, int bits);
// Per channel value, the value SnapToChannelBits rounds it to (itself at 8
// bits).
using ChannelSnap = std::array<uchar, 256>;
ChannelSnap ChannelSnapTable(int bits);

enum class CombineOp : int {
    And = 0,
    Or = 256,
    Add = 768,  // per channel, saturating at 255
    Copy = 800,
};

// Dither codes of ColorRes at 8 bits. The numbers are stored in settings and
// chosen by list position, so they never change. Error diffusion (1..6) runs
// serpentine and passes on less error where the picture has edges or texture;
// 7 and 8 are 8 × 8 threshold matrices scaled to the palette's spacing (see
// engine/dither.h).
enum class DitherCode : int {
    None = 0,
    FloydSteinberg = 1,
    Stucki = 2,
    Burkes = 3,
    Sierra = 4,
    JarvisJudiceNinke = 5,
    StevensonArce = 6,
    OrderedBayer = 7,
    ClusteredDot = 8,
};
inline constexpr int kDitherCodeCount = 9;

// Palette flags of ColorRes at 8 bits. Both optimised flags choose an
// optimised palette for the picture; the fixed one maps onto an evenly spaced
// colour cube (6 × 6 × 6 for 235 colours). A user palette, when set, wins
// over all of them.
enum PaletteFlags : int {
    kPaletteFixed = 0,
    kPaletteOptimized = 2,
    kPaletteOptimizedAlt = 4,
};

// Engine error codes: 0 is success. Most callers only test for non-zero.
enum EngineResult : int {
    kEngineOk = 0,
    kEngineBadArgument = -1,
    kEngineNoPicture = -2,
    kEngineTooLarge = -3,
    kEngineFileNotFound = -4,
    kEngineBadFormat = -5,
    kEngineOutOfMemory = -6,
    kEngineAborted = -7,
};

class ImagingEngine {
public:
    ImagingEngine() = default;

    // ---- current picture ------------------------------------------------
    [[nodiscard]] bool HasBitmap() const { return !Bitmap().isNull(); }
    [[nodiscard]] const QImage& Bitmap() const;
    // Copies picture in (converted to one of the two formats). In a list it
    // replaces the current item (appends to an empty list); with no list it
    // becomes the picture. A null picture frees, as FreeBitmap.
    void SetBitmap(const QImage& picture);
    // Frees the picture; in a list removes the current item (the next item,
    // or the new last one, becomes current).
    void FreeBitmap();

    [[nodiscard]] int BitmapWidth() const { return Bitmap().width(); }
    [[nodiscard]] int BitmapHeight() const { return Bitmap().height(); }
    [[nodiscard]] int BitmapBits() const;  // 8 or 24; 0 with no picture
    // Size of the file picture last loaded (before any change); equals the
    // bitmap size for pictures that were not loaded. In a list: the size of
    // the current item (each loaded page keeps its own size).
    [[nodiscard]] int SrcWidth() const;
    [[nodiscard]] int SrcHeight() const;
    // The current picture for drawing with a QPainter (the drawing-context
    // seam): an 8-bit picture is first converted to 24 bits. Null with no
    // picture. The pointer is valid until the next engine call.
    QImage* BitmapForDrawing();

    // ---- picture list ---------------------------------------------------
    [[nodiscard]] bool HasBitmapList() const { return hasList_; }
    void ClearBitmapList();                          // BitmapList = 0
    void SetBitmapList(const ImagingEngine& other);  // copies other's list
    [[nodiscard]] int BitmapListCount() const { return hasList_ ? int(list_.size()) : 0; }
    [[nodiscard]] int BitmapListIndex() const { return listIndex_; }
    void SetBitmapListIndex(int index);  // clamped into the list
    // Inserts a copy of picture before item index; -1 (or any index past the
    // end) appends. Creates the list when none exists (a picture held outside
    // a list is dropped). The inserted item becomes current.
    void InsertBitmapListItem(int index, const QImage& picture);
    [[nodiscard]] const QImage& BitmapListItem(int index) const;
    [[nodiscard]] int BitmapDelay(int index) const;  // milliseconds; 0 unknown
    void SetBitmapDelay(int index, int milliseconds);

    // ---- creation and geometry -----------------------------------------
    // bits 8 or 24. Fails with kEngineBadArgument/kEngineTooLarge on sizes
    // that are zero, negative or beyond kMaxPictureSide / kMaxPicturePixels.
    [[nodiscard]] int CreateBitmap(int width, int height, int bits);
    [[nodiscard]] int Fill(QRgb colour);
    // Resamples to exactly width × height: area averaging when shrinking,
    // bilinear when enlarging. An 8-bit picture becomes 24 bits.
    [[nodiscard]] int Size(int width, int height);
    // Keeps the part (left, top, width, height), clipped to the picture.
    [[nodiscard]] int Trim(int left, int top, int width, int height);
    // Rotates clockwise by hundredths of a degree; the picture grows to hold
    // the whole result and uncovered pixels take fill.
    [[nodiscard]] int Rotate(int hundredthsOfDegree, QRgb fill);
    // Combines source's picture (srcLeft, srcTop, width, height) onto this one
    // at (dstLeft, dstTop), clipped to both pictures (negative offsets cut the
    // rectangle). Works per channel at 24 bits: an 8-bit destination becomes
    // 24-bit. source may be this object (it reads the picture as it was).
    [[nodiscard]] int Combine(int dstLeft, int dstTop, int width, int height, const ImagingEngine& source, int srcLeft,
                              int srcTop, CombineOp op);
    [[nodiscard]] int Combine(int dstLeft, int dstTop, int width, int height, const QImage& source, int srcLeft,
                              int srcTop, CombineOp op);
    [[nodiscard]] QRgb Pixel(int x, int y) const;  // 0 outside the picture
    void SetPixel(int x, int y, QRgb colour);

    // ---- colour ---------------------------------------------------------
    // bits 24: plain conversion to 24 bits. bits 8: optimised palette of at
    // most `colours` entries (1..256), entries 0..colours-1, remapped with the
    // dither code; with a user palette set, maps onto the entries of that
    // palette that were set among 0..colours-1 instead (the colour table is
    // then the user palette itself, so index i is user entry i). A picture
    // whose colours, rounded to the palette channel bits, number no more
    // than `colours` gets exactly those rounded colours as its palette (at 8
    // bits: its own colours, kept exactly), and a picture whose rounded
    // colours are all in the user palette is mapped to them; neither is
    // dithered. The user palette stays set for later reductions.
    [[nodiscard]] int ColorRes(int bits, int paletteFlags, DitherCode dither, int colours);
    [[nodiscard]] int ColorRes(int bits, int paletteFlags, int ditherCode, int colours);
    [[nodiscard]] QRgb BitmapPalette(int index) const;  // 0 when not 8-bit / out of range
    // Sets entry index (0..255) of the palette the next 8-bit reduction maps
    // onto; entries never set are unused by that reduction.
    void SetUserPalette(int index, QRgb colour);
    void ClearUserPalette();
    [[nodiscard]] bool HasUserPalette() const { return !userPalette_.empty(); }
    // Temporal stability of 8-bit reductions onto the user palette, for a
    // run of frames: source is the previous frame's 24-bit picture as it was
    // reduced (LastReducedSource) and reduced its 8-bit result on the same
    // palette. A pixel whose source is within kStableNoiseLevels of the
    // reference's in every channel keeps the reference's index while that
    // entry's squared error against the new source stays within the
    // dither's bounds (RemapToPalette): not far above the error of the entry
    // now nearest, so a kept pixel cannot drift away from its best colour,
    // and for some dithers not more than kStableErrorAllowance above its
    // error against the old one; only the
    // other pixels are dithered anew, and error diffusion passes on a kept
    // pixel's error like any other. Ignored without a user palette or when
    // the sizes differ. Stays set until cleared.
    void SetStableReference(const QImage& source, const QImage& reduced);
    void ClearStableReference();
    // The 24-bit picture the last 8-bit ColorRes reduced; null before any.
    [[nodiscard]] const QImage& LastReducedSource() const { return lastReducedSource_; }
    // Significant bits per channel of the colours an optimised or kept
    // palette may hold (1..8, 8 by default). Below 8 the optimised palette is
    // chosen among the values whose low 8 - bits bits are zero (at 5 bits: 0,
    // 8, ..., 248, what a 5-bit display shows): the refinement of the palette
    // works on that grid and keeps all the entries asked for, and the remap
    // dithers towards exactly those colours. Grayscale's ramp shows each
    // level as such a value. A user palette is always honoured as it is.
    void SetPaletteChannelBits(int bits);
    [[nodiscard]] int PaletteChannelBits() const { return paletteBits_; }
    // bits 8: an 8-bit grey picture with a 256-entry grey ramp (each entry
    // as the palette channel bits allow).
    [[nodiscard]] int Grayscale(int bits);

    // ---- effects in place -------------------------------------------------
    // Arguments outside their ranges are clamped. Point effects (Intensity,
    // Contrast, Invert, Posterize, Solarize) change only the palette of an
    // 8-bit picture; the others work at 24 bits and leave a 24-bit picture.
    // Each channel moves by amount/1000 of full scale (±1000: black/white).
    [[nodiscard]] int Intensity(int amount);
    // Distances from mid-grey scale by (1000 + amount)/1000 for amount <= 0
    // (-1000: flat grey) and by 1000/(1000 - amount) above (500 doubles them,
    // 1000 is a hard threshold at mid-grey).
    [[nodiscard]] int Contrast(int amount);
    // amount > 0: unsharp masking, adding up to 3 × the detail a 3 × 3 blur
    // removes; amount < 0: a mix towards a 5 × 5 blur, full at -1000.
    [[nodiscard]] int Sharpen(int amount);
    [[nodiscard]] int Invert();
    // Per-channel median of the size × size neighbourhood (1..31; 1 nothing).
    [[nodiscard]] int Median(int size);
    // Uniform noise of total width amount/1000 of full scale (1000: ±127).
    // channel 0 adds one value to all three channels (grain that keeps hue),
    // 1 red, 2 green, 3 blue only. Successive calls give different grain.
    [[nodiscard]] int AddNoise(int amount, int channel);
    // Grey relief lit from direction (0 north, clockwise in 45° steps to 7
    // north-west): mid-grey plus each pixel's brightness step towards the
    // light times depth/250 (depth 0..1000; 0 gives flat grey).
    [[nodiscard]] int Emboss(int direction, int depth);
    // Blocks of blockSize × blockSize from the top-left take their mean
    // colour; 0 and 1 change nothing.
    [[nodiscard]] int Mosaic(int blockSize);
    // levels (2..256) equal bins per channel, shown as evenly spaced values
    // from 0 to 255.
    [[nodiscard]] int Posterize(int levels);
    // Channel values above threshold (0..255) are inverted; 255 changes
    // nothing.
    [[nodiscard]] int Solarize(int threshold);

    // ---- packed device-independent bitmaps ------------------------------
    // 40-byte header, 256-entry colour table at 8 bits, rows bottom-up, each
    // row padded to 4 bytes. Empty with no picture.
    [[nodiscard]] QByteArray GetDIB() const;
    // Accepts 8-, 24- and 32-bit packed DIBs (top-down too); kEngineBadFormat
    // on anything it cannot read safely.
    [[nodiscard]] int SetDIB(const QByteArray& dib);

    // ---- files ----------------------------------------------------------
    // Loads pages [page, page+pages) of the file (page is 1-based, 0 means 1;
    // pages -1 or 0 all). bits 24 converts to 24 bits, 8 reduces to 8 bits,
    // 0 keeps the file's own depth. The pages always become the list (one
    // item per page, delays from the file, item 0 current), so a one-page
    // load also leaves BitmapList set. All pages together may hold at most
    // kMaxPicturePixels. 0 or an EngineResult; on failure the object is left
    // unchanged.
    [[nodiscard]] int Load(const QString& file, int bits, int page, int pages);
    // Reads the file's page count into InfoTotalPages() without decoding.
    [[nodiscard]] int GetFileInfo(const QString& file);
    [[nodiscard]] int InfoTotalPages() const { return infoTotalPages_; }
    // Called with percentages while loading; a load always reports 100 last.
    void SetProgressHandler(std::function<void(int percent)> handler);

private:
    QImage& current();
    void setSourceSize(const QImage& picture);
    // The 8-bit reduction of ColorRes of the 24-bit src into reduced, with
    // this object's palette settings; 0 or an EngineResult. Changes nothing.
    [[nodiscard]] int reduceTo8Bits(const QImage& src, int paletteFlags, DitherCode dither, int colours,
                                    QImage& reduced) const;

    QImage picture_;  // used when there is no list
    std::vector<QImage> list_;
    std::vector<int> delays_;
    bool hasList_ = false;
    int listIndex_ = 0;
    int srcWidth_ = 0;
    int srcHeight_ = 0;
    int infoTotalPages_ = 0;
    std::vector<QRgb> userPalette_;  // empty when none; else 256 entries
    std::vector<bool> userPaletteSet_;
    QImage stableSource_;
    QImage stableReduced_;
    QImage lastReducedSource_;
    std::function<void(int)> progress_;
    std::uint32_t noiseState_ = 0x2545F491u;  // AddNoise's generator
    int paletteBits_ = 8;
};

}  // namespace frameloom
