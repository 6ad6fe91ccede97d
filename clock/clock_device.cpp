/*
 * Finds the attached P-210 boards and U-210 modules, opens the chosen one and sets up a
 * three-channel ADC acquisition on it. OpenDevice reads both lists once through DeviceRecords,
 * reports either list's failure, picks an index with ChooseDeviceIndex, then creates and opens a
 * handle, writing Russian console messages at each step. ConfigureClock then sets the logical
 * channels, the rates and the configuration and enables the ADC stream, stopping at the first
 * non-zero result.
 */
#include "clock_device.h"

#include <array>
#include <string>
#include <utility>

#include "clock_text.h"
#include "device_choice.h"
#include "device_records.h"

namespace z210clock {

namespace {

struct ClockChannel {
    uint32_t physical, mode, range;
};

// Inputs 1, 5 and 7 in mode 1 on the widest range.
constexpr std::array<ClockChannel, 3> kClockChannels{{{0, 1, 0}, {4, 1, 0}, {6, 1, 0}}};
constexpr double kAdcHz = 2000000.0;
// 2 MHz shared by the three channels is 666666.67 frames per second, here truncated.
constexpr double kFrameHz = 666666.0;

void PrintRecords(z210::Console& console, const DeviceRecords& records) {
    console.Write(" Список обнаруженных устройств типа Z210:\n");
    for (size_t i = 0; i < records.size(); ++i) {
        const Z210_DEV_RECORD& record = records[i];
        // The name is compared case-insensitively with "P210"; any other name is printed as a
        // module.
        const bool board = SameName(FieldText(record.Name, sizeof record.Name), "P210");
        console.Write(FillPattern(board ? "  %1d. Плата  P-210 (%s)\n" : "  %1d. Модуль U-210 (%s)\n",
                                  {std::to_string(i + 1), FieldText(record.Serial, sizeof record.Serial)}));
    }
}

// The code and text of a device list that could not be read; nothing for a list that was read.
void PrintListFailure(z210::Console& console, const char* pattern, int32_t result) {
    if (result != Z210_OK) console.Write(FillPattern(pattern, {std::to_string(result), ErrorText(result)}));
}

}  // namespace

OpenedDevice OpenDevice(z210::Console& console, std::optional<std::string_view> argument) {
    const DeviceRecords records;
    const size_t found = records.size();
    const int32_t boardList = records.BoardListResult();
    const int32_t moduleList = records.ModuleListResult();
    // A failing board list takes precedence, so the module list's code is returned only when the
    // boards were listed.
    const int32_t listFailure = boardList != Z210_OK ? boardList : moduleList;
    // No devices and both lists read is a normal end: the default OpenedDevice carries result 0.
    if (found == 0 && listFailure == Z210_OK) {
        console.Write(" Не найдено ни одного устройства типа Z210!!!\n");
        return {};
    }
    // The list is shown when the choice is not obvious, or when one device was found but a list
    // failed, so the user sees what was found before the run ends.
    if (found >= 2 || (found == 1 && listFailure != Z210_OK)) PrintRecords(console, records);
    PrintListFailure(console, " Ошибка чтения списка плат P-210 %d: %s!\n", boardList);
    PrintListFailure(console, " Ошибка чтения списка модулей U-210 %d: %s!\n", moduleList);
    // Even devices already found are not opened once a list has failed.
    if (listFailure != Z210_OK) return {nullptr, listFailure};
    // Without an argument the number passed is 0.
    const size_t index = ChooseDeviceIndex(found, argument ? ParseDeviceNumber(*argument) : 0);
    console.Write("\n");
    auto handle = z210::DeviceHandle::Create();
    if (!handle) {
        console.Write(" Ошибка создания описателя устройства!!!\n");
        return {nullptr, kHandleUnavailable};
    }
    // On a failed open the created handle is destroyed when the function returns.
    if (const int32_t e = handle->Open(records[index])) {
        console.Write(
            FillPattern("\n Ошибка установления связи с устройством %d: %s!", {std::to_string(e), ErrorText(e)}));
        return {nullptr, e};
    }
    // The 1-based index is printed only when several devices were listed.
    console.Write(found == 1 ? std::string(" Текущее устройство:\n")
                             : FillPattern(" Текущее устройство [%d]:\n", {std::to_string(index + 1)}));
    return {std::move(handle), Z210_OK};
}

int32_t ConfigureClock(Z210_HANDLE h) {
    if (const int32_t e = Z210_SetLChannelCount(h, static_cast<uint32_t>(kClockChannels.size()))) return e;
    for (uint32_t i = 0; i < kClockChannels.size(); ++i) {
        const ClockChannel& c = kClockChannels[i];
        if (const int32_t e = Z210_SetLChannel(h, i, c.physical, c.mode, c.range, 0)) return e;
    }
    // Passed by address; the values left in them afterwards are not used here.
    double adcHz = kAdcHz;
    double frameHz = kFrameHz;
    if (const int32_t e = Z210_SetAdcFreq(h, &adcHz, &frameHz)) return e;
    if (const int32_t e = Z210_Configure(h, 0)) return e;
    return Z210_StreamsEnable(h, Z210_STREAM_ADC);
}

}  // namespace z210clock
