// Saves on a disk that fails as the input says: short writes, interrupted
// writes, a full disk, a failing sync or rename. Whatever happens, every
// target ends up either exactly as it was or exactly the new content, no
// temporary file is left, and a save whose disk only wrote in small pieces
// succeeds.
//
// Input: byte 0 the save (0: ReplaceFile of the content, 1: a small still
// by WritePanelFile, 2: three stills by WriteAllStills), byte 1 flags (bit 0:
// the targets exist beforehand; bit 1: sync fails; bit 2: the rename of the
// second commit fails), bytes 2..9 the disk's answers to successive writes
// (top two bits: 0 take (low six bits + 1) bytes, 1 interrupted, 2 full,
// 3 take nothing; after the eighth, writes take everything), then the
// content.

#include "fuzz_support.h"

#include "fileio/file_replacement.h"
#include "output/bulk_save.h"
#include "output/bulk_save_name.h"
#include "panelfile/panel_file_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace frameloom;

enum Save : int { kReplace, kPanel, kBulk, kSaves };
enum Answer : int { kTake, kInterrupted, kFull, kNothing };
constexpr int kScriptBytes = 8;

struct Disk {
    const std::uint8_t* script = nullptr;
    int calls = 0;
    bool failed = false;  // a write was refused for good
    ssize_t Write(int fd, const char* data, std::size_t size)
    {
        if (calls >= kScriptBytes)
            return ::write(fd, data, size);
        const std::uint8_t answer = script[calls++];
        switch (answer >> 6) {
        case kTake:
            return ::write(fd, data, std::min<std::size_t>(size, (answer & 63u) + 1));
        case kInterrupted:
            errno = EINTR;
            return -1;
        case kFull:
            failed = true;
            errno = ENOSPC;
            return -1;
        default:
            failed = true;
            return 0;
        }
    }
};

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int Temporaries(const QString& dir)
{
    int found = 0;
    QDirIterator it(dir, {QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++found;
    return found;
}

// A 64 × 64 picture whose pixels repeat the content's bytes as grey levels.
QImage StillOf(const QByteArray& content)
{
    QImage picture(64, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int v = content.isEmpty() ? 0 : std::uint8_t(content[(y * 64 + x) % content.size()]) & 0xF8;
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 + kScriptBytes)
        return 0;
    const int save = data[0] % kSaves;
    const bool existing = (data[1] & 1) != 0;
    const bool syncFails = (data[1] & 2) != 0;
    const bool renameFails = (data[1] & 4) != 0;
    const QByteArray content(reinterpret_cast<const char*>(data + 2 + kScriptBytes),
                             qsizetype(size - 2 - kScriptBytes));

    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    // What each target must end as on success, and its name.
    QStringList targets;
    std::vector<QByteArray> wanted;
    std::vector<QByteArray> buffers;
    if (save == kReplace) {
        targets << dir.filePath(QStringLiteral("keep.qpa"));
        wanted.push_back(content);
    } else if (save == kPanel) {
        targets << dir.filePath(QStringLiteral("keep.qpm"));
        ImagingEngine small;
        small.InsertBitmapListItem(-1, StillOf(content));
        QByteArray stream;
        if (WritePanelStream(stream, ImagingEngine(), small, PanelFileKind::SmallStill, nullptr) != PanelFileStatus::Ok)
            __builtin_trap();
        wanted.push_back(stream);
    } else {
        QDir(dir.path()).mkdir(QStringLiteral("sun"));
        for (int i = 0; i < 3; ++i) {
            targets << dir.filePath(QStringLiteral("sun/")
                                    + BulkStillFileName(QStringLiteral("sun"), i, FrameSize::Large));
            buffers.push_back(content.mid(i * content.size() / 3) + char(i));
            wanted.push_back(buffers.back());
        }
    }
    std::vector<QByteArray> old;
    for (const QString& target : targets) {
        if (existing) {
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write("old " + target.toUtf8()) < 0)
                return 0;
        }
        old.push_back(Read(target));
    }

    Disk disk;
    disk.script = data + 2;
    int renames = 0;
    FileWriteSystem system;
    system.write = [&](int fd, const char* bytes, std::size_t n) { return disk.Write(fd, bytes, n); };
    if (syncFails)
        system.sync = [](int) {
            errno = EIO;
            return -1;
        };
    if (renameFails)
        system.rename = [&](const char* from, const char* to) {
            if (++renames == 2) {
                errno = EXDEV;
                return -1;
            }
            return ::rename(from, to);
        };

    bool saved = false;
    if (save == kReplace) {
        saved = ReplaceFile(targets[0], content, &system).Ok();
    } else if (save == kPanel) {
        ImagingEngine small;
        small.InsertBitmapListItem(-1, StillOf(content));
        QString reason;
        saved = WritePanelFile(targets[0], ImagingEngine(), small, nullptr, &reason, &system) == PanelFileStatus::Ok;
        if (!saved && reason.isEmpty())
            __builtin_trap();
    } else {
        saved = WriteAllStills(dir.path(), QStringLiteral("sun"), FrameSize::Large, buffers, &system).status
                == BulkSaveStatus::Saved;
    }

    if (Temporaries(dir.path()) != 0)
        __builtin_trap();
    const bool shouldFail = disk.failed || syncFails || (renameFails && targets.size() > 1);
    if (saved == shouldFail)
        __builtin_trap();
    for (std::size_t i = 0; i < std::size_t(targets.size()); ++i) {
        const QByteArray now = Read(targets[int(i)]);
        if (saved && now != wanted[i])
            __builtin_trap();
        // A failed save leaves each file old; only a rename failing between
        // the bulk save's renames may leave those before it new.
        const bool mayBeNew = renameFails && i == 0 && !disk.failed && !syncFails;
        if (!saved && now != old[i] && !(mayBeNew && now == wanted[i]))
            __builtin_trap();
    }
    return 0;
}
