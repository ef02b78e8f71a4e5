// The movie layer on a file: open, count, and read the first frames through
// the decoder and through LoadPicture, as the source list does.

#include "fuzz_support.h"

#include "source/movie_decoder.h"
#include "source/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, ".avi");
    {
        MovieDecoder decoder;
        if (decoder.Open(path) == DecodeStatus::Ok) {
            int delivered = 0;
            (void)decoder.Read(0, 4, [](const QImage& frame) {
                if (!IsAcceptablePictureSize(frame.width(), frame.height()))
                    __builtin_trap();
            }, &delivered);
        }
    }
    if (CountFrames(path) > 0) {
        ImagingEngine target;
        (void)LoadPicture(target, path, 2, 3);
    }
    return 0;
}
