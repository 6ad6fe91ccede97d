// Exports the simulated operations under their library names, so the simulator can also be
// loaded as a shared library through Z210_API_LIBRARY.
#include <cstdio>

#include "sim_library.h"

namespace {

// A loaded library has no caller to hand a configuration error to: it says so on stderr.
bool ReportConfigurationError() {
    const std::string error = z210sim::LoadConfiguredBench();
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return error.empty();
}

const Z210ApiTable& Table() {
    static const bool configured = ReportConfigurationError();
    (void)configured;
    return z210sim::ApiTable();
}

}  // namespace

extern "C" {
#define Z210_FORWARD_TABLE Table()
Z210_API_OPERATIONS(Z210_FORWARD_TO_TABLE_ENTRY)
#undef Z210_FORWARD_TABLE
}
