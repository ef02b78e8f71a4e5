// A killed export loses nothing and leaves nothing for long: frameloom-cli
// exports a panel file of 300 pictures into a folder of PNGs, or as an
// animated GIF, over an earlier export of another file, and is killed with
// SIGKILL at a random moment. The folder then holds every picture of one
// export or of the other, never a mix; the GIF is the old one or the new one;
// and what the killed export left (its staging folder, its temporary file)
// is gone after the next export.

#include "hostile_inputs.h"
#include "reliability_support.h"

#include "fileio/folder_staging.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frameloom {
namespace {

using reliability::ReadBytes;
using reliability::WriteBytes;

constexpr int kPictures = 300;
constexpr int kTrials = 25;

// Runs frameloom-cli with arguments; kills it after delay unless it ended
// before. True when it was killed, false when it had ended by itself.
bool RunAndKill(const QStringList& arguments, std::chrono::microseconds delay)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(FRAMELOOM_CLI)};
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Waits for the delay, or for the end when that comes first.
    const auto deadline = std::chrono::steady_clock::now() + delay;
    int status = 0;
    bool ended = false;
    while (!(ended = ::waitpid(child, &status, WNOHANG) == child)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::microseconds(500)));
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return !ended && WIFSIGNALED(status);
}

// The files of a folder with their bytes, hidden ones too (a staging folder
// is named, not read).
std::map<QString, QByteArray> Contents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files[info.fileName()] = info.isDir() ? QByteArray("<folder>") : ReadBytes(info.filePath());
    return files;
}

class KillDuringExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray a = reliability::ManySmallRecordsPanelFile(kPictures);
        QByteArray b = a;
        b[4] = char(0xFF);  // palette entry 0, every pixel's: white instead of black
        b[5] = char(0xFF);
        ASSERT_TRUE(WriteBytes(Path("a.qpa"), a));
        ASSERT_TRUE(WriteBytes(Path("b.qpa"), b));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // How long a whole export takes here, to kill it within that time.
    std::chrono::microseconds TimeOf(const QStringList& arguments)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(RunAndKill(arguments, std::chrono::seconds(60)));
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }
    QTemporaryDir dir_;
};

TEST_F(KillDuringExport, FolderHoldsOneExportWhole)
{
    TimeOf({"export", Path("a.qpa"), Path("ref-a")});
    const std::chrono::microseconds whole = TimeOf({"export", Path("b.qpa"), Path("ref-b")});
    const auto refA = Contents(Path("ref-a"));
    const auto refB = Contents(Path("ref-b"));
    ASSERT_EQ(refA.size(), std::size_t(kPictures));
    ASSERT_NE(refA, refB);
    ASSERT_FALSE(RunAndKill({"export", Path("a.qpa"), Path("out")}, std::chrono::seconds(60)));

    std::mt19937 random(27);
    std::uniform_int_distribution<long> delay(0, whole.count());
    int killed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const QString from = trial % 2 == 0 ? Path("b.qpa") : Path("a.qpa");
        killed += RunAndKill({"export", from, Path("out")}, std::chrono::microseconds(delay(random))) ? 1 : 0;
        // Killed while putting its pictures in place: the next export (or
        // any look at the folder by the staging) finishes that first.
        FolderStaging::RemoveStaleStagings(Path("out"));
        const auto left = Contents(Path("out"));
        EXPECT_TRUE(left == refA || left == refB) << "trial " << trial << ": a mix of " << left.size() << " files";
    }
    EXPECT_GE(killed, 5) << "the kills must land within the exports";
    ASSERT_FALSE(RunAndKill({"export", Path("b.qpa"), Path("out")}, std::chrono::seconds(60)));
    EXPECT_EQ(Contents(Path("out")), refB) << "and no staging folder is left";
}

TEST_F(KillDuringExport, AnimationIsOldOrNewAndItsTemporaryGoes)
{
    const QStringList dots{"--scale", "8", "--dots"};
    TimeOf(QStringList{"export", Path("a.qpa"), Path("a.gif")} + dots);
    const std::chrono::microseconds whole = TimeOf(QStringList{"export", Path("b.qpa"), Path("b.gif")} + dots);
    const QByteArray gifA = ReadBytes(Path("a.gif"));
    const QByteArray gifB = ReadBytes(Path("b.gif"));
    ASSERT_FALSE(gifA.isEmpty());
    ASSERT_NE(gifA, gifB);
    ASSERT_TRUE(QFile::copy(Path("a.gif"), Path("out.gif")));

    std::mt19937 random(27);
    std::uniform_int_distribution<long> delay(0, whole.count());
    int killed = 0;
    int leftTemporaries = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const QString from = trial % 2 == 0 ? Path("b.qpa") : Path("a.qpa");
        killed +=
            RunAndKill(QStringList{"export", from, Path("out.gif")} + dots, std::chrono::microseconds(delay(random)))
                ? 1
                : 0;
        const QByteArray left = ReadBytes(Path("out.gif"));
        EXPECT_TRUE(left == gifA || left == gifB) << "trial " << trial << ": " << left.size() << " bytes";
        leftTemporaries += QDir(dir_.path()).entryList({".out.gif*"}, QDir::Files | QDir::Hidden).size();
    }
    EXPECT_GE(killed, 5) << "the kills must land within the exports";
    ASSERT_FALSE(RunAndKill(QStringList{"export", Path("b.qpa"), Path("out.gif")} + dots, std::chrono::seconds(60)));
    EXPECT_EQ(ReadBytes(Path("out.gif")), gifB);
    EXPECT_TRUE(QDir(dir_.path()).entryList({".out.gif*"}, QDir::Files | QDir::Hidden).isEmpty())
        << leftTemporaries << " temporaries seen after kills; the next export removes what they left";
}

}  // namespace
}  // namespace frameloom
