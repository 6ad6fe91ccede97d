// The simulated device library: the operations of z210api.h over a bench of simulated devices,
// and the control interface that tests and the configuration file use.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../z210api_table.h"
#include "sim_bench.h"
#include "sim_clock.h"
#include "sim_device.h"

namespace z210sim {

// Environment variable naming the bench configuration file.
inline constexpr const char* kConfigVariable = "Z210_SIM_CONFIG";

// Built as a library (libz210sim.so), the simulator also exports this function, which is not a
// device operation: it installs the configured bench and returns the text LoadConfiguredBench
// gives, kept for the life of the library. The binding looks it up when present, so a bench
// configuration error reaches the tools as with the built-in simulator; a maker's library has
// no such function.
inline constexpr const char* kConfigurationErrorSymbol = "Z210SIM_ConfigurationError";
using ConfigurationErrorFunction = const char* (*)();

// The operations, served by the simulated bench.
const Z210ApiTable& ApiTable();

// Installs the bench configured by Z210_SIM_CONFIG (or the default bench) unless a bench is
// installed already. Returns an empty text, or why the configuration was refused (the bench is
// then empty).
std::string LoadConfiguredBench();

// Replaces the bench. Devices of the previous bench vanish: their handles' calls fail.
void InstallBench(const BenchSetup& bench);
// The time source of every device, now and after later installs.
void UseClock(std::shared_ptr<const Clock> clock);
void AddFault(const FaultRule& fault);
void ClearFaults();
// Makes the device vanish as if unplugged. False when no such device exists.
bool VanishDevice(const std::string& serial);
// How often an operation that can fail was called since the bench was installed (calls refused
// for a null argument are not counted).
uint32_t CallCount(const std::string& operation);
// Stream counters of a device (zeros when there is no such device).
DeviceCounters Counters(const std::string& serial);
// The ADC set-up the library holds for a device's open session: the logical channel table, the
// divider and the inter-frame delay as the set-up calls wrote them (nothing when there is no such
// device).
std::optional<AdcSetup> ProgrammedAdc(const std::string& serial);

}  // namespace z210sim
