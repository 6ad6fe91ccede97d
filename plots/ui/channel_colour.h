// The colour of a channel's line, the same on every chart, in the chooser and in a figure.
#pragma once

#include <QColor>

#include "channel_palette.h"

namespace z210::plots {

inline QColor ChannelColour(int channel) { return QColor::fromRgb(static_cast<QRgb>(ChannelRgb(channel))); }

}  // namespace z210::plots
