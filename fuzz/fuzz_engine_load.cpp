// The engine's own Load (Qt's image readers, all pages) and GetFileInfo.

#include "fuzz_support.h"

#include "engine/imaging_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    // No extension: the reader decides the format from the content.
    const QString path = fuzz::WriteScratch(data, size, "");
    ImagingEngine engine;
    (void)engine.GetFileInfo(path);
    if (engine.Load(path, 24, 0, -1) == kEngineOk) {
        const QImage& picture = engine.Bitmap();
        if (!IsAcceptablePictureSize(picture.width(), picture.height()))
            __builtin_trap();
    }
    return 0;
}
