// Start-up with large data files: reading every setting and every catalogue
// text from a 4 MiB settings file and a 4 MiB message file of many sections,
// the largest the reader accepts. Each lookup goes through the index built
// once per file, not a scan of every line.

#include "appcore/ini_file.h"
#include "appcore/message_catalog.h"
#include "appcore/settings.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace frameloom {
namespace {

// Many small sections of the user's, the program's own sections last, so a
// scan would pass every line for each key.
QByteArray LargeIni(const QByteArray& own)
{
    QByteArray text;
    for (int i = 0; text.size() < IniFile::kMaxFileBytes - 4096; ++i)
        text += "[Extra" + QByteArray::number(i) + "]\r\nKey=value of some length\r\nOther=1\r\n";
    return text + own;
}

void BM_ReadSettingsFromALargeFile(benchmark::State& state)
{
    const QByteArray bytes = LargeIni("[MainForm]\r\nTop=5\r\n[Panel]\r\nViewLeft=1\r\n");
    for (auto _ : state) {
        IniFile ini;
        ini.LoadFromBytes(bytes);
        const Settings settings = ReadSettings(ini);
        benchmark::DoNotOptimize(settings.top);
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadSettingsFromALargeFile)->Unit(benchmark::kMillisecond);

void BM_LoadMessageCatalogFromALargeFile(benchmark::State& state)
{
    const QByteArray bytes = LargeIni("[Cautions]\r\nCaption=Cautions\r\n");
    for (auto _ : state) {
        IniFile ini;
        ini.LoadFromBytes(bytes);
        const MessageCatalog catalog = LoadMessageCatalog(ini);
        benchmark::DoNotOptimize(&catalog);
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadMessageCatalogFromALargeFile)->Unit(benchmark::kMillisecond);

// The close handler's write-back into the large settings file.
void BM_WriteSettingsIntoALargeFile(benchmark::State& state)
{
    const QByteArray bytes = LargeIni("[MainForm]\r\nTop=5\r\n");
    for (auto _ : state) {
        IniFile ini;
        ini.LoadFromBytes(bytes);
        WriteSettings(ini, Settings{});
        benchmark::DoNotOptimize(ini.ToBytes().size());
    }
}
BENCHMARK(BM_WriteSettingsIntoALargeFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
