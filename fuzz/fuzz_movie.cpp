// The movie readers on a file: open, count, and read the first frames
// through the reader and through LoadPicture, as the source list does. The
// readers are linked in (no module), so the fuzzer sees their code.

#include "fuzz_support.h"

#include "source/file_extension.h"
#include "source/movie_decoder.h"
#include "source/movie_readers.h"
#include "source/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    frameloom::UseBuiltInMovieReaders(frameloom::NewBuiltInMovieReader);
    return 0;
}

namespace {

class CheckedFrames final : public frameloom::FrameReceiver {
public:
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int, const QImage& frame) override
    {
        if (!frameloom::IsAcceptablePictureSize(frame.width(), frame.height()))
            __builtin_trap();
        return true;
    }
    bool Missing(int) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, FRAMELOOM_FUZZ_SUFFIX);
    {
        std::unique_ptr<MovieReader> reader(NewBuiltInMovieReader(*MovieKindOf(path)));
        if (reader->Open(path, *MovieKindOf(path)) == DecodeStatus::Ok) {
            CheckedFrames frames;
            (void)reader->Read({0, 1, 3, 2}, frames);
        }
    }
    if (CountFrames(path) > 0) {
        ImagingEngine target;
        (void)LoadPicture(target, path, 2, 3);
    }
    return 0;
}
