// Exports the simulated operations under their library names, so the simulator can also be
// loaded as a shared library through Z210_API_LIBRARY, and the function that hands the bench
// configuration's error to the binding (see kConfigurationErrorSymbol).
#include "sim_library.h"

extern "C" {
#define Z210_FORWARD_TABLE z210sim::ApiTable()
Z210_API_OPERATIONS(Z210_FORWARD_TO_TABLE_ENTRY)
#undef Z210_FORWARD_TABLE

const char* Z210SIM_ConfigurationError() {
    static const std::string error = z210sim::LoadConfiguredBench();
    return error.c_str();
}
}
