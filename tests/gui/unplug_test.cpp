// The board unplugged in the middle of a run on the paced default bench (real time, so the run's
// threads wait in their receive and send calls): the calls fail, each thread that talks to the
// device shows its own first error once, the run ends, closing the window does not hang, and
// "Обнаружить" finds the module that is left.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <ostream>

#include "bench_run.h"
#include "eventually.h"
#include "window_on_bench.h"

namespace {

using z210test::Eventually;
using z210test::RunKind;
using z210test::U;

const std::string kBoard = z210sim::DefaultBoard(1).serial;
const std::string kModule = z210sim::DefaultModule(1).serial;

// Records of 0.5 s: five receive blocks.
constexpr RunKind kAdcAndDac{"sum", true, true, "0.5"};

const QString kAcquisitionCaption = U("Сообщение TMainThread::Execute()!!!");
const QString kOutputCaption = U("Сообщение TOutputThread::Execute()!");

class Unplug : public z210test::WindowOnBench {
protected:
    Unplug() : WindowOnBench(z210sim::DefaultBench()) {
        // The window's bench is unpaced; this one plays in real time.
        z210sim::BenchSetup bench = z210sim::DefaultBench();
        bench.dacFifoWords = 3u << 19;
        z210sim::InstallBench(bench);
    }

    void Start() { z210::Probe(form_).StartMultimeterLMDSpeedButton()->click(); }
    bool Idle() {
        return z210::Probe(form_).Flags().RunEnded.load() && z210::Probe(form_).StartMultimeterLMDSpeedButton()->text() == U("С   Т   А   Р   Т") &&
               !z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked();
    }
    long Count(const QString& caption) const {
        return std::count_if(dialogs_.begin(), dialogs_.end(),
                             [&](const z210::DialogRequest& dialog) { return dialog.caption == caption; });
    }
    // Starts a run and unplugs the board once it streams: with ADC while the acquisition thread
    // waits in the receive of the second record (its blocks of 0.1 s arrive in real time), without
    // ADC once the output has gone on for a while after the start of the streams.
    void UnplugDuringRun(const RunKind& run) {
        WriteSettings(z210test::RunSettings(run).c_str());
        ASSERT_TRUE(RunInit(true));
        ASSERT_EQ(form_.Session().OpenSerial(), kBoard);
        const uint32_t sends = z210sim::CallCount("Z210_Send");
        records_.AtNextRecord([this] { receivesAtRecord_ = z210sim::CallCount("Z210_Recv"); });
        Start();
        ASSERT_TRUE(Eventually([&] {
            if (run.adc) return receivesAtRecord_ > 0 && z210sim::CallCount("Z210_Recv") >= receivesAtRecord_ + 2;
            return z210sim::CallCount("Z210_StreamsStart") > 0 && z210sim::CallCount("Z210_Send") > sends + 20;
        }));
        ASSERT_TRUE(dialogs_.empty());
        ASSERT_TRUE(z210sim::VanishDevice(kBoard));
    }

    z210test::RecordWatch records_{z210::Probe(form_).AdcFrames()[3]->Value1LMDEdit};
    uint32_t receivesAtRecord_ = 0;  // the receives made until the first record was shown
};

// Each thread that talks to the device reports what the unplug did to it: with ADC the
// acquisition thread's receive fails at once, without ADC its first call on the device is the
// stop sequence at the close. The output thread's text depends on the step it was in (its send, or
// the preparation of the next block).
struct CloseCase {
    RunKind run;
    const char* acquisitionText;
    bool acquisitionAtClose;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << (c.run.adc ? "ADC and DAC" : "DAC only"); }

class UnplugAndClose : public Unplug, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnplugAndClose, EachThreadShowsItsFirstErrorOnceAndTheWindowCloses) {
    const CloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(UnplugDuringRun(c.run));
    ASSERT_TRUE(Eventually([&] {
        return Count(kOutputCaption) == 1 && (c.acquisitionAtClose || (Count(kAcquisitionCaption) == 1 && Idle()));
    }));
    EXPECT_EQ(Count(kAcquisitionCaption), c.acquisitionAtClose ? 0 : 1);
    EXPECT_NE(Idle(), c.acquisitionAtClose) << "a run without ADC goes on until it is stopped";

    form_.close();  // stops the threads and lets the device go
    EXPECT_FALSE(z210::Probe(form_).Flags().MainThreadRunning.load());
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning.load());
    EXPECT_EQ(form_.DeviceHandle(), nullptr);
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(Count(kOutputCaption), 1);
    ASSERT_EQ(Count(kAcquisitionCaption), 1);
    const auto acquisition = std::find_if(dialogs_.begin(), dialogs_.end(), [](const z210::DialogRequest& dialog) {
        return dialog.caption == kAcquisitionCaption;
    });
    EXPECT_EQ(acquisition->text, U(c.acquisitionText));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, UnplugAndClose,
    ::testing::Values(CloseCase{kAdcAndDac, "Не могу получить данные с модуля!", false},
                      CloseCase{{"sum", false, true}, "Не могу запретить синхронные потоки на ввод/вывод данных!", true}),
    [](const ::testing::TestParamInfo<CloseCase>& instance) { return instance.param.run.adc ? "AdcAndDac" : "DacOnly"; });

TEST_F(Unplug, FindDeviceThenOpensTheModuleThatIsLeft) {
    ASSERT_NO_FATAL_FAILURE(UnplugDuringRun(kAdcAndDac));
    ASSERT_TRUE(Eventually([this] { return Idle() && Count(kOutputCaption) == 1; }));
    dialogs_.clear();

    ASSERT_TRUE(FindDevices());
    ASSERT_EQ(z210::Probe(form_).ModulesComboBox()->count(), 1);
    EXPECT_TRUE(z210::Probe(form_).ModulesComboBox()->itemText(0).contains(QString::fromStdString(kModule)));
    EXPECT_EQ(form_.Session().OpenSerial(), kModule);
    EXPECT_EQ(form_.Session().State(), z210::DeviceState::Configured);

    const int records = records_.Shown();
    Start();
    ASSERT_TRUE(Eventually([&] { return records_.Shown() > records; })) << "a run on the module";
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
