/*
 * Turns a picture list into one palette block plus a record per picture, and reads such bytes back
 * into images. On the way out, PrepareRun brings the pictures to 8-bit indices on the colours of
 * the first, and EncodeRun passes them one by one to EncodeRecord. On the way in, DecodeRun reads
 * the palette block first, since the images it builds need those colours. It is told count, size
 * and record kind by its caller, and these must match what was written.
 */
#include "panelfile/picture_run.h"

#include "panelfile/chunk_codec.h"
#include "panelfile/engine_pictures.h"
#include "panelfile/indexed_dib.h"

#include <array>
#include <cstring>

namespace frameloom {

namespace {

constexpr std::uint8_t kRawStartMarker[2] = {0xFF, 0xD8};
constexpr std::uint8_t kRawEndMarker[2] = {0xFF, 0xD9};
constexpr int kRawMarkerBytes = 2;
// Colours a picture reduced on its own may use (fewer than the run's 235).
constexpr int kLoneReductionColours = 227;

void SetReason(QString* reason, const QString& text)
{
    if (reason != nullptr)
        *reason = text;
}

// No root is taken, because only the order of distances matters. Example: (10, 0, 0) and (7, 4, 0)
// give 9 + 16 + 0 = 25; 0 means equal colours.
int SquaredDistance(ChannelColour a, ChannelColour b)
{
    const int dr = int(a.r) - int(b.r);
    const int dg = int(a.g) - int(b.g);
    const int db = int(a.b) - int(b.b);
    return dr * dr + dg * dg + db * db;
}

// For a picture whose palette is not the run's, the index in the run's
// palette to use for each of its own indices: the same index when it shows
// the same device colour, else the nearest colour. Empty when every index the
// picture uses already matches.
std::vector<std::uint8_t> TranslationOnto(const DibView& picture, const ChannelPalette& run)
{
    // Only indices that occur in the pixels count, so palettes that differ in unused entries alone
    // need no translation.
    std::array<bool, kDevicePaletteSize> used{};
    for (int y = 0; y < picture.rows.height; ++y) {
        const std::uint8_t* row = picture.rows.Row(y);
        for (int x = 0; x < picture.rows.width; ++x)
            used[row[x]] = true;
    }
    bool matches = true;
    for (int i = 0; i < kDevicePaletteSize && matches; ++i)
        matches = !used[i] || EncodeDeviceColor(picture.colours[i]) == EncodeDeviceColor(run[i]);
    if (matches)
        return {};

    // Entries of unused indices stay 0; no pixel of this picture looks them up.
    std::vector<std::uint8_t> translation(kDevicePaletteSize);
    for (int i = 0; i < kDevicePaletteSize; ++i) {
        if (!used[i])
            continue;
        if (EncodeDeviceColor(picture.colours[i]) == EncodeDeviceColor(run[i])) {
            translation[i] = std::uint8_t(i);
            continue;
        }
        // Only a strictly smaller distance replaces the best, so the lowest index wins a tie, and
        // an exact match (distance 0) ends the search.
        int best = 0;
        int bestDistance = SquaredDistance(picture.colours[i], run[0]);
        for (int j = 1; j < kDevicePaletteSize && bestDistance > 0; ++j) {
            const int distance = SquaredDistance(picture.colours[i], run[j]);
            if (distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
        }
        translation[i] = std::uint8_t(best);
    }
    return translation;
}

// Rows go out one at a time because the source rows may lie further apart than width. A 64 × 64
// picture becomes 2 + 4096 + 2 = 4100 bytes.
void AppendRaw(QByteArray& out, const IndexedRows& rows)
{
    out.append(reinterpret_cast<const char*>(kRawStartMarker), kRawMarkerBytes);
    for (int y = 0; y < rows.height; ++y)
        out.append(reinterpret_cast<const char*>(rows.Row(y)), rows.width);
    out.append(reinterpret_cast<const char*>(kRawEndMarker), kRawMarkerBytes);
}

}  // namespace

// Goes in list order, since picture 0 fixes the palette the later ones are compared with. A list
// without pictures succeeds and leaves run.pictures empty. After a failure run still holds the
// pictures done so far, so go by the return value.
bool PrepareRun(ImagingEngine& list, int width, int height, RunIndices& run, QString* reason)
{
    run = RunIndices{};
    run.width = width;
    run.height = height;
    ChannelPalette runColours{};  // as the palette block will describe them
    const bool hasList = list.HasBitmapList();
    const int count = PictureCountOf(list);
    for (int i = 0; i < count; ++i) {
        if (hasList)
            list.SetBitmapListIndex(i);
        // Only a failed unification leaves pictures above 8 bits.
        if (list.BitmapBits() != 8
            && list.ColorRes(8, kPaletteOptimizedAlt, DitherCode::None, kLoneReductionColours) != kEngineOk) {
            SetReason(reason, QStringLiteral("picture %1 cannot be reduced to 8 bits").arg(i + 1));
            return false;
        }
        const QByteArray dib = list.GetDIB();
        std::optional<DibView> view = ReadIndexedDib(dib);
        if (!view) {
            SetReason(reason, QStringLiteral("picture %1 gives no 8-bit bitmap").arg(i + 1));
            return false;
        }
        if (view->rows.width != width || view->rows.height != height) {
            SetReason(reason, QStringLiteral("picture %1 is %2 x %3, this kind needs %4 x %5")
                                  .arg(i + 1)
                                  .arg(view->rows.width)
                                  .arg(view->rows.height)
                                  .arg(width)
                                  .arg(height));
            return false;
        }

        std::vector<std::uint8_t> translation;
        if (i == 0) {
            run.palette = EncodePaletteBlock(view->colours);
            // Taken back from the encoded block, not from the view, so later pictures are matched
            // against the colours a reader of the file will get.
            runColours = DecodePaletteBlock(run.palette.data());
        } else {
            // One palette block describes the whole run, so a picture that
            // does not share it is mapped onto it rather than shown wrongly.
            translation = TranslationOnto(*view, runColours);
        }
        // Packed without row padding: with width 64, row 2 starts at byte 128. Picture 0 always
        // has an empty translation and is copied straight.
        std::vector<std::uint8_t> indices(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from = view->rows.Row(y);
            std::uint8_t* to = indices.data() + std::size_t(y) * std::size_t(width);
            if (translation.empty())
                std::memcpy(to, from, std::size_t(width));
            else
                for (int x = 0; x < width; ++x)
                    to[x] = translation[from[x]];
        }
        run.pictures.push_back(std::move(indices));
    }
    // On success the first picture is selected again; the failure returns above leave the
    // selection at the picture that failed.
    if (hasList && count > 0)
        list.SetBitmapListIndex(0);
    return true;
}

bool EncodeRecord(const IndexedRows& picture, PictureRecordKind record, DeflateEffort effort, QByteArray& output)
{
    if (record == PictureRecordKind::Raw) {
        AppendRaw(output, picture);
        return true;
    }
    return EncodeChunkPicture(picture, output, effort);
}

bool EncodeRun(ImagingEngine& list, QByteArray& output, PictureRecordKind record, int width, int height,
               QString* reason, DeflateEffort effort)
{
    RunIndices indices;
    if (!PrepareRun(list, width, height, indices, reason))
        return false;
    // Collected apart from output, so a picture failing halfway leaves no partial run behind. An
    // empty list adds no bytes, not even a palette block, which agrees with DecodeRun reading
    // nothing for a count of 0.
    QByteArray run;
    if (!indices.pictures.empty())
        run.append(reinterpret_cast<const char*>(indices.palette.data()), kPaletteBlockBytes);
    for (std::size_t i = 0; i < indices.pictures.size(); ++i) {
        if (!EncodeRecord(indices.Rows(i), record, effort, run)) {
            SetReason(reason, QStringLiteral("picture %1 cannot be compressed").arg(i + 1));
            return false;
        }
    }
    output.append(run);
    return true;
}

// Pictures and record sizes are appended to run, and its error text is not cleared here, so pass a
// fresh run. Every early failure leaves complete false.
bool DecodeRun(ByteReader& input, PanelRun& run, int width, int height, int count, PictureRecordKind record,
               const std::function<bool()>& beforePicture)
{
    run.record = record;
    run.expected = count;
    run.complete = false;
    run.endOfInput = false;
    if (count <= 0) {
        run.complete = true;
        return true;
    }
    std::uint8_t block[kPaletteBlockBytes];
    if (!input.Read(kPaletteBlockBytes, block)) {
        run.endOfInput = true;
        run.error = QStringLiteral("file ends inside the palette block");
        return false;
    }
    run.colours = DecodePaletteBlock(block);
    run.paletteRead = true;

    QList<QRgb> table(kDevicePaletteSize);
    for (int i = 0; i < kDevicePaletteSize; ++i)
        table[i] = ToEngineColour(run.colours[i]);

    for (int i = 0; i < count; ++i) {
        if (beforePicture && !beforePicture()) {
            run.error = QStringLiteral("stopped before picture %1").arg(i + 1);
            return false;
        }
        const qint64 start = input.Position();
        if (record == PictureRecordKind::Raw) {
            // Computed in 64 bits. For 256 × 64 the record needs 16384 + 4 = 16388 bytes, and the
            // one check below covers the skips and row reads that follow.
            const qint64 pixelBytes = qint64(width) * height;
            // The markers are not compared; a record cut short fails the run
            // instead of filling its picture from beyond the end of the file.
            if (input.Remaining() < pixelBytes + 2 * kRawMarkerBytes) {
                run.endOfInput = true;
                run.error = QStringLiteral("picture %1: file ends inside the picture record").arg(i + 1);
                return false;
            }
            QImage picture(width, height, QImage::Format_Indexed8);
            if (picture.isNull()) {
                run.error = QStringLiteral("picture %1: out of memory").arg(i + 1);
                return false;
            }
            picture.setColorTable(table);
            input.Skip(kRawMarkerBytes);
            // Row by row through scanLine, because QImage pads its rows to a multiple of four
            // bytes.
            for (int y = 0; y < height; ++y)
                input.Read(width, picture.scanLine(y));
            input.Skip(kRawMarkerBytes);
            run.pictures.push_back(std::move(picture));
        } else {
            QString why;
            std::optional<QImage> picture =
                DecodeChunkIndices(input, width, height, run.colours, &why, &run.endOfInput);
            if (!picture) {
                run.error = QStringLiteral("picture %1: %2").arg(i + 1).arg(why);
                return false;
            }
            run.pictures.push_back(std::move(*picture));
        }
        // Measured from the input position, so a raw record's size includes its markers. Pushed
        // only once its picture is stored, which keeps the two lists in step.
        run.recordBytes.push_back(input.Position() - start);
    }
    run.complete = true;
    return true;
}

}  // namespace frameloom
