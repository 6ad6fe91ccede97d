// The command line of Z210_Scpi, read and checked before anything else is done.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/manual/manual.h"

namespace z210::scpi {

inline constexpr const char* kDefaultListenAddress = "127.0.0.1";
inline constexpr uint16_t kDefaultPort = 5025;
inline constexpr uint32_t kDefaultIdleSeconds = 300;

struct ServerOptions {
    bool help = false;     // -h, --help
    bool version = false;  // -V, --version
    bool manPage = false;  // --help-man
    std::optional<std::string> device;  // a number in the list, or a serial
    std::optional<std::string> settingsFile;
    std::string listen = kDefaultListenAddress;  // checked as an address by the program
    uint16_t port = kDefaultPort;                // 0: any free port
    uint32_t idleSeconds = kDefaultIdleSeconds;  // a silent connection is closed after it; 0: never
    bool vxi11 = true;      // the VXI-11 channel; --no-vxi11 switches it off
    uint16_t vxi11Port = 0;  // 0: any free port, found by clients through rpcbind
    bool operator==(const ServerOptions&) const = default;
};

struct ServerOptionError {
    std::string text;
    bool operator==(const ServerOptionError&) const = default;
};

// Reads the arguments after the program name: values as the next argument or after "=" ("--port
// 5026", "--port=5026"); an option given twice keeps its last value.
std::variant<ServerOptions, ServerOptionError> ParseServerOptions(std::span<const std::string_view> args);

// Every option as the manual describes it, in the order --help lists them.
std::vector<manual::Item> ServerOptionItems();

// The program's manual: the options, the SCPI commands, examples, environment, files, exit codes.
manual::Manual ServerManual();

// The text of --help.
std::string ServerUsageText();

// The text of --help-man: the manual as a man page.
std::string ServerManPage();

}  // namespace z210::scpi
