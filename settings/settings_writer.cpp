/*
 * Writes sections of the ini file through the settings table. WriteDefaults visits every key in
 * file order and sets each key of the chosen section to its default-file value as text, taking the
 * per-index value when the row has one. WriteSettings visits the same keys, skips rows never saved
 * and WhileEnabled rows the condition refuses, and writes what the row's field function finds in a
 * copy of the values. Both stop writing after the first refused write and return false.
 */
#include "settings_writer.h"

namespace z210::settings {

namespace {

// Turns a table value into file text with IniFile's own formatters; a const char* is read as
// UTF-8.
QString ValueText(const Value& value) {
    if (const auto* b = std::get_if<bool>(&value)) return IniFile::BoolText(*b);
    if (const auto* i = std::get_if<int>(&value)) return IniFile::IntegerText(*i);
    if (const auto* d = std::get_if<double>(&value)) return IniFile::FormatFloat(*d);
    return QString::fromUtf8(std::get<const char*>(value));
}

// The alternative the field holds picks the typed setter, so each value is written as its own
// type.
bool WriteValue(IniEdit& edit, const SettingRow& row, int index, const FieldRef& field) {
    const QString section = SectionName(row.section), key = KeyName(row, index);
    if (const auto* b = std::get_if<bool*>(&field)) return edit.SetBool(section, key, **b);
    if (const auto* i = std::get_if<int*>(&field)) return edit.SetInteger(section, key, **i);
    if (const auto* d = std::get_if<double*>(&field)) return edit.SetFloat(section, key, **d);
    return edit.Set(section, key, *std::get<QString*>(field));
}

}  // namespace

bool WriteDefaults(IniEdit& edit, Section section) {
    bool ok = true;
    ForEachKey([&](const SettingRow& row, int index) {
        // After a refused write the remaining keys are still visited but none is written.
        if (!ok || row.section != section) return;
        const Value value = row.defaultFor ? row.defaultFor(index) : row.defaultValue;
        ok = edit.Set(SectionName(section), KeyName(row, index), ValueText(value));
    });
    return ok;
}

bool WriteSettings(IniEdit& edit, Section section, const SettingsValues& values, const SaveCondition& condition) {
    // The field functions take a non-const SettingsValues&, so the const input cannot be passed to
    // them.
    SettingsValues source = values;  // the table's fields point into a values object of its own
    bool ok = true;
    ForEachKey([&](const SettingRow& row, int index) {
        if (!ok || row.section != section || row.saved == Saved::No) return;
        if (row.saved == Saved::WhileEnabled && !condition(row, index)) return;
        ok = WriteValue(edit, row, index, row.field(source, index));
    });
    return ok;
}

bool SaveAppSettings(IniEdit& edit, const SettingsValues& values, const SaveCondition& condition) {
    // The && stops at the first failed section, leaving the later sections unwritten.
    return WriteSettings(edit, Section::App, values, condition) &&
           WriteSettings(edit, Section::Discovery, values, condition) &&
           WriteSettings(edit, Section::Log, values, condition);
}

bool SaveDeviceSettings(IniEdit& edit, const SettingsValues& values, const SaveCondition& condition) {
    return WriteSettings(edit, Section::Device, values, condition);
}

}  // namespace z210::settings
