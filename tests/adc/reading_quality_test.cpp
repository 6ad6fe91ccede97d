// The readings' uncertainties and statuses on records of known content: +-2u holds the truth in
// about 95 % of records with u matching the spread, the fit reaches the Cramér-Rao bound, and each
// signal outside a method's valid domain gets its status.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "reading_trials.h"

namespace {

using z210::ReadingDomain;
using z210::trials::Figures;
using z210::trials::Method;
using z210::trials::Rig;
using z210::trials::Signal;
using z210::trials::SineAt;

constexpr uint32_t kSamples = 4096;
constexpr int kRecords = 300;

Signal DcOnly() {
    Signal s;
    s.dc = 1.0;
    s.noise = 1e-3;
    return s;
}

Signal NoiseOnly() {
    Signal s;
    s.noise = 1e-2;
    return s;
}

Signal SecondTone() {
    Signal s = SineAt(200.3, 40);
    s.secondAmplitude = 0.1;
    s.secondCycles = 731.7;
    return s;
}

void ExpectCovered(const Figures::Value& v, const std::string& what) {
    ASSERT_GT(v.count, kRecords * 9 / 10) << what;
    EXPECT_GE(v.covered, 0.91) << what;
    EXPECT_LE(v.covered, 0.99) << what;
    EXPECT_NEAR(v.meanU / v.spread, 1.0, 0.15) << what;
}

struct CleanCase {
    const char* name;
    Signal signal;
    bool dcNearZero;  // the spectrum method's DC is a root of power: near 0 V it is not a plain estimate
};

TEST(ReadingQuality, TwoUHoldTheTruthOfCleanSignalsByEveryMethod) {
    const CleanCase cases[] = {
        {"60 dB on a bin", SineAt(200, 60, 0.5), false},
        {"20 dB on a bin", SineAt(200, 20, 0.5), false},
        {"40 dB at a bin edge", SineAt(200.5, 40, -0.3), false},
        {"40 dB, 12.3 cycles", SineAt(12.3, 40, -0.2), false},
    };
    for (const Method method : {Method::Sum, Method::Spectrum, Method::Fit}) {
        Rig rig(method, kSamples);
        for (const CleanCase& c : cases) {
            const std::string what = std::string(z210::trials::MethodName(method)) + ", " + c.name;
            const Figures f = rig.Run(c.signal, kRecords);
            EXPECT_GE(f.Share(ReadingDomain::Valid), 0.99) << what;
            ExpectCovered(f.dc, what + ": DC");
            ExpectCovered(f.ac, what + ": AC");
            if (method != Method::Sum) ExpectCovered(f.frequency, what + ": frequency");
        }
    }
}

TEST(ReadingQuality, DcOfADcInputIsCoveredAndTheSpectrumMethodsDcNearZeroIsNotUnderstated) {
    for (const Method method : {Method::Sum, Method::Spectrum, Method::Fit}) {
        Rig rig(method, kSamples);
        ExpectCovered(rig.Run(DcOnly(), kRecords).dc, std::string(z210::trials::MethodName(method)) + ", DC 1 V");
        const Figures nearZero = rig.Run(NoiseOnly(), kRecords);
        EXPECT_GE(nearZero.dc.covered, 0.91) << z210::trials::MethodName(method);
    }
}

// The sine fit at the bound: its spread against the Cramér-Rao bound of the four-parameter sine in
// white noise (amplitude 2 sigma^2 / N, offset sigma^2 / N, for many cycles), unbiased.
TEST(ReadingQuality, TheFitReachesTheCramerRaoBound) {
    Rig rig(Method::Fit, kSamples);
    for (const double cycles : {200.0, 200.5, 12.3, 2.3}) {
        const Signal s = SineAt(cycles, 30);
        const Figures f = rig.Run(s, kRecords);
        const double rmsBound = s.noise / std::sqrt(kSamples);  // of A / sqrt(2)
        const double dcBound = s.noise / std::sqrt(kSamples);
        EXPECT_GE(f.Share(ReadingDomain::Valid), 0.99) << cycles;
        EXPECT_LE(f.ac.spread / rmsBound, cycles < 5 ? 1.35 : 1.12) << cycles;
        EXPECT_LE(f.dc.spread / dcBound, cycles < 5 ? 1.6 : 1.12) << cycles;
        EXPECT_LE(std::fabs(f.ac.meanError) / f.ac.spread, 0.15) << cycles;
        EXPECT_LE(std::fabs(f.frequency.meanError) / f.frequency.spread, 0.15) << cycles;
    }
}

struct StatusCase {
    const char* name;
    Signal signal;
    ReadingDomain sum, spectrum, fit;
};

TEST(ReadingQuality, EverySignalOutsideAMethodsDomainGetsItsStatus) {
    const Signal nyquist = SineAt(kSamples / 2 - 3.3, 40);
    const Signal nearNyquist = SineAt(kSamples / 2 - 1.2, 40);
    const StatusCase cases[] = {
        {"-20 dB", SineAt(200.3, -20), ReadingDomain::NoTone, ReadingDomain::NoTone, ReadingDomain::NoTone},
        {"-30 dB", SineAt(200.3, -30), ReadingDomain::NoTone, ReadingDomain::NoTone, ReadingDomain::NoTone},
        {"noise only", NoiseOnly(), ReadingDomain::NoTone, ReadingDomain::NoTone, ReadingDomain::NoTone},
        {"DC only", DcOnly(), ReadingDomain::NoTone, ReadingDomain::NoTone, ReadingDomain::NoTone},
        {"0.7 cycles", SineAt(0.7, 40, -0.2), ReadingDomain::FewCycles, ReadingDomain::FewCycles,
         ReadingDomain::FewCycles},
        {"1.3 cycles", SineAt(1.3, 40, -0.2), ReadingDomain::FewCycles, ReadingDomain::FewCycles,
         ReadingDomain::FewCycles},
        {"2.3 cycles", SineAt(2.3, 40, -0.2), ReadingDomain::FewCycles, ReadingDomain::FewCycles,
         ReadingDomain::Valid},
        {"5.3 cycles", SineAt(5.3, 40, -0.2), ReadingDomain::FewCycles, ReadingDomain::FewCycles,
         ReadingDomain::Valid},
        {"Nyquist - 3.3 bins", nyquist, ReadingDomain::Valid, ReadingDomain::BandEdge, ReadingDomain::Valid},
        {"Nyquist - 1.2 bins", nearNyquist, ReadingDomain::Valid, ReadingDomain::BandEdge, ReadingDomain::BandEdge},
        {"second tone at -20 dBc", SecondTone(), ReadingDomain::Valid, ReadingDomain::Valid,
         ReadingDomain::FitResidual},
    };
    for (const Method method : {Method::Sum, Method::Spectrum, Method::Fit}) {
        Rig rig(method, kSamples);
        for (const StatusCase& c : cases) {
            const ReadingDomain expected = method == Method::Sum ? c.sum : method == Method::Spectrum ? c.spectrum : c.fit;
            const Figures f = rig.Run(c.signal, kRecords);
            EXPECT_GE(f.Share(expected), 0.99) << z210::trials::MethodName(method) << ", " << c.name;
        }
    }
}

// An AC status never takes the DC value: a DC input measured as AC+DC keeps its DC, and only a
// tone that reaches the DC bins marks it.
TEST(ReadingQuality, DcKeepsItsValueUnderAnAcStatus) {
    for (const Method method : {Method::Sum, Method::Spectrum, Method::Fit}) {
        Rig rig(method, kSamples);
        const z210::ChannelValues dc = rig.Measure(DcOnly(), 1, z210::kParameterAcDc);
        EXPECT_EQ(dc.domain, ReadingDomain::NoTone) << z210::trials::MethodName(method);
        EXPECT_FALSE(dc.dcAffected);
        EXPECT_NEAR(dc.dc, 1.0, 5 * dc.dcU);
        const z210::ChannelValues slow = rig.Measure(SineAt(2.3, 40, -0.2), 1, z210::kParameterAcDc);
        EXPECT_EQ(slow.dcAffected, method != Method::Fit) << z210::trials::MethodName(method);
    }
}

}  // namespace
