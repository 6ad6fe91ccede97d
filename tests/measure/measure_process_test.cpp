// The built Z210_Measure as a child process on the default bench (inputs 3 to 6: DC levels, a
// sine, noise): a stop signal during a run without end, and during a run of a given length.
#include <cstring>

#include "measure_process.h"

namespace z210test {
namespace {

TEST(MeasureProcess, AStopSignalEndsTheRunWithWholeRecordsInTheFile) {
    constexpr size_t kChannels = 4;
    const struct {
        int signalNumber;
        const char* records;
        int exitCode;
    } cases[] = {
        {SIGINT, "0", 0},         // the way to end a run without end
        {SIGTERM, "0", 0},
        {SIGTERM, "1000", 143},   // cut short: 128 + the signal
    };
    for (const auto& row : cases) {
        const std::string what = std::string(strsignal(row.signalNumber)) + ", --records " + row.records;
        TempDir dir;
        const std::string output = dir.File("records.csv"), messages = dir.File("messages.txt");
        MeasureProcess measure({"--mode", "se", "--channels", "3-6", "--time", "0.05", "--records", row.records,
                                "--format", "csv", "--output", output},
                               messages);
        ASSERT_TRUE(measure.WaitForLines(output, 1 + 2 * kChannels)) << what << ": " << ReadFile(messages);
        measure.Signal(row.signalNumber);
        EXPECT_EQ(measure.Wait(), row.exitCode) << what << ": " << ReadFile(messages);
        EXPECT_EQ(ReadFile(messages), "") << what;
        const std::string text = ReadFile(output);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << what;
        const std::vector<CsvRow> rows = CsvRows(text);
        ASSERT_GE(rows.size(), 2 * kChannels) << what;
        EXPECT_EQ(rows.size() % kChannels, 0u) << what << ": whole records only\n" << text;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].record, i / kChannels + 1) << what;
            EXPECT_EQ(rows[i].channel, static_cast<int>(i % kChannels) + 3) << what;
            // A whole line: its DC value, and its AC value unless no tone stood out of the noise.
            EXPECT_TRUE(rows[i].dcMv && (rows[i].acMv || rows[i].status == "no-signal")) << what << ": line " << i + 2;
        }
    }
}

}  // namespace
}  // namespace z210test
