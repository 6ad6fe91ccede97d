// The built Z210_Measure and its output: an existing file is kept when the run cannot start, the
// default replaces and --append adds, a write failure leaves whole records, every write to the
// standard output is checked, and a reader that stops reading or goes away.
#include <fcntl.h>

#include <algorithm>

#include "full_pipe.h"
#include "measure_process.h"

namespace z210test {
namespace {

// Sentinel contents that must survive, byte for byte, any run that fails before writing.
const std::string kKept = "PRECIOUS\n";
const std::string kHeader = CsvHeaderLine();

// Truncates or creates the file in binary mode, so the text is written exactly as given.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each row must fail before touching the output. The refusals of options, settings or timing exit
// 2, while the bench refusing the rate exits 1; either way a message is written and the file still
// holds kKept.
TEST(MeasureOutput, AnExistingFileIsKeptWhenTheRunCannotStart) {
    TempDir dir;
    const std::string config = dir.File("bench.ini");
    // This bench section makes the simulated Z210_SetAdcFreqDivider call fail with code -14.
    WriteFile(config, "[fault]\noperation = Z210_SetAdcFreqDivider\naction = fail\ncode = -14\n");
    const std::string notSettings = dir.File("not.ini");
    WriteFile(notSettings, "hello\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string simConfig;
        int exitCode;
    } rows[] = {
        {"no such device", {"--device", "9"}, "", 2},
        {"no settings in the file", {"--settings", notSettings}, "", 2},
        {"a channel the mode lacks", {"--mode", "diff", "--channels", "20"}, "", 2},
        {"a time the records cannot hold", {"--mode", "se", "--channels", "3", "--method", "fft", "--time", "100"}, "", 2},
        {"the device refuses the rate", {}, config, 1},
    };
    for (const auto& row : rows) {
        const std::string output = dir.File("keep.csv"), messages = dir.File("messages.txt");
        // The sentinel is rewritten before every row, so one row's result cannot mask another's.
        WriteFile(output, kKept);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"--format", "csv", "--output", output});
        // Only the last row sets a bench configuration; an empty path unsets Z210_SIM_CONFIG for
        // the child.
        MeasureProcess measure(args, messages, ChildSetup::SimConfig(row.simConfig));
        EXPECT_EQ(measure.Wait(), row.exitCode) << row.what << ": " << ReadFile(messages);
        EXPECT_NE(ReadFile(messages), "") << row.what;
        EXPECT_EQ(ReadFile(output), kKept) << row.what;
    }
}

// Five faults, each in csv and json, with and without --append, make 20 runs. Each must exit 1
// with a message and leave the sentinel untouched, since none reaches a first record.
TEST(MeasureOutput, AnExistingFileIsKeptByEveryFailureBeforeTheFirstRecord) {
    TempDir dir;
    const struct {
        const char* what;
        const char* fault;  // a [fault] section of the bench
    } rows[] = {
        {"the open fails", "operation = P210_Open\naction = fail\ncode = -5\n"},
        {"the configuration fails", "operation = Z210_SetAdcFreqDivider\naction = fail\ncode = -14\n"},
        {"the streams do not start", "operation = Z210_StreamsStart\naction = fail\ncode = -14\n"},
        {"the device vanishes on the first receive", "operation = Z210_Recv\ncall = 1\naction = vanish\n"},
        {"the first receive fails", "operation = Z210_Recv\ncall = 1\naction = fail\ncode = -14\n"},
    };
    for (const auto& row : rows) {
        const std::string config = dir.File("bench.ini");
        // The same bench.ini path is overwritten for each fault, so each row's section replaces
        // the last one.
        WriteFile(config, std::string("[fault]\n") + row.fault);
        for (const char* format : {"csv", "json"}) {
            for (const bool append : {false, true}) {
                const std::string what = std::string(row.what) + ", " + format + (append ? ", --append" : "");
                const std::string output = dir.File("keep.out"), messages = dir.File("messages.txt");
                WriteFile(output, kKept);
                std::vector<std::string> args = {"--records", "2", "--format", format, "--output", output};
                if (append) args.push_back("--append");
                MeasureProcess measure(args, messages, ChildSetup::SimConfig(config));
                EXPECT_EQ(measure.Wait(), 1) << what << ": " << ReadFile(messages);
                EXPECT_NE(ReadFile(messages), "") << what;
                EXPECT_EQ(ReadFile(output), kKept) << what;
            }
        }
    }
}

// One channel and two records give two data lines. Replacing a file, or starting an empty or
// missing one, writes a header plus two lines, 3 in all. Appending to `earlier` (a header and one
// record) adds only the two lines, 4 in all. Every case must hold exactly one header line.
TEST(MeasureOutput, TheDefaultReplacesTheFileAndAppendAddsWithoutASecondHeader) {
    TempDir dir;
    const std::string earlier = kHeader + "\n1,0.1,3,10,dc,1,,\n";
    const struct {
        const char* what;
        const char* before;  // null: no file
        bool append;
        std::string startsWith;
        size_t lines;
    } rows[] = {
        {"replaced", "PRECIOUS\n", false, kHeader + "\n1,", 3},
        {"added to", earlier.c_str(), true, earlier + "1,", 4},
        {"added to an empty file", "", true, kHeader + "\n1,", 3},
        {"added to a missing file", nullptr, true, kHeader + "\n1,", 3},
    };
    for (const auto& row : rows) {
        const std::string output = dir.File("log.csv"), messages = dir.File("messages.txt");
        // The file is removed first, so the null row really starts without a file and earlier rows
        // leave nothing behind.
        std::filesystem::remove(output);
        if (row.before) WriteFile(output, row.before);
        std::vector<std::string> args{"--mode", "se", "--channels", "3", "--time", "0.05", "--records", "2",
                                      "--format", "csv", "--output", output};
        if (row.append) args.push_back("--append");
        MeasureProcess measure(args, messages);
        EXPECT_EQ(measure.Wait(), 0) << row.what << ": " << ReadFile(messages);
        const std::string text = ReadFile(output);
        EXPECT_EQ(text.substr(0, row.startsWith.size()), row.startsWith) << row.what << "\n" << text;
        const std::vector<std::string> lines = SplitLines(text);
        EXPECT_EQ(lines.size(), row.lines) << row.what << "\n" << text;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kHeader), 1) << row.what;
    }
}

// Two runs appended to one file: each run's lines carry its start, before its first record's end,
// and the second run's records count from 1 again under a later start.
TEST(MeasureOutput, AppendedRunsStayApartByTheirRunColumn) {
    TempDir dir;
    const std::string output = dir.File("log.csv"), messages = dir.File("messages.txt");
    for (int run = 0; run < 2; ++run) {
        MeasureProcess measure({"--mode", "se", "--channels", "3,4", "--time", "0.05", "--records", "2", "--format",
                                "csv", "--output", output, "--append"},
                               messages);
        ASSERT_EQ(measure.Wait(), 0) << ReadFile(messages);
    }
    const std::vector<CsvRow> rows = CsvRows(ReadFile(output));
    // Two channels times two records give four rows per run, eight for the two runs.
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows 0-3 belong to the first run and rows 4-7 to the second, so each row's run is
        // compared with the first row of its run.
        const CsvRow& first = rows[i < 4 ? 0 : 4];
        EXPECT_EQ(rows[i].run, first.run) << i;
        // Within a run the records go 1, 1, 2, 2, one row per channel, so i % 4 below 2 means
        // record 1.
        EXPECT_EQ(rows[i].record, i % 4 < 2 ? 1u : 2u) << i;
        EXPECT_EQ(rows[i].run.size(), 24u) << rows[i].run;
        // The run stamp is 24 characters long and is compared as text, so it must not come after
        // the row's utc stamp.
        EXPECT_LE(rows[i].run, rows[i].utc) << i;
    }
    EXPECT_LT(rows[0].run, rows[4].run);
}

TEST(MeasureOutput, AWriteFailureLeavesTheFileCutBackToItsLastWholeRecord) {
    // A file-size limit stands for a full disk: the write that crosses it fails part-way.
    constexpr long long kLimit = 3000;
    const struct {
        const char* format;
        char lastCharacter;
    } rows[] = {{"csv", '\n'}, {"json", '\n'}, {"table", '\n'}};
    for (const auto& row : rows) {
        TempDir dir;
        const std::string output = dir.File("records"), messages = dir.File("messages.txt");
        // With --records 0 the run would not end on its own; only the failing write stops it.
        MeasureProcess measure({"--mode", "se", "--channels", "3-6", "--time", "0.02", "--records", "0", "--format",
                                row.format, "--output", output},
                               messages, ChildSetup::FileSizeLimit(kLimit));
        // The write past 3000 bytes fails with EFBIG, whose text "File too large" the message must
        // carry, and the run exits 1.
        EXPECT_EQ(measure.Wait(), 1) << row.format;
        EXPECT_EQ(ReadFile(messages), "Z210_Measure: не могу записать результаты в '" + output + "' (File too large)\n");
        const std::string text = ReadFile(output);
        ASSERT_FALSE(text.empty()) << row.format;
        EXPECT_LE(text.size(), static_cast<size_t>(kLimit)) << row.format;
        // A file cut back to whole records ends on a line end in every format.
        EXPECT_EQ(text.back(), row.lastCharacter) << row.format;
        // Whole records: the header (not for JSON) and four lines per record.
        const size_t lines = SplitLines(text).size() - (std::string(row.format) == "json" ? 0 : 1);
        EXPECT_EQ(lines % 4, 0u) << row.format << "\n" << text;
        EXPECT_GE(lines, 4u) << row.format;
        if (std::string(row.format) == "csv") CsvRows(text);  // every line a whole row
    }
}

// /dev/full fails every write with ENOSPC, so help, list and measurement output must each exit 1
// with its own message. /dev/null takes everything, so the same commands end with 0 and no
// message.
TEST(MeasureOutput, EveryWriteToTheStandardOutputIsChecked) {
    const struct {
        std::vector<std::string> args;
        const char* standardOutput;
        int exitCode;
        std::string message;
    } rows[] = {
        {{"--help"}, "/dev/full", 1, "Z210_Measure: не могу записать в стандартный вывод (No space left on device)\n"},
        {{"--list"}, "/dev/full", 1, "Z210_Measure: не могу записать в стандартный вывод (No space left on device)\n"},
        {{"--channels", "3", "--format", "csv"},
         "/dev/full",
         1,
         "Z210_Measure: не могу записать результаты в стандартный вывод (No space left on device)\n"},
        {{"--help"}, "/dev/null", 0, ""},
        {{"--list"}, "/dev/null", 0, ""},
    };
    for (const auto& row : rows) {
        TempDir dir;
        const std::string messages = dir.File("messages.txt");
        MeasureProcess measure(row.args, messages, ChildSetup::StandardOutput(row.standardOutput));
        EXPECT_EQ(measure.Wait(), row.exitCode) << row.args[0] << " > " << row.standardOutput;
        EXPECT_EQ(ReadFile(messages), row.message);
    }
}

TEST(MeasureOutput, AReaderThatGoesAwayEndsTheRunQuietly) {
    // As `Z210_Measure ... | head -1`: the first line is read, then the pipe is closed.
    for (const char* records : {"0", "1000"}) {
        TempDir dir;
        const std::string messages = dir.File("messages.txt");
        int ends[2];
        // O_CLOEXEC keeps the reading end out of the child, so once the test closes it no reader
        // is left and the child's writes hit a closed pipe.
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);  // the program holds no copy of the reading end
        MeasureProcess measure({"--mode", "se", "--channels", "3-6", "--time", "0.02", "--records", records, "--format", "csv"},
                               messages, ChildSetup::OutputFd(ends[1]));
        // The test's write end is closed, so the child's standard output is the only writer.
        close(ends[1]);
        char first[8] = {};
        // Only the first 8 bytes are read, the start of the CSV header, before the reader goes
        // away.
        EXPECT_EQ(read(ends[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
        EXPECT_EQ(std::string(first, sizeof first), kHeader.substr(0, sizeof first));
        close(ends[0]);
        // Both an endless run and a 1000-record run must end with status 0 and no message once the
        // reader is gone.
        EXPECT_EQ(measure.Wait(), 0) << records;
        EXPECT_EQ(ReadFile(messages), "") << records;
    }
}

TEST(MeasureOutput, AStopSignalEndsARunWhoseReaderStoppedReading) {
    // A stop signal ends a run with the exit status 128 plus the signal, not by killing it, since
    // Wait would then give 1000 plus the signal. With --records 0, the same SIGTERM gives 0.
    const struct {
        int signalNumber;
        const char* records;
        int exitCode;
    } rows[] = {{SIGTERM, "1000", 128 + SIGTERM}, {SIGINT, "1000", 128 + SIGINT}, {SIGTERM, "0", 0}};
    for (const auto& row : rows) {
        TempDir dir;
        const std::string messages = dir.File("messages.txt");
        FullPipe output;
        MeasureProcess measure({"--mode", "se", "--channels", "3-6", "--time", "0.02", "--records", row.records, "--format",
                                "csv"},
                               messages, ChildSetup::OutputFd(output.writeFd));
        output.CloseWrite();
        // Waits until the child sleeps in a pipe write or a poll, so the signal arrives while
        // output is blocked.
        ASSERT_TRUE(measure.WaitUntilBlockedWriting()) << ReadFile(messages);
        measure.Signal(row.signalNumber);
        EXPECT_EQ(measure.Wait(), row.exitCode) << strsignal(row.signalNumber) << ": " << ReadFile(messages);
        EXPECT_EQ(ReadFile(messages), "");
        EXPECT_EQ(output.Drain(), "") << "nothing got through";
    }
}

}  // namespace
}  // namespace z210test
