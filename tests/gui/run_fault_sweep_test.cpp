// Runs through the real window's start button on the unpaced default bench, each with one device
// failure injected: every operation that the acquisition thread (TMainThread) and the output
// thread (TOutputThread) call, failing at its first call or at its next call once the run
// streams; a short receive and a short send; the device unplugged during a block. Each row shows
// the dialogs of the failing threads with the operation's text (none for Z210_SetLChannel, whose
// result the run does not check: it measures on), the streams disabled and stopped afterwards,
// the start button idle, and the next run on the same device working (an unplugged board is
// plugged in again and found with "Обнаружить" first).
//
// Which call fails: "from the start" counts the operation's calls from the click on the start
// button; "once streaming" counts them from the moment the run shows its first record (the
// acquisition thread waits in that step, so its next calls are those of the second record) or,
// in a run without ADC, from the start of the streams. A record of 0.05 s is one receive block,
// so the second receive of a record is the first one of its flush.
//
// A failure of the output thread ends the output only: the acquisition goes on until the start
// button stops it. An unplugged device fails every thread that talks to it, and each thread shows
// its own first error: a run with ADC and DAC ends with one dialog per thread; in a run without
// ADC the acquisition thread's first call on the device after the unplug is its stop sequence, so
// its dialog comes with the stop.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "bench_run.h"
#include "eventually.h"
#include "window_on_bench.h"

namespace {

using z210sim::FaultRule;
using z210test::Eventually;
using z210test::RunKind;
using z210test::U;
using Action = FaultRule::Action;

const std::string kBoard = z210sim::DefaultBoard(1).serial;

constexpr RunKind kSumAdcDac{"sum", true, true};
constexpr RunKind kFftAdc{"fft", true, false};
constexpr RunKind kDacOnly{"sum", false, true};

enum class When { FromStart, OnceStreaming };
enum class Side { Acquisition, Output };

struct Expected {
    Side side;
    const char* text;     // null: any text
    bool atStop = false;  // shown when the start button stops the run
};

struct Row {
    RunKind run;
    When when;
    std::vector<FaultRule> faults;
    std::vector<Expected> dialogs;
};

FaultRule Fail(const char* operation, uint32_t call) {
    return {operation, "", call, Action::Fail, Z210_ERR_INJECTED, 0};
}
FaultRule Short(const char* operation, uint32_t call, uint32_t words) {
    return {operation, "", call, Action::Short, 0, words};
}
FaultRule Vanish(const char* operation, uint32_t call) { return {operation, "", call, Action::Vanish, 0, 0}; }

Expected Acq(const char* text) { return {Side::Acquisition, text}; }
Expected Out(const char* text) { return {Side::Output, text}; }

// The acquisition thread's texts.
constexpr const char* kDisableAll = "Не могу запретить синхронные потоки на ввод/вывод данных!";
constexpr const char* kStopAtStart = "Не могу остановить сбор данных!";
constexpr const char* kStopInSetUp = "Не могу остановить синхронные потоки на ввод/вывод данных!";
constexpr const char* kLChannelCount = "Не могу установить кол-во логических каналов!";
constexpr const char* kSetAdcFreq = "Не могу прочитаем реально установленные параметры работы АЦП!";
constexpr const char* kGetAdcFreq = "Не могу прочитать настройки работы АЦП из модуля!";
constexpr const char* kOutFreq = "Не могу установить частоту вывода данных!";
constexpr const char* kConfigure = "Не могу записать настройки в модуль!";
constexpr const char* kEnableAll = "Не могу разрешить синхронные потоки на ввод/вывод данных!";
constexpr const char* kStart = "Не могу стартануть синхронные потоки на ввод/вывод данных!";
constexpr const char* kReceive = "Не могу получить данные с модуля!";
constexpr const char* kNothingReceived = "Не принято ни одного отсчёта с модуля!";
constexpr const char* kWrongCountReceived = "Принято неправильное кол-во данных с модуля!";
constexpr const char* kDisableAdc = "Не могу разрешить синхронные потоки на ввод/вывод!";
constexpr const char* kProcess = "Не могу обработать полученные данные с модуля!";
constexpr const char* kGetLChannelCount = "Не могу считать кол-во логических каналов!";
constexpr const char* kFlush = "Не могу зачистить данные с модуля!";
constexpr const char* kEnableAdc = "Не могу разрешить синхронный поток на ввод данных!";
// The output thread's texts.
constexpr const char* kPreload = "Не могу выполнить функцию Z210_PreloadStart()!";
constexpr const char* kPrepare = "Не могу выполнить функцию Z210_PrepareData()!";
constexpr const char* kSend = "Не могу передать данные в модуль!";
constexpr const char* kStreamStates = "Не могу получить статусы синхронных потоков!";
constexpr const char* kNothingSent = "Не передано ни одного отсчёта в модуль!";
constexpr const char* kWrongCountSent = "Передано неправильное кол-во данных в модуль!";

// The set-up steps before the record is sized do the same for both methods; the "fft" rows repeat
// those after it, which the analyser and its buffers take part in.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsDisable", 1)}, {Acq(kDisableAll)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsStop", 1)}, {Acq(kStopAtStart)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsStop", 2)}, {Acq(kStopInSetUp)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetLChannelCount", 1)}, {Acq(kLChannelCount)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetLChannel", 1)}, {}},  // not checked: the run measures
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetAdcFreq", 1)}, {Acq(kSetAdcFreq)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetAdcCoef", 1)},
         {Acq("Не могу установить корр.коэф. АЦП для диапазона 0 !")}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetAdcCoef", 6)},
         {Acq("Не могу установить корр.коэф. АЦП для диапазона 5 !")}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_GetAdcFreq", 1)}, {Acq(kGetAdcFreq)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetOutFreq", 1)}, {Acq(kOutFreq)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_Configure", 1)}, {Acq(kConfigure)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsEnable", 1)}, {Acq(kEnableAll)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsStart", 1)}, {Acq(kStart)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_Recv", 1)}, {Acq(kReceive)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsDisable", 2)}, {Acq(kDisableAdc)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_ProcessAdcData", 1)}, {Acq(kProcess)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_GetLChannelCount", 1)}, {Acq(kGetLChannelCount)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_Recv", 2)}, {Acq(kFlush)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_StreamsEnable", 2)}, {Acq(kEnableAdc)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetDacCoef", 1)},
         {Out("Не могу установить корр.коэф. ЦАП для канала 0 !")}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_SetDacCoef", 2)},
         {Out("Не могу установить корр.коэф. ЦАП для канала 1 !")}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_PreloadStart", 1)}, {Out(kPreload)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_PrepareData", 1)}, {Out(kPrepare)}},
        {kSumAdcDac, When::FromStart, {Fail("Z210_Send", 1)}, {Out(kSend)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_Recv", 1)}, {Acq(kReceive)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_StreamsDisable", 1)}, {Acq(kDisableAdc)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_ProcessAdcData", 1)}, {Acq(kProcess)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_GetLChannelCount", 1)}, {Acq(kGetLChannelCount)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_Recv", 2)}, {Acq(kFlush)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_StreamsEnable", 1)}, {Acq(kEnableAdc)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_PrepareData", 1)}, {Out(kPrepare)}},
        {kSumAdcDac, When::OnceStreaming, {Fail("Z210_Send", 1)}, {Out(kSend)}},
        {kSumAdcDac, When::OnceStreaming, {Short("Z210_Recv", 1, 10)}, {Acq(kWrongCountReceived)}},
        {kSumAdcDac, When::OnceStreaming, {Short("Z210_Recv", 1, 0)}, {Acq(kNothingReceived)}},
        {kSumAdcDac, When::OnceStreaming, {Short("Z210_Send", 1, 10)}, {Out(kWrongCountSent)}},
        {kSumAdcDac, When::OnceStreaming, {Short("Z210_Send", 1, 0)}, {Out(kNothingSent)}},
        {kSumAdcDac, When::OnceStreaming, {Short("Z210_Send", 1, 10), Fail("Z210_GetEnabledStreams", 1)},
         {Out(kStreamStates)}},
        {kSumAdcDac, When::OnceStreaming, {Vanish("Z210_Recv", 1)}, {Acq(kReceive), Out(nullptr)}},
        {kSumAdcDac, When::OnceStreaming, {Vanish("Z210_Send", 1)}, {Out(kSend), Acq(nullptr)}},

        {kFftAdc, When::FromStart, {Fail("Z210_Configure", 1)}, {Acq(kConfigure)}},
        {kFftAdc, When::FromStart, {Fail("Z210_StreamsEnable", 1)}, {Acq(kEnableAll)}},
        {kFftAdc, When::FromStart, {Fail("Z210_StreamsStart", 1)}, {Acq(kStart)}},
        {kFftAdc, When::FromStart, {Fail("Z210_Recv", 1)}, {Acq(kReceive)}},
        {kFftAdc, When::FromStart, {Fail("Z210_ProcessAdcData", 1)}, {Acq(kProcess)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_Recv", 1)}, {Acq(kReceive)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_StreamsDisable", 1)}, {Acq(kDisableAdc)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_ProcessAdcData", 1)}, {Acq(kProcess)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_GetLChannelCount", 1)}, {Acq(kGetLChannelCount)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_Recv", 2)}, {Acq(kFlush)}},
        {kFftAdc, When::OnceStreaming, {Fail("Z210_StreamsEnable", 1)}, {Acq(kEnableAdc)}},
        {kFftAdc, When::OnceStreaming, {Short("Z210_Recv", 1, 10)}, {Acq(kWrongCountReceived)}},
        {kFftAdc, When::OnceStreaming, {Vanish("Z210_Recv", 1)}, {Acq(kReceive)}},

        {kDacOnly, When::FromStart, {Fail("Z210_StreamsDisable", 1)}, {Acq(kDisableAll)}},
        {kDacOnly, When::FromStart, {Fail("Z210_SetOutFreq", 1)}, {Acq(kOutFreq)}},
        {kDacOnly, When::FromStart, {Fail("Z210_Configure", 1)}, {Acq(kConfigure)}},
        {kDacOnly, When::FromStart, {Fail("Z210_StreamsEnable", 1)}, {Acq(kEnableAll)}},
        {kDacOnly, When::FromStart, {Fail("Z210_StreamsStart", 1)}, {Acq(kStart)}},
        {kDacOnly, When::FromStart, {Fail("Z210_SetDacCoef", 2)},
         {Out("Не могу установить корр.коэф. ЦАП для канала 1 !")}},
        {kDacOnly, When::FromStart, {Fail("Z210_PreloadStart", 1)}, {Out(kPreload)}},
        {kDacOnly, When::FromStart, {Fail("Z210_Send", 1)}, {Out(kSend)}},
        {kDacOnly, When::OnceStreaming, {Fail("Z210_PrepareData", 1)}, {Out(kPrepare)}},
        {kDacOnly, When::OnceStreaming, {Fail("Z210_Send", 1)}, {Out(kSend)}},
        {kDacOnly, When::OnceStreaming, {Short("Z210_Send", 1, 10)}, {Out(kWrongCountSent)}},
        {kDacOnly, When::OnceStreaming, {Vanish("Z210_Send", 1)}, {Out(kSend), {Side::Acquisition, kDisableAll, true}}},
    };
    return rows;
}

// The rows of one run kind that fail at the same point; they run one after another on one window.
struct Group {
    RunKind run;
    When when;
    bool operator==(const Group&) const = default;
};

std::vector<Group> Groups() {
    std::vector<Group> groups;
    for (const Row& row : Rows())
        if (std::find(groups.begin(), groups.end(), Group{row.run, row.when}) == groups.end())
            groups.push_back({row.run, row.when});
    return groups;
}

std::string GroupName(const Group& group) {
    return std::string(group.run.method) + (group.run.adc ? "Adc" : "") + (group.run.dac ? "Dac" : "") +
           (group.when == When::FromStart ? "FromTheStart" : "OnceStreaming");
}

void PrintTo(const Group& group, std::ostream* out) { *out << GroupName(group); }

std::string Describe(const Row& row) {
    std::string text = std::string(row.run.method) + (row.run.adc ? " ADC" : "") + (row.run.dac ? " DAC" : "") +
                       (row.when == When::FromStart ? ", from the start:" : ", once streaming:");
    for (const FaultRule& fault : row.faults) {
        const char* action = fault.action == Action::Fail ? "fail" : fault.action == Action::Short ? "short" : "vanish";
        text += " " + fault.operation + " call " + std::to_string(fault.call) + " " + action;
    }
    return text;
}

bool Unplugs(const Row& row) {
    return std::any_of(row.faults.begin(), row.faults.end(),
                       [](const FaultRule& fault) { return fault.action == Action::Vanish; });
}

QString Caption(Side side) {
    return side == Side::Acquisition ? U("Сообщение TMainThread::Execute()!!!") : U("Сообщение TOutputThread::Execute()!");
}

// The acquisition thread's styled dialog or the output thread's plain box, with the text.
bool Matches(const z210::DialogRequest& dialog, const Expected& expected) {
    const bool acquisition = expected.side == Side::Acquisition;
    return dialog.caption == Caption(expected.side) && (!expected.text || dialog.text == U(expected.text)) &&
           dialog.styled == acquisition &&
           dialog.kind == (acquisition ? z210::DialogKind::Error : z210::DialogKind::Information);
}

// The default bench, unpaced; a DAC FIFO of one and a half blocks, so that a generator run plays
// from its second block on.
z210sim::BenchSetup SweepBench() {
    z210sim::BenchSetup bench = z210sim::DefaultBench();
    bench.speed = 0;
    bench.dacFifoWords = 3u << 19;
    return bench;
}

class RunFaultSweep : public z210test::WindowOnBench, public ::testing::WithParamInterface<Group> {
protected:
    RunFaultSweep() : WindowOnBench(SweepBench()) {}

    void Start() { z210::Probe(form_).StartMultimeterLMDSpeedButton()->click(); }
    bool Idle() {
        return z210::Probe(form_).Flags().RunEnded.load() && z210::Probe(form_).StartMultimeterLMDSpeedButton()->text() == U("С   Т   А   Р   Т") &&
               !z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked();
    }
    bool Shown(const Expected& expected) {
        return std::any_of(dialogs_.begin(), dialogs_.end(),
                           [&](const z210::DialogRequest& dialog) { return Matches(dialog, expected); });
    }

    void UseRun(const RunKind& run) {
        WriteSettings(z210test::RunSettings(run).c_str());
        ASSERT_TRUE(RunInit(true));
    }

    // The run of the row, from the click on the start button to the idle button.
    void FailingRun(const Row& row) {
        const uint32_t starts = z210sim::CallCount("Z210_StreamsStart");
        const int records = records_.Shown();
        if (row.when == When::FromStart)
            for (const FaultRule& fault : row.faults) z210sim::AddFault(fault);
        else if (row.run.adc)
            records_.AtNextRecord([&row] {
                for (const FaultRule& fault : row.faults) z210sim::AddFault(fault);
            });
        Start();
        if (row.when == When::OnceStreaming && !row.run.adc) {
            ASSERT_TRUE(Eventually([&] { return z210sim::CallCount("Z210_StreamsStart") > starts; }));
            for (const FaultRule& fault : row.faults) z210sim::AddFault(fault);
        }
        const bool acquisitionFails = std::any_of(row.dialogs.begin(), row.dialogs.end(), [](const Expected& e) {
            return e.side == Side::Acquisition && !e.atStop;
        });
        ASSERT_TRUE(Eventually([&] {
            const bool shown = std::all_of(row.dialogs.begin(), row.dialogs.end(),
                                           [&](const Expected& e) { return e.atStop || Shown(e); });
            return shown && (!acquisitionFails || Idle()) && (!row.dialogs.empty() || records_.Shown() > records);
        }));
        if (!acquisitionFails) {
            EXPECT_FALSE(Idle()) << "the acquisition goes on";
            Start();  // stops the run
        }
        ASSERT_TRUE(Eventually([this] { return Idle(); }));
        records_.AtNextRecord(nullptr);
        z210sim::ClearFaults();
    }

    // The device after the run: its streams disabled and stopped (a running device refuses
    // Z210_Configure). An unplugged one is gone; it is plugged in again and found.
    void CheckDevice(const Row& row) {
        uint32_t mask = 0xFF;
        if (Unplugs(row)) {
            EXPECT_EQ(Z210_GetEnabledStreams(form_.DeviceHandle(), &mask), Z210_ERR_DEVICE_GONE);
            z210sim::InstallBench(SweepBench());
            ASSERT_TRUE(FindDevices());
            ASSERT_EQ(form_.Session().OpenSerial(), kBoard);
            return;
        }
        ASSERT_EQ(Z210_GetEnabledStreams(form_.DeviceHandle(), &mask), Z210_OK);
        EXPECT_EQ(mask, 0u);
        EXPECT_EQ(Z210_Configure(form_.DeviceHandle(), 0), Z210_OK);
    }

    // The next run: a record shown, or without ADC the generator playing.
    void NextRun(const Row& row) {
        const int records = records_.Shown();
        const uint32_t starts = z210sim::CallCount("Z210_StreamsStart");
        bool started = false;
        Start();  // stops the idle threads of the failed run and starts a new one
        ASSERT_TRUE(Eventually([&] {
            if (row.run.adc) return records_.Shown() > records;
            // The counters restart with the streams: read them from the poll after the start.
            if (started) return z210sim::Counters(kBoard).dacSamples > 0;
            started = z210sim::CallCount("Z210_StreamsStart") > starts;
            return false;
        }));
        Start();
        ASSERT_TRUE(Eventually([this] { return Idle(); }));
    }

    // Exactly the dialogs of the row, in any order.
    void CheckDialogs(const Row& row) {
        std::vector<z210::DialogRequest> shown = dialogs_;
        for (const Expected& expected : row.dialogs) {
            const auto match = std::find_if(shown.begin(), shown.end(),
                                            [&](const z210::DialogRequest& dialog) { return Matches(dialog, expected); });
            if (match == shown.end()) {
                ADD_FAILURE() << "no dialog " << Caption(expected.side).toStdString() << " "
                              << (expected.text ? expected.text : "(any text)");
                continue;
            }
            shown.erase(match);
        }
        for (const z210::DialogRequest& dialog : shown)
            ADD_FAILURE() << "another dialog: " << dialog.caption.toStdString() << " " << dialog.text.toStdString();
    }

    // Channel 4's records; a fault armed "once streaming" waits for one.
    z210test::RecordWatch records_{z210::Probe(form_).AdcFrames()[3]->Value1LMDEdit};
};

TEST_P(RunFaultSweep, EachDeviceFailureEndsWithItsDialogAndTheNextRunWorks) {
    const Group& group = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseRun(group.run));
    for (const Row& row : Rows()) {
        if (!(Group{row.run, row.when} == group)) continue;
        SCOPED_TRACE(Describe(row));
        dialogs_.clear();
        ASSERT_NO_FATAL_FAILURE(FailingRun(row));
        ASSERT_NO_FATAL_FAILURE(CheckDevice(row));
        ASSERT_NO_FATAL_FAILURE(NextRun(row));
        CheckDialogs(row);
    }
}

// One instance per group of rows, so that each runs on its own window within the test time-out.
INSTANTIATE_TEST_SUITE_P(Rows, RunFaultSweep, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& instance) { return GroupName(instance.param); });

}  // namespace
