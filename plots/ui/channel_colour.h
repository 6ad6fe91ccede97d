// The colour of a channel's line, the same on every chart: hues spread so that neighbouring
// channels differ.
#pragma once

#include <QColor>

namespace z210::plots {

inline QColor ChannelColour(int channel) { return QColor::fromHsv((channel * 137) % 360, 230, 200); }

}  // namespace z210::plots
