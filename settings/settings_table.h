// One table of every key of Z210_Metr.ini: section, name, type, fallback, default-file value,
// whether a save writes it, and for channel- and range-indexed keys their index rule. Reading with
// fallbacks, writing the default file and saving all walk it; nothing else spells a key.
#pragma once

#include <QString>

#include <functional>
#include <span>
#include <variant>

#include "settings_values.h"

namespace z210::settings {

// The log section is never in the default file: only a save writes it.
enum class Section { App, Discovery, Device, Log };
QString SectionName(Section section);

enum class KeyType { Bool, Integer, Float, Text };

// Keys with an index are named prefix + index text + suffix. ADC channels run 1..32 and each such
// key is listed for all channels before the next key. DAC channels (1, 2) and ranges (0..5, named
// by their volts as "%4.1f") interleave: all keys of a run of such rows for the first index, then
// for the next.
enum class Indexing { None, AdcChannel, DacChannel, Range };
int IndexCount(Indexing indexing);

// Whether saving the current settings writes the key: never (only the default file and hand edits
// change it), always, or only while its control is enabled (the saver decides).
enum class Saved { No, Yes, WhileEnabled };

// What a read value must satisfy; one that does not counts as missing and gives the fallback.
enum class Check { Any, Range, Positive, Precision };

enum class SettingId {
    AutoSave, WindowTop, WindowLeft, CalibrationSource,
    Serial,
    ComputationMethod, AmplitudeType, MaxAcquisitionTime, AdcEnabled, AdcFrequency, InputConnection,
    Averaging, AllChannels, AdcChannel, GroupRange, ChannelRange, GroupParameterType, ChannelParameterType,
    DcPrecision, AcPrecision, FrPrecision,
    DacEnabled, DacFrequency, DacChannel, DacSignalType, DacConstantAmplitude, DacSineAmplitude,
    DacSineFrequency, DacSineOffset,
    LogEnabled, LogFile,
};

using Value = std::variant<bool, int, double, const char*>;
using FieldRef = std::variant<bool*, int*, double*, QString*>;

struct SettingRow {
    SettingId id;
    Section section;
    const char* prefix;  // UTF-8; the whole name for keys without an index
    const char* suffix;
    Indexing indexing;
    KeyType type;
    Value fallback;
    Value defaultValue;
    Saved saved;
    Check check;
    int low = 0, high = 0;  // the accepted integers with Check::Range
    // Where the value of index i (0-based) lives.
    FieldRef (*field)(SettingsValues& values, int index);
    // A default-file value that depends on the index, when not null.
    Value (*defaultFor)(int index) = nullptr;
};

std::span<const SettingRow> SettingsTable();
const SettingRow& Row(SettingId id);

// The key name of index i (0-based; ignored for keys without an index).
QString KeyName(const SettingRow& row, int index = 0);
QString KeyName(SettingId id, int index = 0);
// The volts of a range as its keys show them: "10.0", " 5.0", ..., " 0.2".
QString RangeKeyText(int range);

// Every key of the table in file order: row by row, index by index as the indexing says.
void ForEachKey(const std::function<void(const SettingRow& row, int index)>& visit);

}  // namespace z210::settings
