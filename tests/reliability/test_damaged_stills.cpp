// Stills that are cut short or damaged are refused by the import's test load
// and by pack, with the reason in words: the project's own decoder finds the
// damage, and no laxer loader gets a second try at the file. The engine's
// loader keeps its turn only where the file's decoder is not the right one.

#include "child_process.h"
#include "reliability_support.h"

#include "source/bmp_decoder.h"
#include "source/import_rules.h"
#include "source/jpeg_decoder.h"
#include "source/picture_loader.h"
#include "source/png_decoder.h"
#include "support/jpeg_writer.h"
#include "support/source_fixtures.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>

namespace frameloom {
namespace {

using reliability::ReadBytes;
using reliability::WriteBytes;

// A photo-like picture: smooth shading and detail, so every part of the file
// carries pixels.
QImage Photo(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, ((x * y) / 7 + x * 3) & 0xFF));
    return picture;
}

// An 8-bit run-length coded BMP of picture's red channel as grey levels:
// runs of up to 8 pixels, an end-of-line code per row, an end-of-picture code.
bool WriteRle8Bmp(const QString& path, const QImage& picture)
{
    QByteArray pixels;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); x += 8) {
            const int run = std::min(8, picture.width() - x);
            pixels.append(char(run)).append(char(qRed(picture.pixel(x, y))));
        }
        pixels.append('\0').append('\0');
    }
    pixels.append('\0').append('\1');
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char(i)).append(char(i)).append(char(i)).append('\0');
    QByteArray header(54, '\0');
    const auto put32 = [&](int at, std::uint32_t v) { qToLittleEndian(v, header.data() + at); };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, std::uint32_t(54 + palette.size() + pixels.size()));
    put32(10, std::uint32_t(54 + palette.size()));
    put32(14, 40);
    put32(18, std::uint32_t(picture.width()));
    put32(22, std::uint32_t(picture.height()));
    qToLittleEndian(std::uint16_t(1), header.data() + 26);
    qToLittleEndian(std::uint16_t(8), header.data() + 28);
    put32(30, 1);  // BI_RLE8
    put32(34, std::uint32_t(pixels.size()));
    put32(46, 256);
    return WriteBytes(path, header + palette + pixels);
}

DecodeStatus Decode(const QString& path, QString* reason)
{
    QImage out;
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("jpg"))
        return DecodeJpeg(path, &out, reason);
    if (suffix == QLatin1String("png"))
        return DecodePng(path, &out, reason);
    return DecodeBmp(path, &out, reason);
}

struct CutCase {
    const char* name;
    const char* suffix;
    bool progressive;    // JPEG: progressive; BMP: run-length coded
    const char* reason;  // what the words of the refusal start with
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class CutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutShort, IsRefusedEverywhereWithItsReason)
{
    const CutCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.") + QString::fromLatin1(c.suffix));
    const QImage photo = Photo(160, 120);
    if (QByteArray(c.suffix) == "jpg")
        ASSERT_TRUE(fixtures::WriteJpeg(
            path, photo, {.script = c.progressive ? fixtures::SimpleProgression() : std::vector<jpeg_scan_info>{}}));
    else if (c.progressive)
        ASSERT_TRUE(WriteRle8Bmp(path, photo));
    else
        ASSERT_TRUE(photo.save(path, c.suffix));
    {
        ImagingEngine whole;
        ASSERT_EQ(TestLoadSource(whole, path, SystemImportClock()), kImportOk) << "the whole file loads";
    }
    const QByteArray whole = ReadBytes(path);
    ASSERT_TRUE(WriteBytes(path, whole.left(whole.size() * 6 / 10)));

    QString reason;
    EXPECT_EQ(Decode(path, &reason), DecodeStatus::Damaged);
    EXPECT_TRUE(reason.startsWith(QLatin1String(c.reason))) << reason.toStdString();

    ImagingEngine work;
    QString importReason;
    EXPECT_EQ(TestLoadSource(work, path, SystemImportClock(), &importReason), kImportUnreadable);
    EXPECT_FALSE(work.HasBitmap()) << "no half grey or black picture";
    EXPECT_EQ(importReason, reason);

    const reliability::ChildRun pack =
        reliability::RunChild(QStringLiteral(FRAMELOOM_CLI), {"pack", dir.filePath("out.qpl"), path});
    EXPECT_EQ(pack.status, 1);
    EXPECT_TRUE(pack.Output().contains(path + ": cannot read the picture: " + reason)) << pack.Output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.qpl")));
}

INSTANTIATE_TEST_SUITE_P(
    EveryStill, CutShort,
    ::testing::Values(CutCase{"BaselineJpeg", "jpg", false, "damaged JPEG data: Premature end of JPEG file"},
                      CutCase{"ProgressiveJpeg", "jpg", true, "damaged JPEG data: "},
                      CutCase{"Png", "png", false, "damaged PNG data"},
                      CutCase{"Bmp", "bmp", false, "the BMP file ends before its last pixel row"},
                      CutCase{"RunLengthBmp", "bmp", true, "the BMP file ends before the end of its run-length codes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A still under another name is read by the decoder its bytes call for, as
// strictly: whole it loads, cut short it is refused. The engine's loader
// keeps its turn only for formats none of the decoders reads.
TEST(DamagedStills, StillUnderAnotherNameIsReadByItsOwnDecoder)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("really-a-png.jpg");
    ASSERT_TRUE(Photo(64, 32).save(png, "PNG"));
    ImagingEngine work;
    EXPECT_EQ(TestLoadSource(work, png, SystemImportClock()), kImportOk);
    EXPECT_EQ(work.Bitmap().size(), QSize(64, 32));

    const QString bmp = dir.filePath("really-a-bmp");
    ASSERT_TRUE(Photo(64, 32).save(bmp, "BMP"));
    const QByteArray whole = ReadBytes(bmp);
    ASSERT_TRUE(WriteBytes(bmp, whole.left(whole.size() / 2)));
    QString reason;
    EXPECT_EQ(TestLoadSource(work, bmp, SystemImportClock(), &reason), kImportUnreadable);
    EXPECT_EQ(reason, QStringLiteral("the BMP file ends before its last pixel row"));

    const QString gif = dir.filePath("really-a-gif.png");
    ASSERT_TRUE(Photo(64, 32).save(gif, "GIF") || Photo(64, 32).save(gif, "PPM"));
    EXPECT_EQ(TestLoadSource(work, gif, SystemImportClock()), kImportOk) << "the engine reads other formats";
}

// libjpeg's progress monitor stops a file of more scans than any encoder
// writes before it has cost a pass over the picture for each of them.
TEST(DamagedStills, JpegOfTooManyScansIsRefusedAsDamaged)
{
    QTemporaryDir dir;
    const QString many = dir.filePath("many-scans.jpg");
    const std::vector<jpeg_scan_info> colourScript = fixtures::OneCoefficientPerScan(3);
    ASSERT_GT(int(colourScript.size()), kMaxJpegScans);
    ASSERT_TRUE(fixtures::WriteJpeg(many, Photo(256, 256), {.script = colourScript}));
    QString reason;
    EXPECT_EQ(Decode(many, &reason), DecodeStatus::Damaged);
    EXPECT_EQ(reason, QStringLiteral("damaged JPEG data: more than %1 scans").arg(kMaxJpegScans));
    ImagingEngine work;
    EXPECT_EQ(TestLoadSource(work, many, SystemImportClock()), kImportUnreadable) << "and not retried";

    // 64 scans (a grey picture, each coefficient alone) are within the limit.
    const QString fine = dir.filePath("grey-scans.jpg");
    const std::vector<jpeg_scan_info> greyScript = fixtures::OneCoefficientPerScan(1);
    ASSERT_LE(int(greyScript.size()), kMaxJpegScans);
    ASSERT_TRUE(fixtures::WriteJpeg(fine, Photo(256, 256), {.script = greyScript, .grey = true}));
    EXPECT_EQ(Decode(fine, &reason), DecodeStatus::Ok) << reason.toStdString();
}

// The header alone decides: a file whose decode would need more than the
// budget is refused as too large before anything is allocated; the same size
// that fits the budget goes on to decode (and, the data being a small
// picture's, is then found damaged).
struct BudgetCase {
    const char* name;
    const char* suffix;
    bool progressive;
    int bits;  // BMP only
    int width;
    int height;
    DecodeStatus expected;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray PatchedHeader(const BudgetCase& c, const QString& dir)
{
    const QString small = dir + QStringLiteral("/small.") + QString::fromLatin1(c.suffix);
    if (QByteArray(c.suffix) == "jpg") {
        if (!fixtures::WriteJpeg(
                small, Photo(32, 16),
                {.script = c.progressive ? fixtures::SimpleProgression() : std::vector<jpeg_scan_info>{}}))
            return {};
        QByteArray bytes = ReadBytes(small);
        const qsizetype sof = bytes.indexOf(QByteArray(c.progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
        if (sof < 0)
            return {};
        qToBigEndian(std::uint16_t(c.height), bytes.data() + sof + 5);
        qToBigEndian(std::uint16_t(c.width), bytes.data() + sof + 7);
        return bytes;
    }
    QImage picture = Photo(16, 8);
    if (c.bits == 8)
        picture = picture.convertToFormat(QImage::Format_Indexed8);
    if (!picture.save(small, "BMP"))
        return {};
    QByteArray bytes = ReadBytes(small);
    qToLittleEndian(std::int32_t(c.width), bytes.data() + 18);
    qToLittleEndian(std::int32_t(c.height), bytes.data() + 22);
    return bytes;
}

class DecodeBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(DecodeBudget, HeaderDecidesBeforeAllocating)
{
    const BudgetCase& c = GetParam();
    QTemporaryDir dir;
    const QByteArray bytes = PatchedHeader(c, dir.path());
    ASSERT_FALSE(bytes.isEmpty());
    const QString path = dir.filePath(QStringLiteral("patched.") + QString::fromLatin1(c.suffix));
    ASSERT_TRUE(WriteBytes(path, bytes));
    QString reason;
    EXPECT_EQ(Decode(path, &reason), c.expected) << reason.toStdString();
    if (c.expected == DecodeStatus::TooLarge) {
        EXPECT_TRUE(reason.contains(QStringLiteral("%1 x %2 pixels that need").arg(c.width).arg(c.height)))
            << reason.toStdString();
        ImagingEngine work;
        QString importReason;
        EXPECT_EQ(TestLoadSource(work, path, SystemImportClock(), &importReason), kImportTooLarge);
        EXPECT_EQ(importReason, reason);
    }
}

// 12000 x 12000 at 24 bits is 412 MiB: within the 768 MiB budget alone, over
// it with a progressive file's coefficients (1.5 per pixel at 4:2:0, 2 bytes
// each: 824 MiB in all); 4000 x 4000 fits either way. A BMP of 8 bits or
// fewer needs Qt's 8-bit picture beside the 24-bit one: 16384 x 16384 needs
// 1 GiB; at 32 bits it converts in place, so 16384 x 8192 (512 MiB) fits.
INSTANTIATE_TEST_SUITE_P(
    EveryDecoder, DecodeBudget,
    ::testing::Values(BudgetCase{"BaselineJpeg", "jpg", false, 0, 12000, 12000, DecodeStatus::Damaged},
                      BudgetCase{"ProgressiveJpeg", "jpg", true, 0, 12000, 12000, DecodeStatus::TooLarge},
                      BudgetCase{"ProgressiveJpegThatFits", "jpg", true, 0, 4000, 4000, DecodeStatus::Damaged},
                      BudgetCase{"IndexedBmp", "bmp", false, 8, 16384, 16384, DecodeStatus::TooLarge},
                      BudgetCase{"IndexedBmpThatFits", "bmp", false, 8, 12000, 12000, DecodeStatus::Damaged},
                      BudgetCase{"TrueColourBmpThatFits", "bmp", false, 32, 16384, 8192, DecodeStatus::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission denied is said as such, not as a bad format; also under root.
TEST(DamagedStills, UnreadableFileIsPermissionDenied)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
    const QString path = dir.filePath("locked.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(path, Photo(32, 16)));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const int status = test::RunUnprivileged([&] {
        ImagingEngine work;
        QString reason;
        if (TestLoadSource(work, path, SystemImportClock(), &reason) != kImportUnreadable)
            return 1;
        return reason == QLatin1String("Permission denied") ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace frameloom
