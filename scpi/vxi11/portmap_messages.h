// The portmapper (program 100000, version 2) calls the server makes: SET and UNSET of its
// program's port and GETPORT, with the XDR of their arguments and results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z210::scpi::vxi11 {

inline constexpr uint32_t kPortmapProgram = 100000;
inline constexpr uint32_t kPortmapVersion = 2;
inline constexpr uint16_t kPortmapPort = 111;
inline constexpr uint32_t kIpProtoTcp = 6;

enum class PortmapProc : uint32_t { Set = 1, Unset = 2, GetPort = 3 };

// The mapping (program, version, protocol, port) every one of the three procedures takes.
std::string MappingArguments(uint32_t program, uint32_t version, uint32_t protocol, uint32_t port);
// SET's and UNSET's boolean result.
std::optional<bool> ReadBoolResult(std::string_view results);
// GETPORT's port; 0 when the program is not registered.
std::optional<uint16_t> ReadPortResult(std::string_view results);

}  // namespace z210::scpi::vxi11
