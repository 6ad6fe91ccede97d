/*
 * Writes a ChannelTable into the device, the count first and then each entry. The first refusal
 * becomes a message under kSetControlTableCaption.
 */
#include "adc/rules/channel_table_device.h"

namespace z210 {

namespace {

TableResult Failure(std::string text) {
    return {TableOutcome::Failed, {kSetControlTableCaption, std::move(text)}};
}

}  // namespace

std::string LChannelFailureText(uint32_t panelNumber) {
    return "Не могу установить параметры " + std::to_string(panelNumber) + " логического канала!";
}

TableResult ProgramChannelTable(Z210_HANDLE handle, const ChannelTable& table) {
    // An empty table returns the default result, outcome Empty, without touching the device.
    if (table.entries.empty()) return {};
    if (Z210_SetLChannelCount(handle, static_cast<uint32_t>(table.entries.size())) != Z210_OK)
        return Failure(kLChannelCountFailureText);
    for (const LogicalChannel& e : table.entries) {
        if (e.rangeCode == kNoRangeCode ||
            Z210_SetLChannel(handle, e.logical, e.physical, e.modeCode, e.rangeCode, e.averaging) != Z210_OK)
            return Failure(LChannelFailureText(e.physical + 1));
    }
    return {TableOutcome::Programmed, {}};
}

}  // namespace z210
