// Small hostile files cost no more than a bounded budget: each command runs
// as a child process and its peak resident memory, less that of the program
// doing nothing (--version), must stay within 1 GiB, or the file is refused
// with the size message before the memory is taken. Peaks mean nothing under
// the sanitizers' allocator, so there the outcomes are checked and the
// figures are not.

#include "child_process.h"
#include "hostile_inputs.h"
#include "reliability_support.h"
#include "support/jpeg_writer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include <unistd.h>

namespace frameloom {
namespace {

using reliability::ChildRun;
using reliability::RunChild;
using reliability::WriteBytes;

constexpr long kBudgetKilobytes = 1024L * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeaksMeanSomething = false;
#else
constexpr bool kPeaksMeanSomething = true;
#endif

QByteArray Be32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

class MemoryBudget : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const ChildRun idle = RunChild(QStringLiteral(FRAMELOOM_CLI), {"--version"});
        ASSERT_EQ(idle.status, 0);
        idleKilobytes_ = idle.peakKilobytes;
    }

    ChildRun Cli(const QStringList& arguments)
    {
        const ChildRun run = RunChild(QStringLiteral(FRAMELOOM_CLI), arguments, Limits());
        EXPECT_TRUE(run.exited) << run.Output().toStdString();
        if (kPeaksMeanSomething) {
            EXPECT_LE(run.peakKilobytes - idleKilobytes_, kBudgetKilobytes)
                << arguments.join(' ').toStdString() << " took " << run.peakKilobytes << " KB";
        }
        RecordProperty("peak_kilobytes_over_idle", int(run.peakKilobytes - idleKilobytes_));
        return run;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A child that runs away takes no more than this of the machine's memory
    // (the address space, which is more than it touches: threads' stacks and
    // allocator arenas); the sanitizers reserve terabytes, so not there.
    static reliability::ChildLimits Limits()
    {
        reliability::ChildLimits limits;
        if (kPeaksMeanSomething)
            limits.addressSpaceBytes = rlim_t(6) << 30;
        return limits;
    }

    static long idleKilobytes_;
    QTemporaryDir dir_;
};

long MemoryBudget::idleKilobytes_ = 0;

// 65535 records of 51 bytes, 3.3 MB: the pictures within the animation's
// size limit are read, the rest are not.
TEST_F(MemoryBudget, ManyTinyRecords)
{
    if (!kPeaksMeanSomething)
        GTEST_SKIP() << "18401 pictures decoded under the sanitizers take minutes; the bound itself is tested "
                        "in tests/panelfile";
    const QByteArray file = reliability::ManySmallRecordsPanelFile(65535);
    ASSERT_EQ(file.size(), 4 + 512 + 65535 * 51) << "records of 51 bytes";
    ASSERT_TRUE(WriteBytes(Path("many.qpa"), file));
    const ChildRun info = Cli({"info", Path("many.qpa")});
    EXPECT_EQ(info.status, 0);
    EXPECT_TRUE(info.Output().contains("run 1: large pictures (compressed records), 18401 of 65535 read"))
        << info.Output().left(400).toStdString();
    EXPECT_TRUE(info.Output().contains("picture 18402 and after lie beyond the 939008 bytes a large animation"));
}

// A sparse file of 3.1 GB whose record claims 0xB0000000 bytes.
TEST_F(MemoryBudget, SparseFileWithAHugeRecordLength)
{
    for (const char* name : {"sparse.qpa", "sparse.qpw"}) {
        const QString path = Path(QString::fromLatin1(name));
        const char* code = name[8] == 'a' ? "pa" : "pw";
        ASSERT_TRUE(WriteBytes(path, QByteArray(code, 2) + QByteArray("\0\1", 2) + QByteArray(512, '\0')
                                         + Be32(0xB0000000u) + "IDAT"));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0xB0000000LL + 600), 0);
        const ChildRun info = Cli({"info", path});
        if (code[1] == 'w') {
            EXPECT_EQ(info.status, 7);
            EXPECT_TRUE(info.Output().contains("is longer than any 256 x 64 picture needs"))
                << info.Output().toStdString();
        } else {
            EXPECT_EQ(info.status, 0) << "a run that stops early still reads";
            EXPECT_TRUE(info.Output().contains("0 of 1 read")) << info.Output().toStdString();
        }
    }
}

// A progressive JPEG of 16384 x 16384: its coefficients and its picture
// together would take 1.5 GiB. Refused from its header as too large.
TEST_F(MemoryBudget, HugeProgressiveJpeg)
{
    ASSERT_TRUE(fixtures::WriteJpeg(Path("small.jpg"), reliability::Pattern(32, 16, 1),
                                    {.script = fixtures::SimpleProgression(), .quality = 1}));
    QByteArray bytes = reliability::ReadBytes(Path("small.jpg"));
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian(std::uint16_t(16384), bytes.data() + sof + 5);
    qToBigEndian(std::uint16_t(16384), bytes.data() + sof + 7);
    ASSERT_TRUE(WriteBytes(Path("huge.jpg"), bytes));
    for (const QStringList& command : {QStringList{"make", "-o", Path("m.qpl"), Path("huge.jpg")},
                                       QStringList{"pack", Path("p.qpl"), Path("huge.jpg")}}) {
        const ChildRun run = Cli(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.Output().contains("16384 x 16384 pixels that need 1536 MiB to decode, more than the 768 MiB"))
            << run.Output().toStdString();
    }
}

// A run-length coded 8-bit BMP of 16384 x 16384 is 2.1 MB; Qt's reader would
// hold its 8-bit picture beside the 24-bit one, 1 GiB together.
TEST_F(MemoryBudget, HugeRunLengthBmp)
{
    QByteArray row;
    for (int left = 16384; left > 0; left -= 255)
        row.append(char(std::min(left, 255))).append('\1');
    row.append('\0').append('\0');
    QByteArray pixels;
    pixels.reserve(row.size() * 16384 + 2);
    for (int y = 0; y < 16384; ++y)
        pixels += row;
    pixels.append('\0').append('\1');
    QByteArray header(54 + 1024, '\0');
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian(std::uint32_t(header.size() + pixels.size()), header.data() + 2);
    qToLittleEndian(std::uint32_t(header.size()), header.data() + 10);
    qToLittleEndian(std::uint32_t(40), header.data() + 14);
    qToLittleEndian(std::int32_t(16384), header.data() + 18);
    qToLittleEndian(std::int32_t(16384), header.data() + 22);
    qToLittleEndian(std::uint16_t(1), header.data() + 26);
    qToLittleEndian(std::uint16_t(8), header.data() + 28);
    qToLittleEndian(std::uint32_t(1), header.data() + 30);
    ASSERT_TRUE(WriteBytes(Path("huge.bmp"), header + pixels));
    const ChildRun make = Cli({"make", "-o", Path("m.qpl"), Path("huge.bmp")});
    EXPECT_EQ(make.status, 1);
    EXPECT_TRUE(make.Output().contains("16384 x 16384 pixels that need 1024 MiB to decode"))
        << make.Output().toStdString();
}

// The largest picture accepted, 16384 x 16384 at 24 bits (768 MiB), is held
// once by make, not once for the test load and again for the source list.
TEST_F(MemoryBudget, LargestAcceptedStillIsHeldOnce)
{
    if (!kPeaksMeanSomething)
        GTEST_SKIP() << "a 768 MiB picture under the sanitizers proves nothing about the plain program";
    // A flat PNG: one row deflated again and again, as runs (fast).
    QByteArray row(1 + 3 * 16384, '\x40');
    row[0] = 0;
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    QByteArray idat;
    std::vector<char> out(1 << 16);
    for (int y = 0; y < 16384; ++y) {
        zs.next_in = reinterpret_cast<Bytef*>(row.data());
        zs.avail_in = uInt(row.size());
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            deflate(&zs, y == 16383 ? Z_FINISH : Z_NO_FLUSH);
            idat.append(out.data(), qsizetype(out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    const auto chunk = [](const char* type, const QByteArray& data) {
        const QByteArray typeAndData = QByteArray(type, 4) + data;
        return Be32(std::uint32_t(data.size())) + typeAndData
               + Be32(std::uint32_t(
                   crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()))));
    };
    const QByteArray ihdr = Be32(16384) + Be32(16384) + QByteArray("\x08\x02\x00\x00\x00", 5);
    ASSERT_TRUE(WriteBytes(Path("flat.png"), QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr)
                                                 + chunk("IDAT", idat) + chunk("IEND", {})));
    const ChildRun make = Cli({"make", "-o", Path("m.qpl"), Path("flat.png")});
    EXPECT_EQ(make.status, 0) << make.Output().toStdString();
}

// The newer roads (animation export, the thumbnailer, the GIF, APNG, WebP and
// MP4 readers) on small files that ask for a great deal: each is written or
// refused with a named reason, within the budget (or the tighter bound a
// row names). The time each took is printed, not asserted.
struct HostileCase {
    const char* name;
    const char* fixture;  // its file name
    std::function<QByteArray()> make;
    QStringList command;  // %1: the fixture, %2: an output beside it
    const char* output;   // the output's name
    int status;
    const char* said;  // what the output says
    long mostKilobytesOverIdle = kBudgetKilobytes;
    bool slowUnderSanitizers = false;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileInput : public MemoryBudget, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInput, IsWrittenOrRefusedWithinTheBudget)
{
    const HostileCase& c = GetParam();
    if (c.slowUnderSanitizers && !kPeaksMeanSomething)
        GTEST_SKIP() << "minutes under the sanitizers; the same road runs in the other rows";
    const QString input = Path(QLatin1String(c.fixture));
    ASSERT_TRUE(WriteBytes(input, c.make()));
    QStringList arguments = c.command;
    arguments.replaceInStrings(QStringLiteral("%1"), input);
    arguments.replaceInStrings(QStringLiteral("%2"), Path(QLatin1String(c.output)));
    const ChildRun run = Cli(arguments);
    EXPECT_EQ(run.status, c.status) << run.Output().toStdString();
    EXPECT_TRUE(run.Output().contains(QLatin1String(c.said))) << run.Output().toStdString();
    if (c.status == 0) {
        EXPECT_TRUE(QFileInfo(Path(QLatin1String(c.output))).size() > 0);
    } else {
        EXPECT_FALSE(QFileInfo::exists(Path(QLatin1String(c.output))));
    }
    const long over = run.peakKilobytes - idleKilobytes_;
    if (kPeaksMeanSomething) {
        EXPECT_LE(over, c.mostKilobytesOverIdle) << arguments.join(' ').toStdString();
    }
    RecordProperty("seconds", QString::number(run.seconds, 'f', 2).toStdString());
    std::printf("%s (%lld bytes): %s, exit %d, %.1f MB over idle, %.2f s\n", c.fixture,
                static_cast<long long>(QFileInfo(input).size()), qPrintable(c.command.first()), run.status,
                double(over) / 1024.0, run.seconds);
}

INSTANTIATE_TEST_SUITE_P(NewRoads, HostileInput,
                         ::testing::Values(
                             // Every frame was drawn before the first was encoded (about 4 MiB a
                             // frame at this size): 1.06 GiB here, past 4 GiB for a file at the
                             // kind's limit. Frames now go to the encoder one by one.
                             HostileCase{"ManyRecordsAsGif",
                                         "records.qpa",
                                         [] { return reliability::ManySmallRecordsPanelFile(1000); },
                                         {"export", "%1", "%2", "--scale", "8", "--dots"},
                                         "records.gif",
                                         0,
                                         "of 1000 frames, 2048 x 512"},
                             HostileCase{"ManyRecordsAsWebp",
                                         "records.qpa",
                                         [] { return reliability::ManySmallRecordsPanelFile(1000); },
                                         {"export", "%1", "%2", "--scale", "8", "--dots"},
                                         "records.webp",
                                         0,
                                         "of 1000 frames, 2048 x 512",
                                         kBudgetKilobytes,
                                         true},
                             HostileCase{"RecordsAtTheLimitAsGif",
                                         "full.qpa",
                                         [] { return reliability::ManySmallRecordsPanelFile(18401); },
                                         {"export", "%1", "%2", "--scale", "8", "--dots"},
                                         "full.gif",
                                         0,
                                         "of 18401 frames, 2048 x 512",
                                         kBudgetKilobytes,
                                         true},
                             // It decoded every picture to draw the first: 323 MB.
                             HostileCase{"ThumbnailOfRecordsAtTheLimit",
                                         "full.qpa",
                                         [] { return reliability::ManySmallRecordsPanelFile(18401); },
                                         {"thumbnail", "%1", "%2", "256"},
                                         "full.png",
                                         0,
                                         "",
                                         64 * 1024},
                             // libwebp's two canvases of 1 GiB each beside the picture: 2.8 GiB.
                             HostileCase{
                                 "WebpOfAHugeCanvas",
                                 "huge.webp",
                                 [] { return reliability::HugeCanvasWebp(16383, 3); },
                                 {"make", "-o", "%2", "--frames", "3", "%1"},
                                 "w.qpa",
                                 1,
                                 "frames of 16383 x 16383 pixels that need 2816 MiB to decode, more than the 896 MiB"},
                             // A canvas on every one of 8 frame threads: 6.8 GiB.
                             HostileCase{"ApngOfAHugeCanvas",
                                         "huge.apng",
                                         [] { return reliability::HugeCanvasApng(13000, 2000); },
                                         {"make", "-o", "%2", "%1"},
                                         "a.qpl",
                                         1,
                                         "frames of 13000 x 13000 pixels that need"},
                             // 129 s: every frame made the decoder copy its canvas, as the
                             // reader still held the frame before.
                             HostileCase{"GifOfAHugeScreen",
                                         "huge.gif",
                                         [] { return reliability::HugeScreenGif(12000, 5000); },
                                         {"make", "-o", "%2", "--frames", "60", "%1"},
                                         "g.qpa",
                                         1,
                                         "frames of 12000 x 12000 pixels that need"},
                             HostileCase{"GifOfManyFrames",
                                         "frames.gif",
                                         [] { return reliability::HugeScreenGif(4000, 5000); },
                                         {"make", "-o", "%2", "--frames", "60", "%1"},
                                         "g.qpa",
                                         0,
                                         "large animation of 60 frames written"},
                             // 8.1 GiB and 74-87 s.
                             HostileCase{"Mp4OfHugePngFrames",
                                         "huge.mp4",
                                         [] { return reliability::HugePngFramesMp4(16000, 1000000); },
                                         {"make", "-o", "%2", "--frames", "60", "%1"},
                                         "m.qpa",
                                         1,
                                         "frames of 16000 x 16000 pixels that need"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frameloom
