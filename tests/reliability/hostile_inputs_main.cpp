// Writes the hostile inputs of hostile_inputs.h into a folder, to try them
// by hand in the window or with frameloom-cli.

#include "hostile_inputs.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace frameloom::reliability;
    // Exit status 2 means wrong usage; 1 means that the folder or a file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    // mkpath makes missing parents too and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot create the folder\n", argv[1]);
        return 1;
    }
    // All the files are built in memory before the first is written.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"many-records.qpa", ManySmallRecordsPanelFile(1000)},
        {"huge-canvas.webp", HugeCanvasWebp(16383, 3)},
        {"huge-canvas.apng", HugeCanvasApng(13000, 2000)},
        {"huge-screen.gif", HugeScreenGif(12000, 5000)},
        {"many-frames.gif", HugeScreenGif(4000, 5000)},
        {"huge-png-frames.mp4", HugePngFramesMp4(16000, 1000000)},
        {"no-frames.mp4", EmptyTrackMp4()},
    };
    for (const auto& file : files) {
        QFile out(folder.filePath(QLatin1String(file.name)));
        // Opening for writing empties an existing file, so a second run replaces the first one's
        // output. A short write counts as a failure and ends the run, leaving the files already
        // written.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "%s: cannot write\n", file.name);
            return 1;
        }
        std::printf("%s %lld bytes\n", file.name, static_cast<long long>(file.bytes.size()));
    }
    return 0;
}
