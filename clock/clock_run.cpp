#include "clock_run.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "clock_device.h"
#include "clock_text.h"
#include "z210api.h"

namespace z210clock {

namespace {

// About 0.41 s of the three channels at 2 MHz fill the buffer.
constexpr uint32_t kBlockWords = 819200;
// A receive returns what came within this time (about 100,000 words at 2 MHz), so the keys and a
// stop request are looked at within about this time, however long the buffer takes to fill.
constexpr uint32_t kReceiveTimeoutMs = 50;
// Keys read between two receives at most: an input that never runs dry (a pipe from /dev/zero)
// must not keep the loop from the device.
constexpr int kMaxKeysPerCycle = 4096;

// Progress line texts by cycle number modulo 16: one to fifteen dots, then blanks.
const std::array<std::string, 16> kProgress = [] {
    std::array<std::string, 16> texts;
    for (size_t i = 0; i < 15; ++i) texts[i] = std::string(i + 1, '.');
    texts[15] = std::string(15, ' ');
    return texts;
}();

// Receive and processing buffers, allocated once so the acquisition loop allocates nothing.
struct Buffers {
    std::vector<uint32_t> words = std::vector<uint32_t>(kBlockWords);
    std::vector<double> adcValues = std::vector<double>(kBlockWords);
    std::vector<uint32_t> digitalInputs = std::vector<uint32_t>(kBlockWords);
};

void PrintBanner(z210::Console& console, const ProgramVersion& version) {
    console.Write("*******************************************************************\n");
    console.Write(FillPattern("* Z210_Clock (версия %d.%d)                                         *\n",
                              {std::to_string(version.major), std::to_string(version.minor)}));
    console.Write("* Консольная утилита для контроля частоты                         *\n");
    console.Write("* тактовых импульсов АЦП на внешнем разъёме устройства типа Z-210 *\n");
    console.Write("*******************************************************************\n\n");
}

void PrintLibraryVersion(z210::Console& console) {
    const uint32_t v = Z210_GetLibraryVersion();
    console.Write(FillPattern(" Версия библиотеки Z210Api: %d.%d.%d\n",
                              {std::to_string(v >> 24), std::to_string(v >> 16 & 0xFF), std::to_string(v >> 8 & 0xFF)}));
    console.Write("\n");
}

// Prints the description lines of a board or a module; another name prints nothing.
void PrintDescription(z210::Console& console, const Z210_DEV_INFO& info) {
    const std::string name = FieldText(info.Name, sizeof info.Name);
    const std::string serial = FieldText(info.Serial, sizeof info.Serial);
    const auto part = [](uint32_t value, int shift) { return std::to_string(value >> shift & 0xFF); };
    if (SameName(name, "P210")) {
        console.Write(FillPattern("   Плата:                 %s\n", {name}));
        console.Write(FillPattern("   Серийный номер:        %s\n", {serial}));
        console.Write(FillPattern("   Версия микропрограммы: %d.%d\n",
                                  {part(info.P210Firmware, 8), part(info.P210Firmware, 0)}));
    } else if (SameName(name, "U210")) {
        console.Write(FillPattern("   Модуль:                %s\n", {name}));
        console.Write(FillPattern("   Серийный номер:        %s\n", {serial}));
        console.Write(FillPattern("   Версия микропрограммы: %d.%d.%d\n",
                                  {part(info.U210Firmware, 24), part(info.U210Firmware, 16), part(info.U210Firmware, 8)}));
    }
}

// Reads the waiting keys up to an ESC, a stop request or kMaxKeysPerCycle keys; the keys behind
// them stay for the final discard.
bool EscapePressed(z210::Console& console) {
    for (int read = 0; read < kMaxKeysPerCycle && console.StopSignal() == 0; ++read) {
        const std::optional<int> key = console.ReadKey();
        if (!key) return false;
        if (*key == z210::kEscapeKey) return true;
    }
    return false;
}

// Receives and processes blocks until ESC, a stop signal or an error. Returns the error, or 0.
int32_t Acquire(z210::Console& console, Z210_HANDLE h, Buffers& buffers) {
    int32_t r = Z210_OK;
    bool exitRequested = false;
    for (uint64_t cycle = 0; r == Z210_OK && !exitRequested; ++cycle) {
        const int32_t n = Z210_Recv(h, buffers.words.data(), kBlockWords, kReceiveTimeoutMs);
        if (n < 0) {
            r = n;
            console.Write(FillPattern("\n Ошибка приема данных %d: %s\n", {std::to_string(r), ErrorText(r)}));
        } else if (n > 0) {
            uint32_t nextChannel = 0;
            Z210_GetNextExpectedLchNum(h, &nextChannel);
            uint32_t adcCount = kBlockWords;
            uint32_t digitalCount = kBlockWords;
            r = Z210_ProcessData(h, buffers.words.data(), static_cast<uint32_t>(n), Z210_PROCESS_VOLTS,
                                 buffers.adcValues.data(), &adcCount, buffers.digitalInputs.data(), &digitalCount);
            if (r != Z210_OK)
                console.Write(FillPattern("\n Ошибка обработки данных %d: %s\n", {std::to_string(r), ErrorText(r)}));
            else
                console.Write(" " + kProgress[cycle % kProgress.size()] + "\r");
        }
        if (r == Z210_OK && (EscapePressed(console) || console.StopSignal() != 0 || !console.OutputFailure().empty())) {
            exitRequested = true;
            console.Write("\n");
        }
    }
    return r;
}

// Starts the streams, acquires and stops them. Returns the run's result.
int32_t Stream(z210::Console& console, Z210_HANDLE h, const std::string& deviceName) {
    if (const int32_t e = Z210_StreamsStart(h)) {
        console.Write(FillPattern("\n Ошибка запуска сбора данных %d: %s!\n", {std::to_string(e), ErrorText(e)}));
        return e;
    }
    console.Write("\n Сбор данных запущен.");
    console.Write(FillPattern("\n Тактовые импульсы АЦП транслируются на внешний разъём преобразователя %s.", {deviceName}));
    console.Write("\n Для выхода из программы нажмите клавишу 'ESCAPE' ...\n\n");
    console.Flush();
    Buffers buffers;
    int32_t r = Acquire(console, h, buffers);
    const int32_t s = Z210_StreamsStop(h);
    console.DeviceStopped();
    if (s != Z210_OK) {
        console.Write(FillPattern("\n Ошибка останова сбора данных %d: %s\n", {std::to_string(s), ErrorText(s)}));
        if (r == Z210_OK) r = s;
    } else {
        console.Write("\n Сбор данных остановлен успешно\n");
    }
    return r;
}

}  // namespace

int RunClock(z210::Console& console, std::optional<ProgramVersion> version,
             std::optional<std::string_view> deviceArgument) {
    console.ClearScreen();
    if (!version) return kVersionUnreadable;
    PrintBanner(console, *version);
    PrintLibraryVersion(console);
    // A stop requested before the streams run ends the run before the next device step.
    const auto goOn = [&console] { return console.StopSignal() == 0 && console.OutputFailure().empty(); };
    const OpenedDevice opened = goOn() ? OpenDevice(console, deviceArgument) : OpenedDevice{};
    int32_t r = opened.result;
    if (const auto& device = opened.handle) {
        Z210_DEV_INFO info{};
        r = Z210_GetDevInfo(device->get(), &info);
        if (r != Z210_OK)
            console.Write(FillPattern(" Ошибка получения служебной информации об устройстве: %s!", {ErrorText(r)}));
        else
            PrintDescription(console, info);
        if (r == Z210_OK && (r = ConfigureClock(device->get())) != Z210_OK)
            console.Write(FillPattern("\n Ошибка настройки устройства %d: %s!", {std::to_string(r), ErrorText(r)}));
        if (r == Z210_OK && goOn()) r = Stream(console, device->get(), FieldText(info.Name, sizeof info.Name));
    }
    console.DeviceStopped();
    console.DiscardKeys();
    if (r == Z210_OK && console.StopSignal() != 0) return 128 + console.StopSignal();
    if (r == Z210_OK && !console.OutputFailure().empty()) return kOutputFailed;
    return r;
}

}  // namespace z210clock
