// The AVI header-list reader, the stream choice and the frame period.

#include "fuzz_support.h"

#include "source/avi_headers.h"

// Writes each input to a scratch .avi file, parses its headers, and passes the chosen stream's
// scale and rate to the period calculation.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    const QString path = fuzz::WriteScratch(data, size, ".avi");
    const auto headers = ReadAviHeaders(path);
    if (!headers)
        return 0;
    const int chosen = ChooseVideoStream(*headers);
    if (chosen >= int(headers->streams.size()))
        __builtin_trap();
    // A negative choice is accepted and skips the period; with two streams, only 0 and 1 get here
    // to index the list.
    if (chosen >= 0) {
        const AviStreamHeader& stream = headers->streams[size_t(chosen)];
        (void)FramePeriodMs(stream.scale, stream.rate);
    }
    return 0;
}
