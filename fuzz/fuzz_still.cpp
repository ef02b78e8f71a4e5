// LoadPicture on a still file; FRAMELOOM_FUZZ_SUFFIX (".jpg", ".png",
// ".bmp") picks the decoder as the extension does in the program.

#include "fuzz_support.h"

#include "source/picture_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, FRAMELOOM_FUZZ_SUFFIX);
    ImagingEngine target;
    if (LoadPicture(target, path, 1, 1) == 1) {
        const QImage& picture = target.Bitmap();
        if (!IsAcceptablePictureSize(picture.width(), picture.height())
            || picture.format() != QImage::Format_RGB888)
            __builtin_trap();
    }
    return 0;
}
