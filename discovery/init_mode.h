// What an initialization run does: apply the settings only, or first find, open and configure a
// device.
#pragma once

#include <cstdint>

namespace z210 {

enum class InitMode : uint8_t { ApplySettings = 0, DiscoverDevice = 1 };

}  // namespace z210
