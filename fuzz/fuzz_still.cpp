// A still file through the import's test load, as the window and the command
// line read it; FRAMELOOM_FUZZ_SUFFIX (".jpg", ".png", ".bmp") picks the
// decoder as the extension does in the program. A file the decoder of its
// name, or the decoder its bytes call for, refused as damaged, too large or
// unreadable must not be accepted by the import's other loader; a picture
// accepted is within the size limits and 24 bits.

#include "fuzz_support.h"

#include "source/import_rules.h"
#include "source/picture_loader.h"

namespace {

// The test load's clock: the engine's loader reports completion before it
// returns, so no time needs to pass.
class StillClock final : public frameloom::ImportClock {
public:
    qint64 NowSeconds() override { return 0; }
    void Pause() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, FRAMELOOM_FUZZ_SUFFIX);
    ImagingEngine decoded;
    LoadProblem problem;
    const bool loaded = LoadPicture(decoded, path, 1, 1, &problem) == 1;
    if (loaded) {
        const QImage& picture = decoded.Bitmap();
        if (!IsAcceptablePictureSize(picture.width(), picture.height()) || picture.format() != QImage::Format_RGB888)
            __builtin_trap();
    } else if (problem.reason.isEmpty()) {
        __builtin_trap();
    }

    // And the decoder its bytes call for, when that is another one.
    ImagingEngine byContent;
    LoadProblem contentProblem;
    const bool loadedByContent = LoadStillByContent(byContent, path, &contentProblem) == 1;

    StillClock clock;
    ImagingEngine work;
    QString reason;
    const int imported = TestLoadSource(work, path, clock, &reason);
    const bool refusedAsDamaged =
        !loaded
        && (problem.status == DecodeStatus::Damaged || problem.status == DecodeStatus::TooLarge
            || problem.status == DecodeStatus::Unreadable);
    const bool contentRefused =
        !loadedByContent
        && (contentProblem.status == DecodeStatus::Damaged || contentProblem.status == DecodeStatus::TooLarge
            || contentProblem.status == DecodeStatus::Unreadable);
    if ((refusedAsDamaged || contentRefused) && imported == kImportOk)
        __builtin_trap();
    if (loaded != (imported == kImportOk) && problem.status != DecodeStatus::NotThisFormat
        && problem.status != DecodeStatus::Unsupported)
        __builtin_trap();
    if (imported == kImportOk) {
        const QImage& picture = work.Bitmap();
        if (!IsAcceptablePictureSize(picture.width(), picture.height()))
            __builtin_trap();
    } else if (reason.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
