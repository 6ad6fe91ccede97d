// Z210_Measure run in this process against a simulated bench: the arguments in, the exit code,
// the records and the messages out; and the CSV records read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/log/csv_log.h"
#include "decimal_text.h"
#include "measure_program.h"
#include "sim_library.h"

namespace z210test {

// The program's exit code with everything it wrote to standard output and standard error.
struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

// One CSV record line.
struct CsvRow {
    // The 17 CSV columns in file order; dcMv, acMv, khz and the three u-fields are empty when
    // their column is empty.
    uint64_t record = 0;
    double seconds = 0;
    int channel = 0;  // 1-based
    double rangeVolts = 0;
    std::string type;
    std::optional<double> dcMv, acMv, khz;
    std::string status, utc, serial;
    double frameKhz = 0;
    uint32_t n = 0;
    std::optional<double> dcUMv, acUMv, uKhz;
    std::string run;
};

// The CSV header line, without its line feed.
inline std::string CsvHeaderLine() {
    const std::string header = z210::CsvHeader();
    // CsvHeader ends in a line feed, which is cut here so the result compares with a line from
    // SplitLines.
    return header.substr(0, header.size() - 1);
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline splits at each line feed, so a trailing line feed adds no empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows after the header; a line that is no complete row fails the test.
inline std::vector<CsvRow> CsvRows(const std::string& text) {
    std::vector<CsvRow> rows;
    const std::vector<std::string> lines = SplitLines(text);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return rows;
    EXPECT_EQ(lines[0], CsvHeaderLine());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        // The appended comma makes getline also yield a last field that is empty, which it would
        // otherwise drop; "a,b," then gives three fields, not two.
        std::istringstream in(lines[i] + ",");
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        EXPECT_EQ(fields.size(), 17u) << lines[i];
        // A line without 17 fields fails the test through the EXPECT above and is skipped, so
        // every returned row is complete.
        if (fields.size() != 17) continue;
        const auto optional = [](const std::string& f) {
            // An empty field becomes no value, and so does a field ParseDecimal cannot read.
            // Required numeric columns fall back to 0 or -1 instead of stopping the test.
            return f.empty() ? std::nullopt : z210::ParseDecimal<double>(f);
        };
        rows.push_back({z210::ParseDecimal<uint64_t>(fields[0]).value_or(0), z210::ParseDecimal<double>(fields[1]).value_or(-1),
                        z210::ParseDecimal<int>(fields[2]).value_or(0), z210::ParseDecimal<double>(fields[3]).value_or(0),
                        fields[4], optional(fields[5]), optional(fields[6]), optional(fields[7]), fields[8], fields[9],
                        fields[10], z210::ParseDecimal<double>(fields[11]).value_or(-1),
                        z210::ParseDecimal<uint32_t>(fields[12]).value_or(0), optional(fields[13]), optional(fields[14]),
                        optional(fields[15]), fields[16]});
    }
    return rows;
}

class MeasureBench : public ::testing::Test {
protected:
    // Faults and the clock are reset after each test, so a ManualClock or injected fault cannot
    // carry into the next test.
    void TearDown() override {
        z210sim::ClearFaults();
        z210sim::UseClock(std::make_shared<z210sim::SteadyClock>());
    }

    // speed 0: unpaced, a receive returns at once.
    void Install(std::vector<z210sim::DeviceModel> devices, double speed = 0) {
        z210sim::BenchSetup bench;
        bench.devices = std::move(devices);
        // Speed 0 means unpaced: a receive returns at once.
        bench.speed = speed;
        z210sim::InstallBench(bench);
    }

    // The program runs in this process on string streams with a fresh stop request. The views
    // point into args, which outlives the call.
    static Outcome Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        z210::StopRequest stop;
        const std::vector<std::string_view> views(args.begin(), args.end());
        const int code = z210::measure::RunProgram(views, {out, err}, stop);
        return {code, out.str(), err.str()};
    }
};

}  // namespace z210test
