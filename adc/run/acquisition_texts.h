// The acquisition run's failure texts, as the user reads them.
#pragma once

#include <cstdint>
#include <string>

namespace z210 {

// Streams at the start and in the stop sequence.
inline constexpr const char* kCannotDisableStreamsText = "Не могу запретить синхронные потоки на ввод/вывод данных!";
// Text for a failed stop of data acquisition.
inline constexpr const char* kCannotStopAcquisitionText = "Не могу остановить сбор данных!";

// Set-up.
inline constexpr const char* kCannotStopStreamsText = "Не могу остановить синхронные потоки на ввод/вывод данных!";
// Set-up text for when no active channel is selected.
inline constexpr const char* kNoChannelSelectedText = "Необходимо выбрать не менне одного активного канала!";
inline constexpr const char* kCannotSetLChannelCountText = "Не могу установить кол-во логических каналов!";
inline constexpr const char* kCannotSetAdcFreqText = "Не могу прочитаем реально установленные параметры работы АЦП!";
inline constexpr const char* kCannotGetAdcFreqText = "Не могу прочитать настройки работы АЦП из модуля!";
// Given both by PrepareAdc, when SizeRecord yields zero samples per channel, and by MakeRunBuffers
// for n == 0, so either check shows the same message.
inline constexpr const char* kNoSampleText = "Не могу получить ни одного отсчёта за заданное время сбора данных!";
// MakeRunBuffers returns this both when the analyzer cannot be constructed and when SetLength(n)
// fails.
inline constexpr const char* kCannotCreateAnalyzerText = "Не могу создать анализатор спектра!";
inline constexpr const char* kCannotSetOutFreqText = "Не могу установить частоту вывода данных!";
inline constexpr const char* kCannotConfigureText = "Не могу записать настройки в модуль!";
inline constexpr const char* kCannotEnableStreamsText = "Не могу разрешить синхронные потоки на ввод/вывод данных!";
inline constexpr const char* kCannotStartStreamsText = "Не могу стартануть синхронные потоки на ввод/вывод данных!";

// Records.
inline constexpr const char* kCannotReceiveText = "Не могу получить данные с модуля!";
// Kept apart from kWrongCountReceivedText so that receiving nothing reads differently from
// receiving a wrong count.
inline constexpr const char* kNothingReceivedText = "Не принято ни одного отсчёта с модуля!";
inline constexpr const char* kWrongCountReceivedText = "Принято неправильное кол-во данных с модуля!";
inline constexpr const char* kCannotDisableAdcStreamText = "Не могу разрешить синхронные потоки на ввод/вывод!";
inline constexpr const char* kCannotProcessDataText = "Не могу обработать полученные данные с модуля!";
inline constexpr const char* kCannotGetLChannelCountText = "Не могу считать кол-во логических каналов!";
inline constexpr const char* kLChannelCountChangedText = "Что-то не то с кол-вом логических каналов!";
inline constexpr const char* kCannotFlushText = "Не могу зачистить данные с модуля!";
inline constexpr const char* kCannotEnableAdcStreamText = "Не могу разрешить синхронный поток на ввод данных!";

// An exception escaped the run.
inline constexpr const char* kRunExceptionText =
    "Опаньки!!!\nПоймали неустранимое исключение потока сбора данных!!!\nСрочно сообщите разработчику!";

// The ADC pair of range r could not be set.
inline std::string CannotSetAdcCoefText(uint32_t range) {
    // The range is written in decimal by std::to_string, with a space before the final mark; for
    // example, range 3 gives "... диапазона 3 !".
    return "Не могу установить корр.коэф. АЦП для диапазона " + std::to_string(range) + " !";
}

// A run buffer (rcv_buf, AdcData, ...) could not be allocated.
inline std::string CannotAllocateText(const char* buffer) {
    // buffer must be a non-null C string. MakeRunBuffers passes names such as "rcv_buf", which
    // gives "Не могу выделить память под rcv_buf!".
    return std::string("Не могу выделить память под ") + buffer + "!";
}

}  // namespace z210
