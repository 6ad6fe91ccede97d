// The clock utility's run against the simulated devices (unpaced, so a receive returns at once),
// with a scripted keyboard.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "clock_device.h"
#include "clock_run.h"
#include "fake_console.h"
#include "sim_library.h"

namespace {

using z210sim::FaultRule;

// The expected opening of every run's output: the five framed lines, then the library version the
// simulated library reports. Several tests compare whole outputs against it, so a change to the
// printed banner must be mirrored here.
const char* const kBanner =
    "*******************************************************************\n"
    "* Z210_Clock (версия 1.0)                                         *\n"
    "* Консольная утилита для контроля частоты                         *\n"
    "* тактовых импульсов АЦП на внешнем разъёме устройства типа Z-210 *\n"
    "*******************************************************************\n\n"
    " Версия библиотеки Z210Api: 2.4.1\n\n";

// Printed once the streams start, between the device description and the first progress line. It
// names the P210 board, so runs on a module check their own connector text instead.
const char* const kStarted =
    "\n Сбор данных запущен."
    "\n Тактовые импульсы АЦП транслируются на внешний разъём преобразователя P210."
    "\n Для выхода из программы нажмите клавишу 'ESCAPE' ...\n\n";

// Each test starts on the default bench with its pace removed. Faults are cleared afterwards so
// that rules added by one test never reach the next.
class ClockRun : public ::testing::Test {
protected:
    void SetUp() override { Install(z210sim::DefaultBench()); }
    void TearDown() override { z210sim::ClearFaults(); }

    // Speed zero is forced on every bench a test installs, including those built with BenchOf, so
    // a receive returns at once.
    static void Install(z210sim::BenchSetup bench) {
        bench.speed = 0;
        z210sim::InstallBench(bench);
    }
    // Runs with version 1.0, the one shown in kBanner, on the fixture's console.
    int Run(std::optional<std::string_view> argument = std::nullopt) {
        return z210clock::RunClock(console_, z210clock::ProgramVersion{1, 0}, argument);
    }
    // The next search starts one byte past the previous match, so overlapping occurrences are each
    // counted.
    static size_t CountOf(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    // Every handle created was freed, and closed once when it was opened.
    static void ExpectReleased(uint32_t opened) {
        // Frees are compared with creates rather than with a fixed number, so a run that never
        // created a handle passes too.
        EXPECT_EQ(z210sim::CallCount("Z210_Free"), z210sim::CallCount("Z210_Create"));
        EXPECT_EQ(z210sim::CallCount("Z210_Close"), opened);
    }

    z210test::FakeConsole console_;
};

// With the escape at step 2 the output shows three progress lines. The 'x' before it is read and
// ignored. The 'y' after it is left unread and counted as the one discarded key when the run ends.
TEST_F(ClockRun, DefaultBenchListsBothOpensTheBoardAndStopsCleanlyOnEscape) {
    console_.PressAt(2, 'x');
    console_.PressAt(2, z210::kEscapeKey);
    console_.PressAt(2, 'y');
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(console_.output, std::string(kBanner) +
                                   " Список обнаруженных устройств типа Z210:\n"
                                   "  1. Плата  P-210 (21040517)\n"
                                   "  2. Модуль U-210 (22113064)\n"
                                   "\n Текущее устройство [1]:\n"
                                   "   Плата:                 P210\n"
                                   "   Серийный номер:        21040517\n"
                                   "   Версия микропрограммы: 1.5\n" +
                                   kStarted + " .\r ..\r ...\r\n\n Сбор данных остановлен успешно\n");
    // Per run, the screen is cleared once, pending keys are discarded once and the device list is
    // freed exactly once.
    EXPECT_EQ(console_.screenClears, 1);
    EXPECT_EQ(console_.discards, 1);
    EXPECT_EQ(console_.discardedKeys, 1);  // the key typed after ESC
    EXPECT_EQ(z210sim::CallCount("Z210_FreeDevRecordList"), 1u);
    ExpectReleased(1);
}

TEST_F(ClockRun, BannerLinesAreSixtySevenCharactersWide) {
    console_.PressAt(0, z210::kEscapeKey);
    Run();
    // The banner ends at the first blank line; only its five framed lines are measured.
    const std::string banner = console_.output.substr(0, console_.output.find("\n\n"));
    size_t lineStart = 0;
    for (int line = 0; line < 5; ++line) {
        const size_t end = banner.find('\n', lineStart);
        const std::string text = banner.substr(lineStart, end == std::string::npos ? end : end - lineStart);
        size_t characters = 0;
        // Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx), so
        // each two-byte Cyrillic letter counts once.
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        EXPECT_EQ(characters, 67u) << text;
        lineStart = end + 1;
    }
}

// The module's firmware is shown in three parts, and the connector line names U210 instead of
// P210.
TEST_F(ClockRun, ModuleDescriptionShowsThreePartFirmware) {
    console_.PressAt(0, z210::kEscapeKey);
    EXPECT_EQ(Run("2"), 0);
    EXPECT_NE(console_.output.find(" Текущее устройство [2]:\n"
                                   "   Модуль:                U210\n"
                                   "   Серийный номер:        22113064\n"
                                   "   Версия микропрограммы: 1.2.3\n\n Сбор данных запущен."),
              std::string::npos)
        << console_.output;
    EXPECT_NE(console_.output.find("преобразователя U210."), std::string::npos);
}

TEST_F(ClockRun, CommandLineNumberChoosesAmongSeveralDevices) {
    struct Case {
        const char* argument;
        int chosen;
    };
    // BenchOf(2, 1) gives two boards and then one module. Numbers above the count choose the last
    // device, and zero, negative or non-numeric text choose the first. A leading space or plus
    // sign is accepted, and so are trailing characters: ' +2' and '2x' both choose 2.
    const Case cases[] = {{"7", 3},   {"3", 3},     {"2", 2},   {"1", 1},   {"0", 1},
                          {"-2", 1},  {"abc", 1},   {" +2", 2}, {"2x", 2},  {"99999999999", 3},
                          {nullptr, 1}};
    const z210sim::BenchSetup bench = z210sim::BenchOf(2, 1);
    for (const Case& c : cases) {
        // The bench is installed again for each case so that each run starts from a fresh bench.
        Install(bench);
        z210test::FakeConsole console;
        console.PressAt(0, z210::kEscapeKey);
        const auto argument = c.argument ? std::optional<std::string_view>(c.argument) : std::nullopt;
        EXPECT_EQ(z210clock::RunClock(console, z210clock::ProgramVersion{1, 0}, argument), 0);
        const std::string serial = bench.devices[static_cast<size_t>(c.chosen - 1)].serial;
        // Boards are described under 'Плата:' and the module under 'Модуль', so the kind matched
        // follows from the chosen number.
        EXPECT_NE(console.output.find(" Текущее устройство [" + std::to_string(c.chosen) +
                                      "]:\n   " + (c.chosen == 3 ? "Модуль" : "Плата:") ),
                  std::string::npos)
            << (c.argument ? c.argument : "(none)") << "\n" << console.output;
        EXPECT_NE(console.output.find("Серийный номер:        " + serial + "\n"), std::string::npos);
        // Whatever was chosen, the full list including the third device is still printed.
        EXPECT_NE(console.output.find("  3. Модуль U-210 (" + bench.devices[2].serial + ")\n"), std::string::npos);
    }
}

// With a single device the list and the bracketed number are left out. The argument 2 does not
// fail even though no second device exists.
TEST_F(ClockRun, OneDeviceIsOpenedWithoutListAndTheNumberIsIgnored) {
    Install(z210sim::BenchOf(0, 1));
    console_.PressAt(0, z210::kEscapeKey);
    EXPECT_EQ(Run("2"), 0);
    EXPECT_NE(console_.output.find(std::string(kBanner) + "\n Текущее устройство:\n   Модуль:"), std::string::npos)
        << console_.output;
    EXPECT_EQ(console_.output.find("Список"), std::string::npos);
    ExpectReleased(1);
}

// Listing follows which device list a record came from, not its name: 'p210' still appears as a
// board and 'X7' as a module. The device named X7 gets no description lines, and its name appears
// in the connector line.
TEST_F(ClockRun, NamesOtherThanTheBoardsAreListedAsModulesAndGetNoDescription) {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 1);
    bench.devices[0].name = "p210";
    bench.devices[1].name = "X7";
    Install(bench);
    console_.PressAt(0, z210::kEscapeKey);
    EXPECT_EQ(Run("2"), 0);
    EXPECT_NE(console_.output.find("  1. Плата  P-210 (21040517)\n  2. Модуль U-210 (22113064)\n"), std::string::npos)
        << console_.output;
    EXPECT_NE(console_.output.find(" Текущее устройство [2]:\n\n Сбор данных запущен."
                                   "\n Тактовые импульсы АЦП транслируются на внешний разъём преобразователя X7."),
              std::string::npos)
        << console_.output;
    EXPECT_NE(console_.output.find("\n Сбор данных остановлен успешно\n"), std::string::npos);

    // A fresh bench and console for a second run that picks the board, whose lower-case name is
    // printed as given.
    Install(bench);
    z210test::FakeConsole board;
    board.PressAt(0, z210::kEscapeKey);
    EXPECT_EQ(z210clock::RunClock(board, z210clock::ProgramVersion{1, 0}, "1"), 0);
    EXPECT_NE(board.output.find("   Плата:                 p210\n"), std::string::npos) << board.output;
}

TEST_F(ClockRun, NoDeviceEndsWithZeroBeforeAnyHandle) {
    struct Case {
        const char* what;
        z210sim::BenchSetup bench;
    };
    // An empty bench and a bench whose devices are all hidden end the same way. Each gives exit
    // code 0 and one line after the banner, creates no handle and discards the pending escape.
    const Case cases[] = {
        {"empty bench", z210sim::BenchOf(0, 0)},
        {"hidden devices", [] {
             auto bench = z210sim::DefaultBench();
             for (auto& device : bench.devices) device.hidden = true;
             return bench;
         }()},
    };
    for (const Case& c : cases) {
        Install(c.bench);
        z210test::FakeConsole console;
        console.PressAt(0, z210::kEscapeKey);
        EXPECT_EQ(z210clock::RunClock(console, z210clock::ProgramVersion{1, 0}, std::nullopt), 0) << c.what;
        EXPECT_EQ(console.output, std::string(kBanner) + " Не найдено ни одного устройства типа Z210!!!\n") << c.what;
        EXPECT_EQ(z210sim::CallCount("Z210_Create"), 0u) << c.what;
        EXPECT_EQ(console.discardedKeys, 1) << c.what;
    }
}

// Without a readable program version, the run returns kVersionUnreadable, -1000, before printing
// or creating anything.
TEST_F(ClockRun, UnreadableVersionEndsWithMinusThousandAndPrintsNothing) {
    EXPECT_EQ(z210clock::RunClock(console_, std::nullopt, std::nullopt), z210clock::kVersionUnreadable);
    EXPECT_EQ(z210clock::kVersionUnreadable, -1000);
    EXPECT_EQ(console_.output, "");
    EXPECT_EQ(z210sim::CallCount("Z210_Create"), 0u);
}

// Every row of the failure table: the text printed, the exit code, and the handle released.
TEST_F(ClockRun, EachFailurePrintsItsTextAndEndsWithItsCode) {
    // Only the end of the output is compared, the last text.size() bytes, so a row gives just the
    // text the failure leaves at the end.
    struct Case {
        std::vector<FaultRule> faults;
        std::string text;
        int exitCode;
        uint32_t created;  // handles created (and so to be freed)
        uint32_t opened;   // handles opened (and so to be closed)
    };
    // Builds a rule that makes the named operation fail with the given code. The call argument
    // selects which call fails, as the receive rows show: failing call 2 leaves one progress dot,
    // and failing call 1 leaves none.
    const auto fail = [](const char* operation, uint32_t call = 0, int32_t code = -14) {
        return FaultRule{operation, "", call, FaultRule::Action::Fail, code, 0};
    };
    const std::string injected = "Сбой устройства";
    // The created and opened counts show where releasing starts. A failed Z210_Create needs
    // nothing freed, and a failed open frees one handle but closes none. Every later step both
    // frees and closes it. When a receive fails before a failing stop, the exit code is still the
    // receive's -10.
    const Case cases[] = {
        // A list that cannot be read ends the run before any handle; the devices of the other
        // list are shown. Both failing: the boards' code.
        {{fail("P210_GetDevRecordsList"), fail("U210_UsbGetDevRecordsList", 0, -3)},
         "\n\n Ошибка чтения списка плат P-210 -14: " + injected +
             "!\n Ошибка чтения списка модулей U-210 -3: Недопустимое значение параметра!\n",
         -14, 0, 0},
        {{fail("P210_GetDevRecordsList", 1)},
         " Список обнаруженных устройств типа Z210:\n  1. Модуль U-210 (22113064)\n"
         " Ошибка чтения списка плат P-210 -14: " + injected + "!\n",
         -14, 0, 0},
        {{fail("U210_UsbGetDevRecordsList", 2, -5)},
         " Список обнаруженных устройств типа Z210:\n  1. Плата  P-210 (21040517)\n"
         " Ошибка чтения списка модулей U-210 -5: Устройство не найдено!\n",
         -5, 0, 0},
        {{fail("Z210_Create")}, "\n Ошибка создания описателя устройства!!!\n", z210clock::kHandleUnavailable, 0, 0},
        {{fail("Z210_OpenByDevRecord", 0, -6)},
         "\n\n Ошибка установления связи с устройством -6: Устройство занято!", -6, 1, 0},
        {{fail("Z210_GetDevInfo")},
         " Текущее устройство [1]:\n Ошибка получения служебной информации об устройстве: " + injected + "!", -14, 1,
          1},
        {{fail("Z210_SetLChannelCount")}, "\n Ошибка настройки устройства -14: " + injected + "!", -14, 1, 1},
        {{fail("Z210_SetLChannel", 3, -3)},
         "1.5\n\n Ошибка настройки устройства -3: Недопустимое значение параметра!", -3, 1, 1},
        {{fail("Z210_SetAdcFreq")}, "\n Ошибка настройки устройства -14: " + injected + "!", -14, 1, 1},
        {{fail("Z210_Configure")}, "\n Ошибка настройки устройства -14: " + injected + "!", -14, 1, 1},
        {{fail("Z210_StreamsEnable")}, "\n Ошибка настройки устройства -14: " + injected + "!", -14, 1, 1},
        {{fail("Z210_StreamsStart", 0, -13)},
         "\n Ошибка запуска сбора данных -13: Недопустимое состояние потоков данных!\n", -13, 1, 1},
        {{fail("Z210_Recv", 2, -9)},
         " .\r\n Ошибка приема данных -9: Переполнение входного буфера\n\n Сбор данных остановлен успешно\n", -9, 1,
          1},
        {{fail("Z210_ProcessData", 1, -11)},
         "\n\n Ошибка обработки данных -11: Нарушен порядок логических каналов в данных\n"
         "\n Сбор данных остановлен успешно\n",
         -11, 1, 1},
        {{fail("Z210_StreamsStop")}, " ..\r\n\n Ошибка останова сбора данных -14: " + injected + "\n", -14, 1, 1},
        {{fail("Z210_Recv", 1, -10), fail("Z210_StreamsStop")},
         "\n Ошибка приема данных -10: Устройство отключено\n\n Ошибка останова сбора данных -14: " + injected + "\n",
         -10, 1, 1},
    };
    for (const Case& c : cases) {
        Install(z210sim::DefaultBench());
        for (const auto& fault : c.faults) z210sim::AddFault(fault);
        z210test::FakeConsole console;
        // The escape is scripted at step 1. Rows that fail earlier never read it, and each run
        // still discards pending keys once.
        console.PressAt(1, z210::kEscapeKey);
        const int exitCode = z210clock::RunClock(console, z210clock::ProgramVersion{1, 0}, std::nullopt);
        // The first fault's operation labels every failure message of its row.
        const std::string& operation = c.faults.front().operation;
        EXPECT_EQ(exitCode, c.exitCode) << operation;
        ASSERT_GE(console.output.size(), c.text.size()) << operation;
        EXPECT_EQ(console.output.substr(console.output.size() - c.text.size()), c.text)
            << operation << "\n" << console.output;
        EXPECT_EQ(z210sim::CallCount("Z210_Free"), c.created) << operation;
        EXPECT_EQ(z210sim::CallCount("Z210_Close"), c.opened) << operation;
        EXPECT_EQ(console.discards, 1) << operation;
    }
}

// The first receive returns no data, so that progress step prints nothing. The next step already
// shows two dots, and the run ends with 0.
TEST_F(ClockRun, ReceivingNothingIsNoErrorAndStillAdvancesTheProgress) {
    z210sim::AddFault({"Z210_Recv", "", 1, FaultRule::Action::Short, 0, 0});
    console_.PressAt(2, z210::kEscapeKey);
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(console_.output.find("\n\n ..\r ...\r\n\n Сбор данных остановлен успешно\n"), std::string::npos)
        << console_.output;
    EXPECT_EQ(console_.output.find(" .\r"), std::string::npos);
}

// One cycle is fifteen growing dot lines and then sixteen spaces that blank the line. With the
// escape at step 17 the run shows 15 + 1 + 2 = 18 steps, each ending in a carriage return.
TEST_F(ClockRun, ProgressCyclesThroughFifteenDotsAndABlankLine) {
    console_.PressAt(17, z210::kEscapeKey);
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(console_.output.find(" ...............\r                \r .\r ..\r\n"), std::string::npos);
    EXPECT_EQ(CountOf(console_.output, "\r"), 18u);
}

// The first receive fails with -10 before the escape at step 0 is read, so the key is left for the
// discard at exit. The exit code is the receive's error.
TEST_F(ClockRun, EscapeWaitingWhenReceiveFailsIsDiscardedAtExit) {
    z210sim::AddFault({"Z210_Recv", "", 1, FaultRule::Action::Fail, -10, 0});
    console_.PressAt(0, z210::kEscapeKey);
    EXPECT_EQ(Run(), -10);
    EXPECT_EQ(console_.discardedKeys, 1);
    ExpectReleased(1);
}

// A SIGINT at step 1 ends the loop after two progress lines, as an escape would. The exit code is
// 128 + 2 = 130 instead of 0.
TEST_F(ClockRun, StopSignalStopsTheStreamsAndEndsWithTheSignalCode) {
    console_.SignalAt(1, SIGINT);
    EXPECT_EQ(Run(), 128 + SIGINT);
    EXPECT_NE(console_.output.find(" .\r ..\r\n\n Сбор данных остановлен успешно\n"), std::string::npos)
        << console_.output;
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStop"), 1u);
    ExpectReleased(1);
}

// An output that fails at its first write ends the run with kOutputFailed before any device call.
// The console keeps the system's message for the failure.
TEST_F(ClockRun, AFailingOutputStopsTheRunCleanlyWithExitCodeOne) {
    // From the start: no device is touched.
    console_.FailOutputAfter(0);
    EXPECT_EQ(Run(), z210clock::kOutputFailed);
    EXPECT_EQ(z210sim::CallCount("Z210_Create"), 0u);
    EXPECT_EQ(console_.OutputFailure(), "No space left on device");
}

TEST_F(ClockRun, AnOutputThatFailsWhileStreamingStopsTheStreams) {
    // The output fails 2000 bytes past the banner, after the start text is printed, so the failure
    // comes while streaming. The streams are stopped once and every handle is released.
    console_.FailOutputAfter(std::string(kBanner).size() + 2000);
    EXPECT_EQ(Run(), z210clock::kOutputFailed);
    EXPECT_NE(console_.output.find("нажмите клавишу 'ESCAPE' ..."), std::string::npos) << console_.output;
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStop"), 1u);
    ExpectReleased(1);
}

// A signal already pending at the start lets only the banner out and skips Z210_Create and the
// stream start. Keys are still discarded once.
TEST_F(ClockRun, AStopSignalBeforeTheStreamsRunSkipsTheDeviceStepsStillToCome) {
    console_.SignalAt(-1, SIGTERM);  // already there when the run starts
    EXPECT_EQ(Run(), 128 + SIGTERM);
    EXPECT_EQ(console_.output, kBanner);
    EXPECT_EQ(z210sim::CallCount("Z210_Create"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStart"), 0u);
    EXPECT_EQ(console_.discards, 1);
}

}  // namespace
