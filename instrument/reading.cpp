/*
 * Turns a record's per-channel measurements into Readings and names their statuses. ReadingsOf
 * walks the set-up's inputs, skips those without a logical channel, and calls ReadingOf with the
 * range in volts, the type, and whether the method transforms the record. ReadingOf picks the
 * status, fills only the values the type asks for, and keeps an uncertainty only where the status
 * leaves it meaningful.
 */
#include "instrument/reading.h"

#include <algorithm>
#include <cmath>

#include "z210_ranges.h"

namespace z210 {

// ResidualNotWhite, and any value not listed, falls through to the last return.
std::string_view StatusName(ReadingStatus status) {
    switch (status) {
        case ReadingStatus::Ok: return "ok";
        case ReadingStatus::OverRange: return "overload";
        case ReadingStatus::NoSignal: return "no-signal";
        case ReadingStatus::FewCycles: return "few-cycles";
        case ReadingStatus::BandEdge: return "band-edge";
        case ReadingStatus::NoConvergence: return "no-convergence";
        case ReadingStatus::ResidualNotWhite: break;
    }
    return "residual-not-white";
}

const Reading* Record::Find(int channel) const {
    // Linear search; the first reading with the number wins, null when there is none.
    const auto found = std::find_if(readings.begin(), readings.end(), [channel](const Reading& r) { return r.channel == channel; });
    return found == readings.end() ? nullptr : &*found;
}

namespace {

// FitResidual, and any domain not listed, maps to ResidualNotWhite.
ReadingStatus StatusOf(ReadingDomain domain) {
    switch (domain) {
        case ReadingDomain::Valid: return ReadingStatus::Ok;
        case ReadingDomain::NoTone: return ReadingStatus::NoSignal;
        case ReadingDomain::FewCycles: return ReadingStatus::FewCycles;
        case ReadingDomain::BandEdge: return ReadingStatus::BandEdge;
        case ReadingDomain::FitNoConvergence: return ReadingStatus::NoConvergence;
        case ReadingDomain::FitResidual: break;
    }
    return ReadingStatus::ResidualNotWhite;
}

// A NaN or infinite uncertainty becomes an empty field.
std::optional<double> Known(double u) { return std::isfinite(u) ? std::optional<double>(u) : std::nullopt; }

}  // namespace

Reading ReadingOf(int channel, double rangeVolts, int parameterType, bool spectrumMethod, const ChannelReading& measured) {
    // Starts with no values and no uncertainties, status Ok and dcAffected false.
    Reading reading{channel, rangeVolts, parameterType, {}, {}, {}, ReadingStatus::Ok, {}, {}, {}, false};
    // With noSignal the domain is ignored and no value is filled. Over range still takes
    // precedence over NoSignal.
    if (measured.noSignal) {
        reading.status = measured.overRange ? ReadingStatus::OverRange : ReadingStatus::NoSignal;
        return reading;
    }
    const ReadingStatus found = StatusOf(measured.domain);
    // OverRange takes precedence over the domain's status, but the values are still filled below.
    // Over range also marks the DC value as affected, which drops its uncertainty.
    reading.status = measured.overRange ? ReadingStatus::OverRange : found;
    reading.dcAffected = measured.overRange || measured.dcAffected;
    // Only a NoTone domain counts as having no tone.
    const bool tone = found != ReadingStatus::NoSignal;
    // The tone's position spoils the AC value and the frequency's uncertainties, and the DC value's
    // when it reaches the DC bins; over range spoils them all.
    const bool acTrusted = !measured.overRange && found != ReadingStatus::FewCycles && found != ReadingStatus::BandEdge;
    const bool dcTrusted = !reading.dcAffected;
    // DC is given for types 0 and 2 even without a tone.
    if (parameterType == 0 || parameterType == 2) {
        reading.dcVolts = measured.dc;
        if (dcTrusted) reading.dcU = Known(measured.dcU);
    }
    if ((parameterType == 1 || parameterType == 2) && tone) {
        reading.acVolts = measured.ac;
        if (acTrusted) reading.acU = Known(measured.acU);
    }
    // The frequency goes only to type 1 (not AC+DC), and only when the method transforms the
    // record.
    if (parameterType == 1 && spectrumMethod && tone) {
        reading.frequencyHz = measured.frequency;
        if (acTrusted) reading.frequencyU = Known(measured.frequencyU);
    }
    return reading;
}

std::vector<Reading> ReadingsOf(const AcquisitionSetup& setup, const RecordValues& values) {
    std::vector<Reading> readings;
    for (size_t k = 0; k < kAdcChannelCount; ++k) {
        // Inputs without a logical channel are skipped, so the readings stay in input order,
        // numbered k + 1.
        if (setup.lChannelOfChannel[k] == kNoLogicalChannel) continue;
        readings.push_back(ReadingOf(static_cast<int>(k) + 1, RangeVoltsOf(setup.rangeIndex[k]), setup.parType[k],
                                     TransformsRecord(setup.method), values[k]));
    }
    return readings;
}

}  // namespace z210
