// The record log both programs write: its time stamps, and a log file records are appended to
// (the header only into an empty file, one write per record, whole records after a failure).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "instrument/log/csv_log.h"
#include "instrument/log/csv_log_file.h"
#include "measure_process.h"

namespace z210test {
namespace {

using namespace std::chrono;
using z210::CsvLogFile;
using z210::Reading;
using z210::ReadingStatus;
using z210::RecordStamp;

RecordStamp Stamp(uint64_t record) {
    return {record, 0.5 * static_cast<double>(record), sys_days{year{2024} / 2 / 29}, "21040517", 10000.0, 8192};
}

// Two readings, one carrying only its first measured value and one carrying the other two, so the
// lines exercise both empty and filled optional columns.
const Reading kReadings[] = {{1, 10, 0, 1.25, {}, {}, ReadingStatus::Ok},
                                {2, 0.5, 1, {}, 0.125, 1000.0, ReadingStatus::Ok}};

// The last row shows cutting: 23:59:59.999999 stays .999 on 29 February, whereas rounding would
// have carried it into the next day.
TEST(CsvLog, TimesAreUtcToTheMillisecondCutNotRounded) {
    const struct {
        system_clock::time_point time;
        const char* text;
    } rows[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + microseconds{999999},
         "2024-02-29T23:59:59.999Z"},
        {sys_days{year{2031} / 12 / 31} + milliseconds{7}, "2031-12-31T00:00:00.007Z"},
    };
    for (const auto& row : rows) EXPECT_EQ(z210::UtcText(row.time), row.text);
}

// A field with a comma or quote is wrapped in quotes with inner quotes doubled, so A,"1" is
// written as "A,""1""".
TEST(CsvLog, ASerialThatHoldsASeparatorIsQuoted) {
    RecordStamp stamp = Stamp(1);
    stamp.serial = "A,\"1\"";
    const std::string lines = z210::CsvLines(stamp, std::span(kReadings, 1));
    EXPECT_NE(lines.find(",\"A,\"\"1\"\"\",10,8192,"), std::string::npos) << lines;
}

// After two appends the file must be its earlier content (or the header alone when there was none)
// followed by records 2 and 3. This shows the header is written only when the file is empty, and
// that existing content is kept.
TEST(CsvLog, RecordsAreAppendedWithTheHeaderOnlyIntoAnEmptyFile) {
    const std::string header = z210::CsvHeader();
    const std::string earlier = header + z210::CsvLines(Stamp(1), kReadings);
    const struct {
        const char* what;
        const char* before;  // null: no file
        std::string expected;
    } rows[] = {
        {"a new file", nullptr, header},
        {"an empty file", "", header},
        {"a file with a log", earlier.c_str(), earlier},
    };
    for (const auto& row : rows) {
        TempDir folder;
        const std::string path = folder.File("log.csv");
        if (row.before) std::ofstream(path, std::ios::binary) << row.before;
        std::string reason;
        const std::unique_ptr<CsvLogFile> log = CsvLogFile::Open(path, reason);
        ASSERT_TRUE(log) << row.what << ": " << reason;
        EXPECT_EQ(log->Append(Stamp(2), kReadings), std::nullopt) << row.what;
        EXPECT_EQ(log->Append(Stamp(3), kReadings), std::nullopt) << row.what;
        // Two appends of two readings make 4 lines. The header and lines already in the file are
        // not counted.
        EXPECT_EQ(log->LinesWritten(), 4u) << row.what;
        EXPECT_EQ(ReadFile(path), row.expected + z210::CsvLines(Stamp(2), kReadings) +
                                     z210::CsvLines(Stamp(3), kReadings))
            << row.what;
    }
}

// Open failures and append failures come back as the system's error text. /dev/full opens but
// every write fails, and no line is counted.
TEST(CsvLog, AFileThatCannotBeWrittenSaysWhy) {
    TempDir folder;
    std::filesystem::create_directory(folder.File("folder"));
    const struct {
        const char* what;
        std::string path;
        const char* openReason;    // null: it opens
        const char* appendReason;  // with openReason null
    } rows[] = {
        {"a folder that is gone", folder.File("gone/log.csv"), "No such file or directory", nullptr},
        {"a folder in the file's place", folder.File("folder"), "Is a directory", nullptr},
        {"a full disk", "/dev/full", nullptr, "No space left on device"},
    };
    for (const auto& row : rows) {
        std::string reason;
        const std::unique_ptr<CsvLogFile> log = CsvLogFile::Open(row.path, reason);
        if (row.openReason) {
            EXPECT_FALSE(log) << row.what;
            EXPECT_EQ(reason, row.openReason) << row.what;
            continue;
        }
        ASSERT_TRUE(log) << row.what;
        EXPECT_EQ(log->Append(Stamp(1), kReadings), row.appendReason) << row.what;
        EXPECT_EQ(log->LinesWritten(), 0u) << row.what;
    }
}

// The size limit and the ignored signal are set only in a forked child so the test process keeps
// its own limits. Exit codes: 2 open failed, 3 wrong failure text, 4 no failure within 999
// records.
TEST(CsvLog, AWriteThatFailsPartWayLeavesTheFileWithWholeRecords) {
    // A file-size limit stands for a disk that fills: in a child process of its own.
    for (const rlim_t limit : {rlim_t{700}, rlim_t{1500}, rlim_t{2222}}) {
        TempDir folder;
        const std::string path = folder.File("log.csv");
        const pid_t pid = fork();
        if (pid == 0) {
            // Ignored, SIGXFSZ no longer kills the child, so the write over the limit fails with
            // "File too large" and Append can report it.
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit size {limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::string reason;
            const std::unique_ptr<CsvLogFile> log = CsvLogFile::Open(path, reason);
            if (!log) _exit(2);
            for (uint64_t record = 1; record < 1000; ++record)
                if (const auto failure = log->Append(Stamp(record), kReadings)) _exit(*failure == "File too large" ? 0 : 3);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << limit;
        const std::string text = ReadFile(path);
        ASSERT_FALSE(text.empty());
        // Nothing past the limit reaches the file.
        EXPECT_LE(text.size(), limit);
        std::string whole = z210::CsvHeader();
        // Whole records are added to the header until the expected text is at least as long as the
        // file. Equality then shows the file stops exactly at a record boundary, wherever each of
        // the three limits falls.
        for (uint64_t record = 1; whole.size() < text.size(); ++record)
            whole += z210::CsvLines(Stamp(record), kReadings);
        EXPECT_EQ(text, whole) << "limit " << limit << ": the header and whole records";
    }
}

}  // namespace
}  // namespace z210test
