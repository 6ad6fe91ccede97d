// libFuzzer target: reading a settings file. The input is the file. It is read as Z210_Measure
// --settings reads it (every key through IniFile and the settings table, then the set-up), and
// the values must keep the reader's promises (a range-checked key in its range, a positive float
// above 0, a precision 0..10). Names of the file's own lines, and a few fixed ones, read through
// the index must give what the plain line-by-line reading gives.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ini_file.h"
#include "ini_reference.h"
#include "ini_test_support.h"
#include "settings_reader.h"
#include "instrument/config_settings.h"
#include "settings_table.h"

namespace {

using namespace z210::settings;

void Require(bool holds) {
    if (!holds) std::abort();
}

const QString& FilePath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Z210_Metr.ini"));
    return path;
}

void CheckValues(SettingsValues& values) {
    ForEachKey([&](const SettingRow& row, int index) {
        const FieldRef field = row.field(values, index);
        if (row.check == Check::Range) Require(*std::get<int*>(field) >= row.low && *std::get<int*>(field) <= row.high);
        if (row.check == Check::Precision) Require(*std::get<int*>(field) >= 0 && *std::get<int*>(field) <= 10);
        if (row.check == Check::Positive) Require(*std::get<double*>(field) > 0);
    });
}

// The names the file's lines give (blanks around them removed by the reader), up to a few.
std::vector<QString> NamesOfLines(const QByteArray& bytes) {
    std::vector<QString> names = {QStringLiteral("s"), SectionName(Section::Device), QString()};
    for (const QByteArray& line : bytes.split('\n')) {
        if (names.size() >= 12) break;
        const qsizetype from = line.startsWith('[') ? 1 : 0, end = line.indexOf(from ? ']' : '=');
        if (end > from) names.push_back(z210test::FromCp1251(line.mid(from, end - from)));
    }
    return names;
}

void CheckIndexAgainstPlainReading(const z210::IniFile& file, const QByteArray& bytes) {
    const z210::IniSnapshot snapshot = file.Snapshot();
    const std::vector<QString> names = NamesOfLines(bytes);
    const QString missing = QStringLiteral("\x01missing");
    for (const QString& section : names) {
        for (const QString& key : names) {
            const std::optional<QByteArray> raw = z210test::ReferenceLookup(bytes, section, key);
            Require(snapshot.ReadString(section, key, missing) == (raw ? z210test::FromCp1251(*raw) : missing));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    z210test::WriteAll(FilePath(), bytes);
    const auto file = z210::IniFile::Create(FilePath());
    Require(file != nullptr);
    SettingsValues values = ReadSettings(*file);
    CheckValues(values);
    // The instrument's set-up from the values: no crash and no undefined behaviour, whatever it says.
    const auto setup = z210::ReadConfigFile(QFile::encodeName(FilePath()).toStdString());
    static_cast<void>(setup);
    CheckIndexAgainstPlainReading(*file, bytes);
    return 0;
}
