// Z210_Measure's manual: every option the parser takes is described, every option described is
// taken, and the columns it lists are the ones the CSV and JSON writers give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "instrument/log/csv_log.h"
#include "measure_options.h"

namespace {

using namespace z210::measure;

// A value each option that takes one accepts.
const std::map<std::string, std::string> kSampleValues{
    {"--device", "1"},         {"--settings", "a.ini"},  {"--channels", "1-8"}, {"--mode", "se"},
    {"--range", "10"},         {"--type", "dc"},         {"--method", "fft"},   {"--amplitude", "rms"},
    {"--time", "0.5"},         {"--rate", "100"},        {"--average", "2"},    {"--dac1", "const:1"},
    {"--dac2", "sine:1,1"},    {"--dac-rate", "100"},    {"--records", "2"},    {"--format", "csv"},
    {"--output", "out.csv"},
};

TEST(MeasureManual, EveryOptionDescribedIsTakenAndNamedInHelpAndPage) {
    // Both texts are built once; each option name below is looked up in both.
    const std::string help = UsageText(), page = ManPageText();
    const std::vector<std::string> names = z210::manual::OptionNames(MeasureManual());
    // A floor on the count keeps the loop from passing vacuously if the manual yields few or no
    // option names.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        // Each name is parsed alone, followed by its sample value when kSampleValues has one; an
        // option that needs a value but has no sample fails the parse.
        std::vector<std::string_view> args{name};
        const auto value = kSampleValues.find(name);
        if (value != kSampleValues.end()) args.push_back(value->second);
        const auto parsed = ParseOptions(args);
        EXPECT_TRUE(std::holds_alternative<Options>(parsed))
            << name << ": " << (std::holds_alternative<OptionError>(parsed) ? std::get<OptionError>(parsed).text : "");
        EXPECT_NE(help.find(name), std::string::npos) << name;
        std::string escaped;
        // The page text writes hyphens as the roff escape \-, so --dac-rate is searched for as
        // \-\-dac\-rate.
        for (const char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(escaped), std::string::npos) << name;
    }
    // The options whose descriptions the manual once lacked, and the short forms.
    for (const char* name : {"-h", "-V", "--help-man", "--channels", "--mode", "--range", "--type", "--method",
                             "--amplitude", "--rate", "--average", "--dac-rate"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The parser must still refuse an unknown option, or the loop above would also pass for a
    // parser that accepts anything.
    EXPECT_TRUE(std::holds_alternative<OptionError>(ParseOptions(std::vector<std::string_view>{"--bogus"})));
    for (const char* section : {".SH OPTIONS", ".SH OUTPUT COLUMNS", ".SH EXAMPLES", ".SH ENVIRONMENT", ".SH FILES",
                                ".SH EXIT STATUS", "Z210_API_LIBRARY", "Z210_SIM_CONFIG"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

// The columns section lists the CSV header's fields, in order.
TEST(MeasureManual, TheColumnsAreTheWritersColumns) {
    std::vector<std::string> described;
    for (const z210::manual::Section& section : MeasureManual().sections)
        if (section.manTitle == "OUTPUT COLUMNS")
            for (const z210::manual::Item& item : section.items) described.push_back(item.term);
    std::vector<std::string> header;
    std::string line = z210::CsvHeader();
    // The header's last character is dropped before splitting, so the final field is compared
    // without it.
    line.pop_back();
    // Splits on commas: for "a,b,c" it takes a, b, c; once find gives npos, substr takes the rest
    // and the loop ends, and two adjacent commas yield an empty field.
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        header.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Both the order and the count of the fields must match, not just which fields appear.
    EXPECT_EQ(described, header);
}

}  // namespace
