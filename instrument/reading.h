// One reading of one input and one record of readings: the type every consumer of a run takes (the
// window's displays and log, the «Графики» page, Z210_Measure's table, CSV and JSON lines, the SCPI
// reading memory), so what a reading says is added in one place. Plain C++, no Qt, no device.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adc/core/spectrum_snapshot.h"
#include "adc/run/record_processing.h"
#include "settings/measurement_kinds.h"

namespace z210 {

// What a reading says about itself, in order of precedence.
enum class ReadingStatus : uint8_t {
    Ok,
    OverRange,         // the record held samples at the range's full-scale code: the input exceeds the range
    NoSignal,          // no tone stands out of the noise (or the spectrum's AC band is empty): no AC value
                       // and no frequency; a DC value stays
    FewCycles,         // the record holds too few of the tone's cycles for the method: its band reaches
                       // the DC bins (then the DC value is spoilt too, see dcAffected)
    BandEdge,          // the tone's band is cut at the Nyquist frequency
    NoConvergence,     // sine fit: it did not settle; the values are the spectrum method's
    ResidualNotWhite,  // sine fit: more than noise is left (another tone, distortion); the values
                       // are the spectrum method's
};

// "ok", "overload", "no-signal", "few-cycles", "band-edge", "no-convergence",
// "residual-not-white": the status as the record log and Z210_Measure's lines write it.
std::string_view StatusName(ReadingStatus status);

// One input's reading of a record. A value the input's type does not give is empty; so is an
// uncertainty the status makes meaningless (all of them over range, those of a value the tone's
// position spoils).
struct Reading {
    int channel = 1;          // the input's number, from 1
    double rangeVolts = 0.0;  // 10, 5, 2, 1, 0.5 or 0.2
    int parameterType = 0;    // 0 DC, 1 AC, 2 AC+DC
    std::optional<double> dcVolts, acVolts, frequencyHz;
    ReadingStatus status = ReadingStatus::Ok;
    // Standard uncertainties (k = 1) of the values, from the record's own noise: how far the
    // value would scatter from record to record, not the device's calibration accuracy.
    std::optional<double> dcU{}, acU{}, frequencyU{};
    bool dcAffected = false;  // the status spoils the DC value as well
};

// What every reading of a record shares.
struct RecordStamp {
    uint64_t record = 0;                        // from 1
    double seconds = 0.0;                       // from the run's start to the record's end
    std::chrono::system_clock::time_point utc;  // the record's end
    std::string serial;                         // the device's serial number
    double frameHz = 0.0;                       // samples per second of each channel, as the device ran
    uint32_t samples = 0;                       // samples per channel in the record (N)
    // The run's start, the moment `seconds` counts from: one value for all records of a run, so
    // that runs appended to one log stay apart. Nothing when the record's run is not known.
    std::optional<std::chrono::system_clock::time_point> runStart{};
};

// A record: its stamp, the readings of its measured inputs in input order, and the spectrum of
// one input when the run computed one for a display.
struct Record {
    RecordStamp stamp;
    std::vector<Reading> readings;
    std::shared_ptr<const SpectrumSnapshot> spectrum;

    // The reading of the input (from 1), or null when the record did not measure it.
    const Reading* Find(int channel) const;
};

// An input a run measures, as it was set when the run started.
struct RunChannel {
    int channel = 0;        // physical, 0-based: its panel is "Канал channel + 1"
    int rangeIndex = 0;     // 0 .. 5: 10, 5, 2, 1, 0.5 or 0.2 V
    int parameterType = 0;  // kParameterDc, kParameterAc or kParameterAcDc
};

// A run as its first record measures it: the inputs in panel order, the method, and what every
// record of it repeats (the device's serial, the rate each channel is sampled at, N).
struct RunDescription {
    std::vector<RunChannel> channels;
    ComputationMethod method = ComputationMethod::Sum;
    std::string serial;
    double frameHz = 0.0;
    uint32_t samples = 0;
    double adcHz = 0.0;  // the ADC conversion rate the device ran at
    // The run's start, as its records' stamps give it (RecordStamp::runStart).
    std::optional<std::chrono::system_clock::time_point> start{};
};

// What a run's records go to: a file's writer, the window's log, the «Графики» page, the SCPI
// reading memory.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void RunStarted(const RunDescription&) {}
    virtual void TakeRecord(const Record& record) = 0;
};

// The reading an input's panel shows of what the record measured: DC for DC and AC+DC, AC for AC
// and AC+DC, the frequency for AC by the spectrum method or the fit; no value with an empty AC band,
// no AC value or frequency without a tone. The status: OverRange when the record was over-range
// (the values stay), else what the measurement found of the tone.
Reading ReadingOf(int channel, double rangeVolts, int parameterType, bool spectrumMethod, const ChannelReading& measured);

// The readings of a record of the run: each input of its channel table, in input order.
std::vector<Reading> ReadingsOf(const AcquisitionSetup& setup, const RecordValues& values);

}  // namespace z210
