// The bench configuration file: a small INI text read from Z210_SIM_CONFIG (format in README.md).
#pragma once

#include <string>

#include "sim_bench.h"

namespace z210sim {

// Parses a configuration text. Returns an empty text and fills bench, or returns the error
// ("line N: ...") and leaves bench as it was.
std::string ParseBenchConfig(const std::string& text, BenchSetup& bench);
std::string LoadBenchConfig(const std::string& path, BenchSetup& bench);

}  // namespace z210sim
