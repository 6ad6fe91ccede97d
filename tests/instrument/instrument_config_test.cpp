// The set-up as numbers: the differential-channel rule, and what the run builders make of it.
#include <gtest/gtest.h>

#include <cstdint>

#include "adc/core/measurement.h"
#include "instrument/config_settings.h"
#include "instrument/instrument_config.h"
#include "settings_reader.h"

namespace z210test {
namespace {

using z210::InstrumentConfig;

// Each row gives the connection mode, the group box, the input's own box, the 0-based input index,
// and the expected result. In mode 1 only indices 0..15 exist, and the group box checks each of
// them even when unchecked. In mode 0 an unchecked input stays unchecked even with the group box
// on.
TEST(InstrumentConfig, OnlyInputsOneToSixteenExistInDifferentialModeAndTheGroupBoxChecksThemAll) {
    const struct {
        int mode;
        bool all, checked;
        size_t k;
        bool expected;
    } rows[] = {
        {0, false, true, 20, true},  {0, false, false, 3, false}, {0, true, false, 3, false},
        {1, false, true, 15, true},  {1, false, true, 16, false}, {1, true, false, 15, true},
        {1, true, false, 16, false}, {1, false, false, 0, false},
    };
    // The message prints the input 1-based, as k + 1.
    for (const auto& row : rows)
        EXPECT_EQ(z210::LoadedChannelChecked(row.mode, row.all, row.checked, row.k), row.expected)
            << "mode " << row.mode << " all " << row.all << " checked " << row.checked << " input " << row.k + 1;
}

// Each row switches the ADC, the generator and its two channels. ADC is in the mask when the ADC
// is on. DAC1 and DAC2 are in it only when the generator and that channel are both on, so a
// generator with both channels off gives 0.
TEST(InstrumentConfig, TheAcquisitionSetUpStreamsWhatTheSetUpPlaysAndCarriesItsValues) {
    const struct {
        bool adc, dac, dac1, dac2;
        uint32_t streams;
    } rows[] = {
        {true, false, true, true, Z210_STREAM_ADC},
        {true, true, true, false, Z210_STREAM_ADC | Z210_STREAM_DAC1},
        {true, true, false, true, Z210_STREAM_ADC | Z210_STREAM_DAC2},
        {false, true, true, true, Z210_STREAM_DAC1 | Z210_STREAM_DAC2},
        {false, true, false, false, 0},
    };
    for (const auto& row : rows) {
        InstrumentConfig config;
        config.adcEnabled = row.adc;
        config.dacEnabled = row.dac;
        config.dac[0].enabled = row.dac1;
        config.dac[1].enabled = row.dac2;
        config.connectionMode = 0;
        // Inputs 3 and 8 are checked. The table keeps them in index order, so its second entry is
        // physical 7 and index 7 maps to logical channel 1.
        config.checked[2] = config.checked[7] = true;
        config.ranges[7] = 4;
        config.types[7] = z210::kParameterAc;
        config.method = z210::ComputationMethod::Fft;
        config.acquisitionTime = 0.25;
        // Of the three rates, frameFreq takes the second and dacFreq the third; the averaging
        // passed to ChannelTableOf reappears in each table entry.
        const z210::AcquisitionSetup setup = z210::ToAcquisitionSetup(
            config, z210::ChannelTableOf(config, 4), {500e3, 250e3, 1e6}, {}, z210::NoSignalRule::IsStatus);
        EXPECT_EQ(setup.streamMask, row.streams) << row.adc << row.dac << row.dac1 << row.dac2;
        EXPECT_EQ(setup.setDacRate, row.dac);
        ASSERT_EQ(setup.channelTable.size(), 2u);
        EXPECT_EQ(setup.channelTable[1].physical, 7u);
        EXPECT_EQ(setup.channelTable[1].averaging, 4u);
        EXPECT_EQ(setup.lChannelOfChannel[7], 1);
        // An unchecked input has no logical channel.
        EXPECT_EQ(setup.lChannelOfChannel[3], z210::kNoLogicalChannel);
        EXPECT_EQ(setup.rangeIndex[7], 4);
        EXPECT_EQ(setup.parType[7], z210::kParameterAc);
        EXPECT_EQ(setup.frameFreq, 250e3);
        EXPECT_EQ(setup.dacFreq, 1e6);
        EXPECT_EQ(setup.acquisitionTime, 0.25);
        EXPECT_EQ(setup.method, z210::ComputationMethod::Fft);
        EXPECT_FALSE(setup.noSignalEndsRun);
    }
    // Even from an all-default set-up, the rule alone decides noSignalEndsRun.
    EXPECT_TRUE(z210::ToAcquisitionSetup({}, {}, {}, {}, z210::NoSignalRule::EndsRun).noSignalEndsRun);
}

TEST(InstrumentConfig, TheSettingsGeneratorValuesAreThePanelsAfterALoad) {
    z210::settings::SettingsValues values = z210::settings::DefaultSettingsValues();
    values.device.dac[0] = {true, 1, 1.23456, 4.0, 2.5, -0.0004};
    values.device.dac[1] = {true, 1, 0.0, -4.0, 0.0, 0.0};
    // FromSettings applies the same rounding and limits as entering a value on the panel.
    const InstrumentConfig config = z210::FromSettings(values);
    // To 0.001; above 0.001 kHz a sine amplitude is held to 5/sqrt(2) V as the panel shows it.
    EXPECT_EQ(config.dac[0], (z210::DacChannelValues{true, 1, 1.235, 3.536, 2.5, -0.0}));
    // At 0 kHz the amplitude keeps its sign.
    EXPECT_EQ(config.dac[1], (z210::DacChannelValues{true, 1, 0.0, -4.0, 0.0, 0.0}));
    // The ADC is on in the default settings.
    EXPECT_TRUE(config.adcEnabled);
}

}  // namespace
}  // namespace z210test
