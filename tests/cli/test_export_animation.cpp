// frameloom-cli export FILE OUT.gif|.apng|.webp|.mp4: the pictures as one
// animation in the colours the unit shows, read back by FFmpeg's programs
// (WebP by Qt's reader: FFmpeg 5.1 does not decode animated WebP).

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace frameloom::test {
namespace {

constexpr QRgb kGap = qRgb(20, 20, 20);  // the drawing's gap colour

// Gives the program's standard output, or nothing when it cannot start, runs over a minute or
// exits with an error. The callers then see no frames or times, and their count checks fail.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Every frame of file decoded by ffmpeg, as RGB888 pictures of size.
std::vector<QImage> FfmpegFrames(const QString& file, QSize size)
{
    const QByteArray raw =
        RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    std::vector<QImage> frames;
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 3;
    for (qsizetype at = 0; bytes > 0 && at + bytes <= raw.size(); at += bytes) {
        QImage frame(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(frame.scanLine(y), raw.constData() + at + qsizetype(y) * size.width() * 3,
                        std::size_t(size.width()) * 3);
        frames.push_back(frame);
    }
    return frames;
}

// The presentation times of file's frames in milliseconds, by ffprobe.
std::vector<int> FrameTimes(const QString& file)
{
    const QByteArray csv = RunTool(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                               "frame=pts_time", "-of", "csv=p=0", file});
    std::vector<int> times;
    for (const QByteArray& line : csv.split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(int(line.trimmed().toDouble() * 1000 + 0.5));
    return times;
}

// Frames Qt's GIF reader finds in file.
int ReadGifFrames(const QString& file)
{
    QImageReader reader(file, "gif");
    int frames = 0;
    while (!reader.read().isNull())
        ++frames;
    return frames;
}

class ExportAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Three pictures of few colours, some with low bits the unit drops.
        const QRgb colours[3][4] = {
            {qRgb(255, 0, 0), qRgb(7, 250, 33), qRgb(0, 0, 0), qRgb(200, 100, 50)},
            {qRgb(255, 255, 255), qRgb(13, 14, 15), qRgb(90, 0, 180), qRgb(200, 100, 50)},
            {qRgb(0, 128, 255), qRgb(255, 255, 0), qRgb(64, 64, 64), qRgb(1, 2, 3)},
        };
        QStringList pictures;
        for (int i = 0; i < 3; ++i) {
            QImage picture(256, 64, QImage::Format_RGB888);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 256; ++x)
                    picture.setPixel(x, y, colours[i][(x / 16 + y / 8) % 4]);
            pictures << Path(QString("p%1.png").arg(i));
            ASSERT_TRUE(picture.save(pictures.back()));
        }
        ASSERT_EQ(RunCli(QStringList{"pack", Path("a.qpa")} + pictures).status, 0);
        ImagingEngine large, small;
        ASSERT_EQ(ReadPanelFile(Path("a.qpa"), large, small), PanelFileStatus::Ok);
        for (int i = 0; i < large.BitmapListCount(); ++i)
            decoded_.push_back(large.BitmapListItem(i).convertToFormat(QImage::Format_RGB888));
        ASSERT_EQ(decoded_.size(), 3u);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // What the unit shows, drawn by hand from the reader's decoded pictures:
    // each pixel a scale x scale square, the last gap columns and rows of it gap.
    QImage Expected(int i, int scale, int gap) const
    {
        const QImage& p = decoded_[std::size_t(i)];
        QImage drawn(p.size() * scale, QImage::Format_RGB888);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                // With scale 6 and gap 2, columns and rows 4 and 5 of each square are gap; with
                // gap 0 the remainder never reaches scale, so nothing is. Drawn pixel (8, 1) has
                // remainders 2 and 1 and shows picture pixel (1, 0).
                const bool inGap = x % scale >= scale - gap || y % scale >= scale - gap;
                drawn.setPixel(x, y, inGap ? kGap : p.pixel(x / scale, y / scale));
            }
        return drawn;
    }

    QTemporaryDir dir_;
    std::vector<QImage> decoded_;
};

TEST_F(ExportAnimation, LosslessFormatsHoldExactlyTheUnitsColoursAtTheAskedTiming)
{
    struct Case {
        const char* out;
        QStringList options;
        int scale, gap, ms;
    };
    // The expected numbers also fix the defaults: 100 ms a frame without --rate, scale 1 without
    // --scale, but scale 3 when --dots stands alone. The gap is 1 at scales 3 and 4 and 2 at scale
    // 6.
    const Case cases[] = {
        {"a.gif", {}, 1, 0, 100},
        {"dots.gif", {"--dots"}, 3, 1, 100},
        {"big.gif", {"--scale", "6", "--dots", "--rate", "250"}, 6, 2, 250},
        {"a.apng", {"--scale", "2", "--rate", "40"}, 2, 0, 40},
        {"dots.apng", {"--dots", "--scale", "4"}, 4, 1, 100},
    };
    for (const Case& c : cases) {
        const QString out = Path(QLatin1String(c.out));
        const CliResult run = RunCli(QStringList{"export", Path("a.qpa"), out} + c.options);
        ASSERT_EQ(run.status, 0) << c.out << ": " << run.err.constData();
        const QSize size(256 * c.scale, 64 * c.scale);
        const std::vector<QImage> frames = FfmpegFrames(out, size);
        ASSERT_EQ(frames.size(), 3u) << c.out;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frames[std::size_t(i)], Expected(i, c.scale, c.gap)) << c.out << " frame " << i;
        // Frame i starts at i times the rate, so --rate 250 gives 0, 250 and 500.
        EXPECT_EQ(FrameTimes(out), (std::vector<int>{0, c.ms, 2 * c.ms})) << c.out;
    }
}

TEST_F(ExportAnimation, TheGifsColoursAreTheDeviceColoursOfThePaletteEntries)
{
    ASSERT_EQ(RunCli({"export", Path("a.qpa"), Path("dots.gif"), "--dots"}).status, 0);
    // The device colours of the file's palette, decoded from its palette block.
    const PanelFileContents contents = ReadPanelContents(Path("a.qpa"));
    ASSERT_EQ(contents.result, PanelFileStatus::Ok);
    std::set<QRgb> palette;
    for (const ChannelColour& c : contents.runs.front().colours)
        palette.insert(qRgb(c.r, c.g, c.b));
    std::set<QRgb> seen;
    for (const QImage& frame : FfmpegFrames(Path("dots.gif"), QSize(768, 192)))
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                seen.insert(frame.pixel(x, y));
    EXPECT_TRUE(seen.erase(kGap));
    for (QRgb c : seen)
        EXPECT_TRUE(palette.count(c)) << std::hex << c;
    // And every colour the pictures show is there.
    std::set<QRgb> shown;
    for (const QImage& p : decoded_)
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                shown.insert(p.pixel(x, y));
    EXPECT_EQ(seen, shown);
}

TEST_F(ExportAnimation, WebpIsLosslessAndMp4IsH264AtTheAskedRate)
{
    ASSERT_EQ(RunCli({"export", Path("a.qpa"), Path("a.webp"), "--dots", "--rate", "80"}).status, 0);
    QImageReader reader(Path("a.webp"));
    ASSERT_TRUE(reader.supportsAnimation());
    std::vector<int> delays;
    // Each read moves on to the next frame, so the delay asked for after it belongs to the frame
    // just read.
    for (int i = 0; i < 3; ++i) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << "frame " << i;
        EXPECT_EQ(frame.convertToFormat(QImage::Format_RGB888), Expected(i, 3, 1)) << "frame " << i;
        delays.push_back(reader.nextImageDelay());
    }
    // A fourth read must fail, which shows that the file holds exactly three frames.
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_EQ(delays, (std::vector<int>{80, 80, 80}));

    ASSERT_EQ(RunCli({"export", Path("a.qpa"), Path("a.mp4"), "--scale", "2", "--rate", "200"}).status, 0);
    // ffprobe prints the fields in its own order. 512 x 128 is the picture at scale 2.
    EXPECT_EQ(RunTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                  "stream=codec_name,width,height,pix_fmt", "-of", "csv=p=0", Path("a.mp4")})
                  .trimmed(),
              QByteArray("h264,512,128,yuv420p"));
    EXPECT_EQ(FrameTimes(Path("a.mp4")), (std::vector<int>{0, 200, 400}));
    const std::vector<QImage> frames = FfmpegFrames(Path("a.mp4"), QSize(512, 128));
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Lossy: near the unit's colours on average.
        const QImage expected = Expected(i, 2, 0);
        long long error = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 512; ++x) {
                const QRgb a = frames[std::size_t(i)].pixel(x, y), b = expected.pixel(x, y);
                error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        // The mean difference per channel over 196608 samples. yuv420p stores colour at half the
        // resolution both ways, so block edges cannot come back exactly and a small average is
        // asked for instead of equality.
        EXPECT_LT(double(error) / (512 * 128 * 3), 6.0) << "frame " << i;
    }
}

TEST_F(ExportAnimation, BadInputWritesNothingAndKeepsTheFileThere)
{
    // Writes a file of known contents and returns its path, so that it can stand right inside an
    // argument list.
    auto keep = [&](const QString& name) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
        return Path(name);
    };
    // False as well when the file is gone, so a deleted target counts as a failure like an
    // overwritten one.
    auto kept = [&](const QString& name) {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) && f.readAll() == "keep";
    };
    QFile whole(Path("a.qpa"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(Path("cut.qpa"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Only the first 300 bytes go into the copy, so the file breaks off early. It must be closed
    // before the run, as the bytes may still sit in this process's buffer.
    cut.write(whole.read(300));
    cut.close();
    struct Case {
        QStringList arguments;
        int status;
    };
    // Status 7 is for a panel file that cannot be read, 2 for a wrong option. All the keep calls
    // run while this array is built, before the first command, and o.gif is not rewritten between
    // cases. A folder as target means separate pictures, where --dots is refused.
    const Case cases[] = {
        {{"export", Path("cut.qpa"), keep("o.gif")}, 7},
        {{"export", QStringLiteral(FRAMELOOM_TEST_DATA "/bad/panelfile-uppercase-code.qpa"), keep("o.gif")}, 7},
        {{"export", Path("a.qpa"), keep("o.gif"), "--rate", "0"}, 2},
        {{"export", Path("a.qpa"), keep("o.gif"), "--scale", "9"}, 2},
        {{"export", Path("a.qpa"), keep("o.gif"), "--small"}, 2},
        {{"export", Path("a.qpa"), Path("folder"), "--dots"}, 2},
    };
    for (const Case& c : cases) {
        const CliResult run = RunCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString() << ": " << run.err.constData();
        EXPECT_TRUE(kept("o.gif")) << c.arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("folder")));
}

TEST_F(ExportAnimation, AFullDiskLeavesTheOldFileAndSaysWhy)
{
    ASSERT_EQ(RunCli({"export", Path("a.qpa"), Path("old.gif")}).status, 0);
    QFile old(Path("old.gif"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // Files may grow to 40 blocks: the header fits, the frames at 8x do not.
    QProcess p;
    // SIGXFSZ at its default: the program ignores it itself.
    p.start("/bin/sh", {"-c", "trap - XFSZ; ulimit -f 40; exec \"$0\" \"$@\"", FRAMELOOM_CLI, "export", Path("a.qpa"),
                        Path("old.gif"), "--scale", "8", "--dots"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(Path("old.gif"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QRegularExpression("File too large|No space"))) << err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Hidden | QDir::Files).filter(".old.gif").size(), 0);
}

// The animation is written as every writer writes: through the one safe
// replacement of src/fileio, whatever the target is.
TEST_F(ExportAnimation, TheTargetIsReplacedAsEveryWriterReplacesIt)
{
    const auto statusOf = [&](const QString& out) {
        const CliResult run = RunCli({"export", Path("a.qpa"), out});
        return run.status == 0 ? std::string() : run.err.toStdString();
    };
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    // A legal name of 250 bytes: its temporary name is short.
    const QString longName = Path(QString(246, QLatin1Char('n')) + QStringLiteral(".gif"));
    EXPECT_EQ(statusOf(longName), "");
    EXPECT_EQ(ReadGifFrames(longName), 3);

    // A private GIF stays private; a link stays a link to the replaced file.
    ASSERT_EQ(statusOf(Path("private.gif")), "");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("private.gif")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("private.gif"), Path("link.gif")));
    for (const QString& out : {Path("private.gif"), Path("link.gif")}) {
        EXPECT_EQ(statusOf(out), "") << out.toStdString();
        EXPECT_EQ(modeOf(Path("private.gif")), 0600u) << out.toStdString();
    }
    EXPECT_TRUE(QFileInfo(Path("link.gif")).isSymLink());

    // What a killed export left (its temporary file, no longer locked) goes
    // with the next export of the same file.
    QFile stale(Path(".private.gif.partial"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("GIF89a half");
    stale.close();
    EXPECT_EQ(statusOf(Path("private.gif")), "");
    EXPECT_FALSE(stale.exists());

    // A FIFO is never replaced (and never waited on).
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.gif")).constData(), 0600), 0);
    EXPECT_NE(statusOf(Path("fifo.gif")).find("not a regular file"), std::string::npos);
    EXPECT_TRUE(QFileInfo(Path("fifo.gif")).exists() && !QFileInfo(Path("fifo.gif")).isFile());

    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Hidden | QDir::Files).filter(".partial").size(), 0);
}

// A file one may not write is refused, not replaced by a rename over it; as
// root the system lets one write any file, so the export then runs as nobody.
TEST_F(ExportAnimation, AReadOnlyFileIsNotReplaced)
{
    ASSERT_EQ(RunCli({"export", Path("a.qpa"), Path("ro.gif")}).status, 0);
    const QByteArray before = ReadBytes(QFile::encodeName(Path("ro.gif")));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("ro.gif")).constData(), 0444), 0);
    QStringList command{QStringLiteral(FRAMELOOM_CLI), "export", Path("a.qpa"), Path("ro.gif")};
    if (::geteuid() == 0) {
        for (const QString& path : {dir_.path(), Path("a.qpa"), Path("ro.gif")})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command;
        command.prepend(QStringLiteral("setpriv"));
    }
    QProcess p;
    p.start(command.takeFirst(), command);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("Permission denied"));
    EXPECT_EQ(ReadBytes(QFile::encodeName(Path("ro.gif"))), before);
}

}  // namespace
}  // namespace frameloom::test
