/*
 * Builds the *RST state by writing the reset table's values over a copy of a fresh set-up. StateOf
 * then derives the full instrument state from that set-up, so settings the table leaves alone keep
 * the fresh file's values.
 */
#include "scpi/commands/reset_state.h"


namespace z210::scpi {

InstrumentState ResetState(const InstrumentConfig& fresh) {
    InstrumentConfig setup = fresh;
    setup.connectionMode = kResetConnectionMode;
    // Every input is checked, so all inputs of the connection mode are measured.
    setup.checked.fill(true);
    setup.ranges.fill(kResetRangeIndex);
    setup.types.fill(kParameterDc);
    // The set-up holds kilohertz: 500e3 Hz becomes 500 kHz.
    setup.adcRateKhz = kResetSampleRateHz / 1000.0;
    setup.averaging = kResetAveraging;
    setup.acquisitionTime = kResetApertureSeconds;
    setup.method = ComputationMethod::Sum;
    setup.amplitudeType = AmplitudeType::Rms;
    // Both generator channels get a constant 0 V signal, with amplitude and offset also at 0 V and
    // a 1 kHz frequency.
    for (DacChannelValues& channel : setup.dac) {
        channel.signalType = kConstantSignal;
        channel.constLevel = kResetSourceLevelVolts;
        channel.amplitude = kResetSourceLevelVolts;
        channel.offset = kResetSourceLevelVolts;
        channel.frequencyKhz = kResetSourceFrequencyHz / 1000.0;
    }
    return StateOf(setup);
}

}  // namespace z210::scpi
