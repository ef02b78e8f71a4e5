// ReadPanelFile and ReadPictureCount on arbitrary bytes.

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
    const int result = ReadPanelFile(path, large, small, &reason);
    if (result != kPanelFileOk && result != kPanelReadFailed)
        __builtin_trap();
    (void)ReadPictureCount(path);
    return 0;
}
