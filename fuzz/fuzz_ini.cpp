// The INI reader as the settings file and the message file use it: parse,
// read every setting and every catalogue text, write the settings back into
// the same text and parse the result again.

#include "fuzz_support.h"

#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "appcore/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    IniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const Settings settings = ReadSettings(ini);
    (void)LoadMessageCatalog(ini);
    (void)ReadConfirmTexts(ini);
    (void)ReadFrameRangeTexts(ini);
    (void)ReadAboutTitle(ini);

    WriteSettings(ini, settings);
    IniFile again;
    again.LoadFromBytes(ini.ToBytes());
    // Writing back what was read must read back the same numbers.
    const Settings reread = ReadSettings(again);
    if (reread.top != settings.top || reread.left != settings.left || reread.width != settings.width
        || reread.height != settings.height || reread.initMax != settings.initMax || !(reread.red == settings.red)
        || !(reread.green == settings.green) || !(reread.blue == settings.blue))
        __builtin_trap();
    return 0;
}
