// How readings are answered: each its value in NR3, followed by the tags FORMat:READing asks
// for (the standard uncertainty, the channel, the record's UTC time), the readings joined by ",".
#pragma once

#include <span>
#include <string>

#include "scpi/commands/reading_memory.h"

namespace z210::scpi {

struct ReadingFormat {
    bool uncertainty = false;  // FORMat:READing:UNCertainty: the value's standard uncertainty u (NR3)
    bool channel = false;  // FORMat:READing:CHANnel: the channel number (NR1) after the value
    bool time = false;     // FORMat:READing:TIME: the record's UTC time, "YYYY-MM-DDThh:mm:ss.sssZ"
    bool operator==(const ReadingFormat&) const = default;
};

// One reading with its tags.
std::string ReadingText(const StoredReading& reading, const ReadingFormat& format);

// The readings in order, joined by ",".
std::string ReadingsText(std::span<const StoredReading> readings, const ReadingFormat& format);

}  // namespace z210::scpi
