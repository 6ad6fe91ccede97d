// Reading every setting from a settings file of 50 MB, as Z210_Measure --settings and the window's
// initialization thread do: the default file with 50 MB more of one shape.
//
//   0: short unknown keys at the end of the device section (every line a key of a read section)
//   1: one line of 50 MB
//   2: random bytes (about one line break in 64)
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <random>

#include "default_settings.h"
#include "settings_reader.h"

namespace {

using namespace z210::settings;

constexpr qsizetype kExtraBytes = 50 << 20;

QByteArray Extra(int shape) {
    QByteArray bytes;
    bytes.reserve(kExtraBytes + 64);
    std::mt19937 random(27);
    switch (shape) {
        case 0:
            for (int n = 0; bytes.size() < kExtraBytes; ++n)
                bytes += "\xCA\xEB\xFE\xF7 " + QByteArray::number(n) + " = " + QByteArray::number(n % 997) + "\r\n";
            break;
        case 1: bytes = QByteArray(kExtraBytes, 'x'); break;
        default:
            while (bytes.size() < kExtraBytes) {
                const auto byte = static_cast<char>(random());
                bytes += random() % 64 == 0 ? '\n' : byte;
            }
    }
    return bytes;
}

// The default file followed by the extra bytes of the shape, built once per shape.
const QString& FileOfShape(int shape) {
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    if (const auto found = paths.find(shape); found != paths.end()) return found->second;
    const QString path = dir.filePath(QStringLiteral("shape%1.ini").arg(shape));
    {
        const auto file = z210::IniFile::Create(path);
        WriteDefaultAppSettings(file.get());
        WriteDefaultDeviceSettings(file.get());
    }
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(Extra(shape));
    return paths.emplace(shape, path).first->second;
}

// The application, discovery and device values, as Z210_Measure reads them.
void BM_ReadSettings50MB(benchmark::State& state) {
    const auto file = z210::IniFile::Create(FileOfShape(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const AppSettings app = ReadAppSettings(*file);
        const DeviceSettings device = ReadDeviceSettings(*file);
        benchmark::DoNotOptimize(app);
        benchmark::DoNotOptimize(device);
    }
    state.SetBytesProcessed(state.iterations() * QFile(file->Path()).size());
}
BENCHMARK(BM_ReadSettings50MB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One key on its own: the file is read again for it.
void BM_ReadOneKey50MB(benchmark::State& state) {
    const auto file = z210::IniFile::Create(FileOfShape(static_cast<int>(state.range(0))));
    const QString section = SectionName(Section::Device);
    for (auto _ : state) benchmark::DoNotOptimize(file->ReadInteger(section, QStringLiteral("x"), 0));
}
BENCHMARK(BM_ReadOneKey50MB)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
