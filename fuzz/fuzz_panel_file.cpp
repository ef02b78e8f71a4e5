// ReadPanelFile, ReadPanelContents and ReadPictureCount on arbitrary bytes.
// Besides not crashing, a reading never uses more of the file than its
// kind's size limit allows, and never more pictures than the count field.

#include "fuzz_support.h"

#include "panelfile/panel_file_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, ".qpa");
    ImagingEngine large;
    ImagingEngine small;
    QString reason;
    const PanelFileStatus result = ReadPanelFile(path, large, small, &reason);
    if (result != PanelFileStatus::Ok && result != PanelFileStatus::ReadFailed)
        __builtin_trap();
    if (result == PanelFileStatus::ReadFailed && reason.isEmpty())
        __builtin_trap();

    const PanelFileContents contents = ReadPanelContents(path);
    if (contents.result != result)
        __builtin_trap();
    qint64 used = kPanelHeaderBytes;
    for (const PanelRun& run : contents.runs) {
        if (int(run.pictures.size()) > run.expected || run.pictures.size() != run.recordBytes.size())
            __builtin_trap();
        used += run.paletteRead ? kPaletteBlockBytes : 0;
        for (qint64 bytes : run.recordBytes)
            used += bytes;
    }
    const qint64 limit = KindInfo(contents.kind).sizeLimit;
    if (!contents.runs.empty() && limit != kNoSizeLimit && used > limit)
        __builtin_trap();
    (void)ReadPictureCount(path);
    return 0;
}
