// Programming a logical channel table into the open device.
#pragma once

#include <cstdint>
#include <string>

#include "adc/rules/adc_message.h"
#include "adc/rules/channel_table.h"
#include "z210api.h"

namespace z210 {

inline constexpr const char* kSetControlTableCaption = "Ошибка SetControlTable()!";
inline constexpr const char* kLChannelCountFailureText = "Не могу установить кол-во логических каналов!";

// "Не могу установить параметры <panelNumber> логического канала!"
std::string LChannelFailureText(uint32_t panelNumber);

enum class TableOutcome {
    Programmed,  // the count and every entry were accepted
    Empty,       // no entries: nothing was sent
    Failed,      // see the message; the device keeps what was written before the failure
};

struct TableResult {
    TableOutcome outcome = TableOutcome::Empty;
    AdcMessage message;  // caption kSetControlTableCaption and the failure text, when Failed
};

// Z210_SetLChannelCount with the number of entries, then Z210_SetLChannel per entry in order,
// stopping at the first refusal. An entry without a valid range code (kNoRangeCode) fails as a
// refused entry, without being sent. The failure text of an entry names its panel (physical + 1).
TableResult ProgramChannelTable(Z210_HANDLE handle, const ChannelTable& table);

}  // namespace z210
