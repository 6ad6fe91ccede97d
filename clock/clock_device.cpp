#include "clock_device.h"

#include <array>
#include <string>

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
constexpr double kFrameHz = 666666.0;

}  // namespace

std::unique_ptr<z210::DeviceHandle> OpenDevice(z210::Console& console, std::optional<std::string_view> argument) {
    const DeviceRecords records;
    const size_t found = records.size();
    if (found == 0) {
        console.Write(" Не найдено ни одного устройства типа Z210!!!\n");
        return nullptr;
    }
    size_t index = 0;
    if (found >= 2) {
        console.Write(" Список обнаруженных устройств типа Z210:\n");
        for (size_t i = 0; i < found; ++i) {
            const Z210_DEV_RECORD& record = records[i];
            const std::string number = std::to_string(i + 1);
            const bool board = SameName(FieldText(record.Name, sizeof record.Name), "P210");
            console.Write(FillPattern(board ? "  %1d. Плата  P-210 (%s)\n" : "  %1d. Модуль U-210 (%s)\n",
                                      {number, FieldText(record.Serial, sizeof record.Serial)}));
        }
        index = ChooseDeviceIndex(found, argument ? ParseDeviceNumber(*argument) : 0);
    }
    console.Write("\n");
    auto handle = z210::DeviceHandle::Create();
    if (!handle) {
        console.Write(" Ошибка создания описателя устройства!!!\n");
        return nullptr;
    }
    if (const int32_t e = handle->Open(records[index])) {
        console.Write(FillPattern("\n Ошибка установления связи с устройством %d: %s!", {std::to_string(e), ErrorText(e)}));
        return nullptr;
    }
    console.Write(found == 1 ? std::string(" Текущее устройство:\n")
                             : FillPattern(" Текущее устройство [%d]:\n", {std::to_string(index + 1)}));
    return handle;
}

int32_t ConfigureClock(Z210_HANDLE h) {
    if (const int32_t e = Z210_SetLChannelCount(h, static_cast<uint32_t>(kClockChannels.size()))) return e;
    for (uint32_t i = 0; i < kClockChannels.size(); ++i) {
        const ClockChannel& c = kClockChannels[i];
        if (const int32_t e = Z210_SetLChannel(h, i, c.physical, c.mode, c.range, 0)) return e;
    }
    double adcHz = kAdcHz;
    double frameHz = kFrameHz;
    if (const int32_t e = Z210_SetAdcFreq(h, &adcHz, &frameHz)) return e;
    if (const int32_t e = Z210_Configure(h, 0)) return e;
    return Z210_StreamsEnable(h, Z210_STREAM_ADC);
}

}  // namespace z210clock
