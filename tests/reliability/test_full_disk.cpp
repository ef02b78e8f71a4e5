// Nothing is lost on a full disk: each save runs in a child process whose
// file size limit (RLIMIT_FSIZE) is smaller than what it writes, with SIGXFSZ
// at its default: the programs ignore it themselves, so their writes fail
// part-way (EFBIG) as on a full disk instead of killing them. The save must fail
// with the reason in words, leave the old file byte for byte and leave no
// temporary file behind; the same save without the limit succeeds.

#include "child_process.h"
#include "reliability_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace frameloom {
namespace {

using reliability::ChildLimits;
using reliability::ChildRun;
using reliability::ReadBytes;
using reliability::RunChild;

// Far below every file the saves write: the smallest, a large still of few
// colours, is its header and palette (516 bytes) and a record.
constexpr rlim_t kFullDiskBytes = 256;
// strerror(EFBIG): what a write past the limit fails with.
const char kTooLargeReason[] = "File too large";

ChildRun Save(const QString& mode, const QString& dir, int seed, rlim_t limit = RLIM_INFINITY)
{
    ChildLimits limits;
    limits.fileSizeBytes = limit;
    return RunChild(QStringLiteral(FRAMELOOM_SAVE_ONCE), {mode, dir, QString::number(seed)}, limits);
}

// Every file below dir, by path relative to it, with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& dir)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(dir).relativeFilePath(path)] = ReadBytes(path);
    }
    return files;
}

struct SaveCase {
    const char* mode;
    int files;  // the files one save writes
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.mode;
}

class FullDisk : public ::testing::TestWithParam<SaveCase> {};

TEST_P(FullDisk, OldFileStaysWholeAndTheReasonIsSaid)
{
    const SaveCase& c = GetParam();
    const QString mode = QString::fromLatin1(c.mode);
    QTemporaryDir dir;
    const ChildRun first = Save(mode, dir.path(), 1);
    ASSERT_TRUE(first.exited && first.status == 0) << first.Output().toStdString();
    const auto before = Snapshot(dir.path());
    ASSERT_EQ(int(before.size()), c.files);

    const ChildRun full = Save(mode, dir.path(), 2, kFullDiskBytes);
    ASSERT_TRUE(full.exited) << "the save must not die of the full disk";
    EXPECT_EQ(full.status, 1) << "a failed save is reported as failed";
    EXPECT_TRUE(full.Output().contains(QLatin1String(kTooLargeReason))) << full.Output().toStdString();
    EXPECT_EQ(Snapshot(dir.path()), before) << "every old file as it was, and no temporary file";

    const ChildRun roomy = Save(mode, dir.path(), 2);
    ASSERT_TRUE(roomy.exited && roomy.status == 0) << roomy.Output().toStdString();
    const auto after = Snapshot(dir.path());
    EXPECT_EQ(after.size(), before.size()) << "no temporary file left by the failed save";
    EXPECT_NE(after, before) << "without the limit the same save replaces the files";
}

TEST_P(FullDisk, NewFileIsNotCreatedHalfWritten)
{
    const SaveCase& c = GetParam();
    QTemporaryDir dir;
    const ChildRun full = Save(QString::fromLatin1(c.mode), dir.path(), 2, kFullDiskBytes);
    ASSERT_TRUE(full.exited);
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "neither a file, nor a temporary file, nor the bulk save's folder";
}

INSTANTIATE_TEST_SUITE_P(EveryFileKind, FullDisk,
                         ::testing::Values(SaveCase{"qpa", 1}, SaveCase{"qpb", 1}, SaveCase{"qpl", 1},
                                           SaveCase{"qpm", 1}, SaveCase{"qpw", 1}, SaveCase{"settings", 1},
                                           SaveCase{"bulk", 3}),
                         [](const auto& info) { return std::string(info.param.mode); });

// The headless front end on the same full disk.
class FullDiskCli : public ::testing::Test {
protected:
    ChildRun Cli(const QStringList& arguments, rlim_t limit = RLIM_INFINITY)
    {
        ChildLimits limits;
        limits.fileSizeBytes = limit;
        return RunChild(QStringLiteral(FRAMELOOM_CLI), arguments, limits);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// Every kind through pack: the large pictures for the large kinds, a small
// one for the small kinds, both for the pair.
TEST_F(FullDiskCli, PackKeepsTheFileItReplacesOfEveryKind)
{
    ASSERT_TRUE(reliability::Pattern(256, 64, 1).save(Path("one.png")));
    ASSERT_TRUE(reliability::Pattern(256, 64, 2).save(Path("two.png")));
    ASSERT_TRUE(reliability::Pattern(64, 64, 3).save(Path("small-one.png")));
    ASSERT_TRUE(reliability::Pattern(64, 64, 4).save(Path("small-two.png")));
    struct Kind {
        const char* target;
        QStringList first;
        QStringList second;
    };
    const Kind kinds[] = {
        {"keep.qpa", {Path("one.png"), Path("two.png")}, {Path("two.png"), Path("one.png")}},
        {"keep.qpb", {Path("small-one.png"), Path("small-two.png")}, {Path("small-two.png")}},
        {"keep.qpl", {Path("one.png")}, {Path("two.png")}},
        {"keep.qpm", {Path("small-one.png")}, {Path("small-two.png")}},
        {"keep.qpw", {Path("one.png"), Path("small-one.png")}, {Path("two.png"), Path("small-two.png")}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.target);
        const QString target = Path(QString::fromLatin1(kind.target));
        const ChildRun first = Cli(QStringList{"pack", target} + kind.first);
        ASSERT_EQ(first.status, 0) << first.Output().toStdString();
        const QByteArray before = ReadBytes(target);

        const ChildRun full = Cli(QStringList{"pack", target} + kind.second, kFullDiskBytes);
        EXPECT_EQ(full.status, 1);
        EXPECT_FALSE(full.Output().contains(QLatin1String("written"))) << full.Output().toStdString();
        EXPECT_TRUE(full.Output().contains(target + ": cannot write: " + kTooLargeReason))
            << full.Output().toStdString();
        EXPECT_EQ(ReadBytes(target), before);
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral(".*.partial")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The first picture's PNG fits the limit, the second's does not: export stops
// there with a non-zero status, names the picture, and puts no picture in
// the folder (they are staged and only put in place together).
TEST_F(FullDiskCli, ExportChecksEveryPicture)
{
    QImage flat(256, 64, QImage::Format_RGB888);
    flat.fill(qRgb(0, 0, 248));
    ASSERT_TRUE(flat.save(Path("flat.png")));
    ASSERT_TRUE(reliability::Pattern(256, 64, 3).save(Path("busy.png")));
    const ChildRun packed = Cli({"pack", Path("two.qpa"), Path("flat.png"), Path("busy.png"), Path("flat.png")});
    ASSERT_EQ(packed.status, 0) << packed.Output().toStdString();

    const ChildRun whole = Cli({"export", Path("two.qpa"), Path("whole")});
    ASSERT_EQ(whole.status, 0) << whole.Output().toStdString();
    const qint64 flatPng = QFileInfo(Path("whole/large-01.png")).size();
    const qint64 busyPng = QFileInfo(Path("whole/large-02.png")).size();
    ASSERT_LT(flatPng, busyPng);

    const rlim_t limit = rlim_t((flatPng + busyPng) / 2);
    const ChildRun full = Cli({"export", Path("two.qpa"), Path("full")}, limit);
    EXPECT_EQ(full.status, 1);
    const QString said = full.Output();
    EXPECT_TRUE(said.contains(QLatin1String("large-02.png"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String(kTooLargeReason))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("no picture written"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("pictures written to"))) << said.toStdString();
    EXPECT_TRUE(QDir(Path("full")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << QDir(Path("full")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// Every writer of the command line under a file size limit, SIGXFSZ at its
// default: none dies of the signal; each says "File too large", exits 1,
// keeps the file it would have replaced and leaves no temporary file.
TEST_F(FullDiskCli, EveryWriterSaysFileTooLargeAndLeavesNoTemporary)
{
    ASSERT_TRUE(reliability::Pattern(256, 64, 1).save(Path("a.png")));
    ASSERT_TRUE(reliability::Pattern(256, 64, 2).save(Path("b.png")));
    ASSERT_EQ(Cli({"pack", Path("ab.qpa"), Path("a.png"), Path("b.png")}).status, 0);
    const QStringList commands[] = {
        {"pack", Path("out.qpl"), Path("b.png")},
        {"make", "-o", Path("out.qpm"), Path("b.png")},
        {"thumbnail", Path("ab.qpa"), Path("out.png"), "256"},
        {"export", Path("ab.qpa"), Path("out.gif"), "--scale", "8"},
        {"export", Path("ab.qpa"), Path("out.mp4"), "--scale", "8"},
        {"export", Path("ab.qpa"), Path("frames")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QStringList first = command;
        if (command[0] == "pack")
            first.last() = Path("a.png");
        const ChildRun written = Cli(first);
        ASSERT_EQ(written.status, 0) << written.Output().toStdString();
        const auto before = Snapshot(dir_.path());
        const ChildRun full = Cli(command, kFullDiskBytes);
        EXPECT_TRUE(full.exited) << "killed by signal " << full.signal;
        EXPECT_EQ(full.status, 1) << full.Output().toStdString();
        EXPECT_TRUE(full.Output().contains(QLatin1String(kTooLargeReason))) << full.Output().toStdString();
        EXPECT_EQ(Snapshot(dir_.path()), before) << "the old files as they were, no temporary file";
    }
}

}  // namespace
}  // namespace frameloom
