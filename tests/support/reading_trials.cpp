/*
 * Builds synthetic records, runs them through the three measurement functions and tallies the
 * readings' errors against known truths. A Rig computes its analyzer window, that window's power,
 * sum and moments once, plus block spectra for the sum method alone, and keeps them in a private
 * Buffers set that every Measure reuses. Measure fills one record from a seed derived from the
 * record number, so a given number yields the same samples on every call and for every method. Run
 * measures each record twice, as AC+DC and as AC, and folds the results into Figures.
 */
#include "reading_trials.h"

#include <cmath>
#include <random>

namespace z210::trials {

// Fit falls through to the return after the switch, so any value outside the three names also
// comes out as fit.
const char* MethodName(Method method) {
    switch (method) {
        case Method::Sum: return "sum";
        case Method::Spectrum: return "spectrum";
        case Method::Fit: break;
    }
    return "fit";
}

Signal SineAt(double cycles, double snrDb, double dc) {
    Signal signal;
    signal.dc = dc;
    signal.amplitude = 1.0;
    signal.cycles = cycles;
    // Noise variance is the unit sine's mean square (0.5) over 10^(snr/10); e.g. 20 dB gives 0.5 /
    // 100 = 0.005, a sigma of about 0.0707.
    signal.noise = std::sqrt(0.5 / std::pow(10.0, snrDb / 10));
    return signal;
}

double Figures::Share(ReadingDomain domain) const {
    const auto found = domains.find(domain);
    // Zero records gives a share of 0 instead of a division by zero; a domain never seen also
    // gives 0.
    return records && found != domains.end() ? static_cast<double>(found->second) / records : 0.0;
}

struct Rig::Buffers {
    // Each of the four vectors holds n doubles, so Measure and the method calls work in place
    // without allocating per record.
    explicit Buffers(uint32_t n) : analyzer(n, nullptr), x(n), windowed(n), w(n), spectrum(n) {}
    TSpectrumAnalyzer analyzer;
    std::vector<double> x, windowed, w, spectrum;
    std::unique_ptr<BlockSpectrum> blocks;
    QualityInputs quality;
    double windowPower = 0.0;
    double windowSum = 0.0;
};

// The window is written into w, and its power, sum and moments are taken from the analyzer's
// window; only the sum method gets block spectra, so quality.blocks keeps its default for the
// other two.
Rig::Rig(Method method, uint32_t n) : method_(method), n_(n), buffers_(std::make_unique<Buffers>(n)) {
    Buffers& b = *buffers_;
    b.analyzer.MakeWindow(b.w.data(), kMeasurementWindowType);
    b.windowPower = WindowPower(b.analyzer.Window());
    b.windowSum = WindowSum(b.analyzer.Window(), n);
    b.quality.window = FindWindowType(kMeasurementWindowType);
    b.quality.moments = MomentsOf(b.analyzer.Window(), n);
    if (method == Method::Sum) {
        // blocks owns the block spectra, and quality.blocks is a non-owning pointer to them; both
        // live as long as the rig.
        b.blocks = std::make_unique<BlockSpectrum>(*b.quality.window, b.w.data(), n);
        b.quality.blocks = b.blocks.get();
    }
}

// Defined here, where Buffers is complete, as the unique_ptr's deleter requires.
Rig::~Rig() = default;

ChannelValues Rig::Measure(const Signal& signal, uint64_t record, int parameterType) {
    Buffers& b = *buffers_;
    // Seeding from the record number alone gives the AC+DC and AC measurements of one record in
    // Run identical samples, phases and noise.
    std::mt19937_64 random(0x5EED0000u + record);
    std::normal_distribution<double> noise(0.0, signal.noise);
    std::uniform_real_distribution<double> phase(0.0, 2 * M_PI);
    // Both phases are drawn before any noise, so the draw order fixes every record's contents;
    // reordering the draws changes them all.
    const double phi = phase(random), phi2 = phase(random);
    // Radians per sample are cycles in the record over n samples; e.g. 10 cycles in 1000 samples
    // step 2π/100 per sample.
    const double step = 2 * M_PI * signal.cycles / n_, step2 = 2 * M_PI * signal.secondCycles / n_;
    for (uint32_t i = 0; i < n_; ++i)
        b.x[i] = signal.dc + signal.amplitude * std::cos(step * i + phi) +
                 signal.secondAmplitude * std::cos(step2 * i + phi2) + noise(random);
    ChannelValues values;
    const StopFlags stop;
    // Each method gets the precomputed window figure it uses: the sum method the window sum, the
    // other two the window power and the frame rate. Only the fit takes a windowed scratch buffer
    // and the quality inputs by reference.
    switch (method_) {
        case Method::Sum:
            MeasureBySums(b.x.data(), b.w.data(), n_, parameterType, b.windowSum, AmplitudeType::Rms, stop, values,
                          &b.quality);
            break;
        case Method::Spectrum:
            MeasureBySpectrum(b.x.data(), b.w.data(), b.spectrum.data(), b.analyzer, parameterType, b.windowPower,
                              kFrameHz, AmplitudeType::Rms, stop, values, &b.quality);
            break;
        case Method::Fit:
            MeasureByFit(b.x.data(), b.windowed.data(), b.w.data(), b.spectrum.data(), b.analyzer, parameterType,
                         b.windowPower, kFrameHz, AmplitudeType::Rms, stop, values, b.quality);
            break;
    }
    return values;
}

namespace {

// Sums of the errors, not of the values, so that a spread far below the value keeps its digits.
struct Tally {
    double errorSum = 0, errorSquares = 0, uSum = 0;
    int count = 0, covered = 0;
    void Add(double value, double u, double truth) {
        // Non-finite readings are left out of every sum and of count, so count can fall below the
        // number of records.
        if (!std::isfinite(value) || !std::isfinite(u)) return;
        const double error = value - truth;
        ++count;
        errorSum += error;
        errorSquares += error * error;
        uSum += u;
        // A reading counts as covered when its error is within twice its stated uncertainty.
        if (std::fabs(error) <= 2 * u) ++covered;
    }
    Figures::Value Result() const {
        Figures::Value v;
        v.count = count;
        if (count == 0) return v;
        v.meanError = errorSum / count;
        // Sample standard deviation from the error sums, (Σe² − n·mean²)/(n − 1), clamped at 0
        // against rounding; e.g. errors 1 and 3 give (10 − 8)/1 = 2, a spread of √2.
        v.spread = count > 1 ? std::sqrt(std::max(0.0, (errorSquares - count * v.meanError * v.meanError) / (count - 1)))
                             : 0.0;
        v.meanU = uSum / count;
        v.covered = static_cast<double>(covered) / count;
        return v;
    }
};

}  // namespace

Figures Rig::Run(const Signal& signal, int records) {
    Tally dc, ac, frequency;
    Figures figures;
    figures.records = records;
    const double rms = signal.amplitude / std::sqrt(2.0);
    const double others = signal.secondAmplitude * signal.secondAmplitude / 2 + signal.noise * signal.noise;
    // For example, amplitude 1 and noise 0.1 with no second tone give √(0.5 + 0.01) ≈ 0.714 for
    // the sum method and 0.707 for the others.
    const double acTruth = method_ == Method::Sum ? std::sqrt(rms * rms + others) : rms;
    for (int r = 0; r < records; ++r) {
        const ChannelValues both = Measure(signal, static_cast<uint64_t>(r), kParameterAcDc);
        const ChannelValues acOnly = Measure(signal, static_cast<uint64_t>(r), kParameterAc);
        // Domains are counted from the AC-only reading, and AC and frequency are tallied only when
        // it is Valid, while DC comes from the AC+DC reading of every record.
        ++figures.domains[acOnly.domain];
        dc.Add(both.dc, both.dcU, signal.dc);
        if (acOnly.domain == ReadingDomain::Valid) {
            ac.Add(acOnly.ac, acOnly.acU, acTruth);
            // Frequency truth in Hz is cycles times the frame rate over n; e.g. 10 cycles in 1000
            // samples at 100 kHz is 1 kHz.
            frequency.Add(acOnly.frequency, acOnly.frequencyU, signal.cycles * kFrameHz / n_);
        }
    }
    figures.dc = dc.Result();
    figures.ac = ac.Result();
    figures.frequency = frequency.Result();
    return figures;
}

}  // namespace z210::trials
