// The run-time binding: the simulator by default, a shared library named by Z210_API_LIBRARY.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "sim_library.h"
#include "z210binding.h"

namespace z210test {
namespace {

// Runs the probe through a shell with Z210_API_LIBRARY and Z210_SIM_CONFIG unset, then the given
// assignments added, and returns all it printed. A failed popen leaves the output empty, and
// pclose as the deleter waits for the child to end.
std::string Probe(const std::string& environment) {
    const std::string command = "env -u Z210_API_LIBRARY -u Z210_SIM_CONFIG " + environment + " " + Z210_PROBE;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

// The last call is kept per thread. A new thread starts with no operation, and its StreamsStop on
// the unopened handle is noted only for that thread, so this thread still sees P210_Open.
TEST(Binding, EachThreadKnowsWhichOperationLastGaveItAResultCode) {
    z210sim::InstallBench(z210sim::DefaultBench());
    const Z210_HANDLE h = Z210_Create();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(P210_Open(h, "00000000"), Z210_ERR_NO_DEVICE);
    Z210_GetLibraryVersion();  // no result code: not noted
    z210::LibraryCall other;
    std::thread([&] {
        other = z210::LastLibraryCall();
        EXPECT_EQ(other.operation, nullptr);
        Z210_StreamsStop(h);
        other = z210::LastLibraryCall();
    }).join();
    const z210::LibraryCall mine = z210::LastLibraryCall();
    EXPECT_EQ(std::string(mine.operation), "P210_Open");
    EXPECT_EQ(mine.result, Z210_ERR_NO_DEVICE);
    EXPECT_EQ(std::string(other.operation), "Z210_StreamsStop");
    EXPECT_EQ(other.result, Z210_ERR_NOT_OPEN);
    Z210_Free(h);
}

TEST(Binding, DefaultsToTheSimulatedDevices) {
    const std::string out = Probe("");
    // An empty error line means the binding succeeded.
    EXPECT_NE(out.find("error=\n"), std::string::npos) << out;
    EXPECT_NE(out.find("provider=simulated devices"), std::string::npos) << out;
    EXPECT_NE(out.find("boards=1"), std::string::npos) << out;
}

TEST(Binding, LoadsTheLibraryNamedInTheEnvironment) {
    const std::string path = Z210_SIM_MODULE;
    const std::string out = Probe("Z210_API_LIBRARY=" + path);
    EXPECT_NE(out.find("error=\n"), std::string::npos) << out;
    // The provider is reported as the library path itself.
    EXPECT_NE(out.find("provider=" + path), std::string::npos) << out;
    EXPECT_NE(out.find("boards=1"), std::string::npos) << out;
}

TEST(Binding, AMissingLibraryOrSymbolIsAClearError) {
    std::string out = Probe("Z210_API_LIBRARY=/nonexistent/libz210api.so");
    EXPECT_NE(out.find("error=Не могу загрузить библиотеку устройств '/nonexistent/libz210api.so'"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("result=-16"), std::string::npos) << "calls fail instead of crashing: " << out;

    out = Probe(std::string("Z210_API_LIBRARY=") + Z210_INCOMPLETE_MODULE);
    // The incomplete module exports only Z210_GetLibraryVersion, so the error names the missing
    // functions, starting with these two.
    EXPECT_NE(out.find("нет функций: Z210_Create, Z210_Free"), std::string::npos) << out;
    // Z210_GetLibraryVersion is exported, so it must not appear in the list of missing functions.
    EXPECT_EQ(out.find("Z210_GetLibraryVersion,"), std::string::npos) << "present symbols are not named: " << out;
}

// The same for the built-in simulator and for the simulator loaded as a library.
TEST(Binding, ABrokenBenchConfigurationIsReportedAndLeavesTheBenchEmpty) {
    const std::string path = ::testing::TempDir() + "broken_bench.ini";
    const std::pair<const char*, const char*> files[] = {
        {"[bench]\nboards = many\n", "line 2: expected a whole number, found 'many'"},
        {"[bench]\nmodules = 1\nboards = 65\n", "line 3: boards must be from 0 to 64, found 65"},
    };
    const std::string library = Z210_SIM_MODULE;
    const std::string providers[] = {"", "Z210_API_LIBRARY=" + library};
    for (const auto& [text, error] : files) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the probe reads it.
        std::ofstream(path) << text;
        for (const auto& provider : providers) {
            // Each broken file is tried with both the built-in simulator and the simulator loaded
            // as a library.
            const std::string out = Probe(provider + " Z210_SIM_CONFIG=" + path);
            EXPECT_NE(out.find("error=Z210_SIM_CONFIG: " + path + ": " + error + "\n"), std::string::npos) << out;
            // A rejected configuration leaves no boards at all.
            EXPECT_NE(out.find("boards=0"), std::string::npos) << out;
        }
    }
}

}  // namespace
}  // namespace z210test
