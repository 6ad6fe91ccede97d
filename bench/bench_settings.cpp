// Writing the whole default settings file: key by key (a read and a replacement of the file per
// key) against one edit of the file per section, and reading every key back.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "default_settings.h"
#include "settings_reader.h"
#include "settings_table.h"
#include "settings_writer.h"

namespace {

using namespace z210::settings;

QString FreshPath(QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Z210_Metr.ini"));
    QFile::remove(path);
    return path;
}

void BM_DefaultFileKeyByKey(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        auto file = z210::IniFile::Create(FreshPath(dir));
        bool ok = true;
        ForEachKey([&](const SettingRow& row, int index) {
            // Every key through the single-key path; the value text does not change the cost.
            ok = ok && file->WriteString(SectionName(row.section), KeyName(row, index), QStringLiteral("0"));
        });
        if (!ok) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_DefaultFileKeyByKey)->Unit(benchmark::kMillisecond);

void BM_DefaultFileOneEditPerSection(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        auto file = z210::IniFile::Create(FreshPath(dir));
        if (!WriteDefaultAppSettings(file.get()) || !WriteDefaultDeviceSettings(file.get()))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_DefaultFileOneEditPerSection)->Unit(benchmark::kMillisecond);

void BM_ReadEveryKey(benchmark::State& state) {
    QTemporaryDir dir;
    auto file = z210::IniFile::Create(FreshPath(dir));
    WriteDefaultAppSettings(file.get());
    WriteDefaultDeviceSettings(file.get());
    for (auto _ : state) {
        SettingsValues values;
        for (Section section : {Section::App, Section::Discovery, Section::Device}) ReadSection(*file, section, values);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
