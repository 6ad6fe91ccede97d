// TOutputThread on the simulated bench with the real window: a run started with the start button
// feeds the checked channel; the thread's LED steps, the handshake without a DAC or with nothing to
// output, and a device failure shown once in the plain message box. Where the test starts the
// thread itself, it plays the acquisition side: it enables the DAC streams, raises AdcStreamsReady
// and starts the streams.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dac/ui/Outputthread.h"
#include "eventually.h"
#include "window_on_bench.h"
#include "z210_ranges.h"

namespace {

using z210test::Eventually;
using z210test::U;

constexpr double kCode = 5.0 / z210::kDacCodesPer5Volts;  // volts of one DAC code
const std::string kBoard = z210sim::DefaultBoard(1).serial;

constexpr const char* kChannelTwoOnly =
    "[Устройство Z210]\n"
    "ЦАП. Управление выводом данных=1\n"
    "ЦАП. Управление каналом 1=0\n"
    "ЦАП. Управление каналом 2=1\n"
    "ЦАП. Тип сигнала для канала 2=0\n"
    "ЦАП. Амплитуда постоянного сигнала для канала 2, В=-2.5\n";

// The window's steps as the thread runs them, with the LED switches recorded.
class RecordingWindow : public z210::OutputWindow {
public:
    explicit RecordingWindow(z210::TMainForm& form) : form_(form) {}
    z210::DacRunSnapshot TakeDacRunSnapshot() override { return z210::Probe(form_).Run().TakeDacRunSnapshot(); }
    void ShowDacLed(bool on) override {
        leds.push_back(on);
        z210::Probe(form_).Run().ShowDacLed(on);
    }
    std::vector<bool> leds;  // GUI thread only

private:
    z210::TMainForm& form_;
};

class OutputThread : public z210test::WindowOnBench {
protected:
    explicit OutputThread(z210sim::BenchSetup bench = z210sim::DefaultBench()) : WindowOnBench(std::move(bench)) {}

    // What the acquisition thread does before and after the preload.
    void EnableStreams(uint32_t mask) {
        ASSERT_EQ(Z210_Configure(form_.DeviceHandle(), 0), Z210_OK);
        ASSERT_EQ(Z210_StreamsEnable(form_.DeviceHandle(), mask), Z210_OK);
        z210::Probe(form_).Flags().AdcStreamsReady = true;
    }
    void StartStreams() { ASSERT_EQ(Z210_StreamsStart(form_.DeviceHandle()), Z210_OK); }
    // Starts the thread directly, as the window's thread control does.
    void StartThread() {
        thread_ = std::make_unique<z210::TOutputThread>(
            window_, z210::OutputFlags{z210::Probe(form_).Flags().DacThreadRunning, z210::Probe(form_).Flags().AdcStreamsReady, z210::Probe(form_).Flags().DacPreloaded});
        ASSERT_TRUE(thread_->Start());
        ASSERT_TRUE(Eventually([this] { return z210::Probe(form_).Flags().DacThreadRunning.load(); }));
    }
    // The thread's output has ended: the LED went off for good.
    bool OutputEnded() {
        return Eventually([this] { return window_.leds.size() >= 2 && !window_.leds.back(); });
    }
    uint32_t DeviceCalls() {
        uint32_t calls = 0;
        for (const char* operation : {"Z210_SetDacCoef", "Z210_PreloadStart", "Z210_PrepareData", "Z210_Send"})
            calls += z210sim::CallCount(operation);
        return calls;
    }
    ~OutputThread() override {
        if (!thread_) return;
        thread_->Terminate();
        thread_->WaitFor();
    }

    RecordingWindow window_{form_};
    std::unique_ptr<z210::TOutputThread> thread_;
};

TEST_F(OutputThread, ARunFromTheStartButtonFeedsTheCheckedChannelOnly) {
    WriteSettings(kChannelTwoOnly);
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();  // the acquisition thread enables and starts the streams
    ASSERT_TRUE(z210::Probe(form_).Flags().DacThreadRunning);
    EXPECT_TRUE(z210::Probe(form_).DacFlashLed()->Value());
    ASSERT_TRUE(Eventually([] { return z210sim::CallCount("Z210_PreloadStart") == 1; }));
    ASSERT_TRUE(Eventually([this] { return z210::Probe(form_).Flags().DacPreloaded.load(); }));
    EXPECT_TRUE(Eventually([] { return std::abs(z210sim::Counters(kBoard).dacOutput[1] + 2.5) <= kCode; }));
    EXPECT_EQ(z210sim::Counters(kBoard).dacOutput[0], 0.0) << "channel 1 is not fed";
    EXPECT_EQ(z210sim::CallCount("Z210_SetDacCoef"), 2u);

    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning);
    EXPECT_FALSE(z210::Probe(form_).DacFlashLed()->Value());
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(OutputThread, WithTheDacOffTheAcquisitionMayStartAtOnce) {
    WriteSettings("[Устройство Z210]\nЦАП. Управление выводом данных=0\nЦАП. Управление каналом 1=1\n");
    ASSERT_TRUE(RunInit(true));
    const uint32_t calls = DeviceCalls();
    StartThread();
    ASSERT_TRUE(OutputEnded());
    EXPECT_TRUE(z210::Probe(form_).Flags().DacPreloaded) << "without AdcStreamsReady";
    EXPECT_EQ(window_.leds, (std::vector<bool>{true, false}));
    EXPECT_EQ(DeviceCalls(), calls);
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(OutputThread, AFailureIsShownOnceInThePlainMessageBox) {
    WriteSettings(kChannelTwoOnly);
    ASSERT_TRUE(RunInit(true));
    struct Case {
        const char* operation;
        const char* text;
    };
    const Case cases[] = {
        {"Z210_PreloadStart", "Не могу выполнить функцию Z210_PreloadStart()!"},
        {"Z210_Send", "Не могу передать данные в модуль!"},  // every call fails
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        window_.leds.clear();
        z210::Probe(form_).Flags().DacPreloaded = false;
        z210sim::AddFault({c.operation, "", 0, z210sim::FaultRule::Action::Fail, Z210_ERR_INJECTED, 0});
        StartThread();
        EnableStreams(Z210_STREAM_DAC2);
        ASSERT_TRUE(OutputEnded()) << c.operation;
        ASSERT_EQ(dialogs_.size(), 1u) << c.operation;
        EXPECT_EQ(dialogs_[0].caption, U("Сообщение TOutputThread::Execute()!")) << c.operation;
        EXPECT_EQ(dialogs_[0].text, U(c.text)) << c.operation;
        EXPECT_EQ(dialogs_[0].kind, z210::DialogKind::Information) << c.operation;
        EXPECT_FALSE(dialogs_[0].styled) << c.operation;
        EXPECT_TRUE(z210::Probe(form_).Flags().DacPreloaded) << c.operation;
        EXPECT_EQ(window_.leds.front(), true) << c.operation;
        thread_->Terminate();
        thread_->WaitFor();
        z210sim::ClearFaults();
        ASSERT_EQ(Z210_StreamsDisable(form_.DeviceHandle(), Z210_STREAMS_ALL), Z210_OK);
    }
}

z210sim::BenchSetup BoardWithoutDac() {
    z210sim::BenchSetup bench;
    bench.devices.push_back(z210sim::DefaultBoard(1));
    bench.devices.back().hasDac = false;
    return bench;
}

class OutputThreadWithoutDac : public OutputThread {
protected:
    OutputThreadWithoutDac() : OutputThread(BoardWithoutDac()) {}
};

TEST_F(OutputThreadWithoutDac, TheLedBlinksOnceAndNothingElseHappens) {
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).Flags().AdcStreamsReady = true;
    const uint32_t calls = DeviceCalls();
    StartThread();
    ASSERT_TRUE(OutputEnded());
    EXPECT_EQ(window_.leds, (std::vector<bool>{true, false}));
    EXPECT_EQ(DeviceCalls(), calls);
    EXPECT_FALSE(z210::Probe(form_).Flags().DacPreloaded);
    EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
