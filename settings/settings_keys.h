// Section and key names of Z210_Metr.ini, exactly as the file holds them (the runs of blanks and
// the Latin letters included).
#pragma once

#include <QString>

namespace z210::settings {

// Sections.
QString AppSection();        // "Приложение. Общие"
QString DiscoverySection();  // "Приложение. Обнаружение"
QString DeviceSection();     // "Устройство Z210"

// "Приложение. Общие"
QString AutoSaveKey();
QString WindowTopKey();
QString WindowLeftKey();
QString CalibrationSourceKey();
// "Приложение. Обнаружение"
QString SerialKey();

// "Устройство Z210"
QString ComputationMethodKey();
QString AmplitudeTypeKey();
QString MaxAcquisitionTimeKey();  // its "M" and final "c" are Latin
QString AdcEnabledKey();
QString AdcFrequencyKey();
QString InputConnectionKey();
QString AveragingKey();
QString AllChannelsKey();
QString AdcChannelKey(int channel);  // channel 1..32
QString GroupRangeKey();
QString ChannelRangeKey(int channel);
QString GroupParameterTypeKey();
QString ChannelParameterTypeKey(int channel);

enum class PrecisionKind { Dc, Ac, Fr };
// The range's volts as "%4.1f" ("10.0", " 5.0", ..., " 0.2").
QString RangeKeyText(int range);
QString PrecisionKey(int range, PrecisionKind kind);  // range 0..5

QString DacEnabledKey();
QString DacFrequencyKey();
QString DacChannelKey(int channel);  // channel 1, 2
QString DacSignalTypeKey(int channel);
QString DacConstantAmplitudeKey(int channel);
QString DacSineAmplitudeKey(int channel);
QString DacSineFrequencyKey(int channel);
QString DacSineOffsetKey(int channel);

}  // namespace z210::settings
