// What a value field of an input's panel says beside its digits: the look of a value whose
// reading lies outside its method's valid domain, the frequency field of a channel without a
// tone, and the hints that say why or how far the value can be trusted. Plain C++ without Qt.
#pragma once

#include <string>

#include "adc/core/measurement.h"

namespace z210 {

// The two kinds of value a field shows.
enum class FieldValue { Dc, Ac, Frequency };

struct FieldHint {
    bool doubtful = false;  // shown in the doubtful colour: the domain spoils this value
    bool noNumber = false;  // the field shows no number (a frequency without a tone)
    std::string hint;       // the field's hint
};

// The hint of one field of a measured reading, its value in millivolts or kilohertz as shown.
FieldHint HintFor(FieldValue field, const ChannelValues& values);

}  // namespace z210
