// The command line: a table of good rows with what they set, a table of bad rows with the line
// that names the option, and how the options lay over a set-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adc/run/acquisition_texts.h"
#include "measure_options.h"
#include "instrument/config_settings.h"
#include "setup_overrides.h"

namespace z210test {
namespace {

using z210::measure::ChannelValue;
using z210::measure::DacOption;
using z210::measure::kEveryChannel;
using z210::measure::OptionError;
using z210::measure::Options;
using z210::measure::OutputFormat;

// A thin wrapper so the tables below read without the namespace.
std::variant<Options, OptionError> Parse(const std::vector<std::string_view>& args) {
    return z210::measure::ParseOptions(args);
}

// A command line that must parse, with a lambda that applies to a default Options what that line
// changes.
struct GoodRow {
    std::vector<std::string_view> args;
    std::function<void(Options&)> expect;  // what the options differ in from the defaults
};

// Channels are given 1-based and stored 0-based, sorted and without duplicates: "5,3,3-4,32"
// becomes {2,3,4,31}. Ranges are stored as indices into 10, 5, 2, 1, 0.5, 0.2 V, so 0.5 is 4 and
// 32=0.2 is {31,5}. Types dc, ac and acdc are 0, 1 and 2, se and diff are 0 and 1, and a value
// without CH= goes under kEveryChannel. DAC rows read as {kind, level, amplitude, kHz, offset},
// kind 0 for const and 1 for sine; the offset defaults to "0", and tiny offsets come back in
// exponent form, so -0.00005 gives "-5e-05".
const GoodRow kGood[] = {
    {{}, [](Options&) {}},
    {{"--list"}, [](Options& o) { o.list = true; }},
    {{"--help"}, [](Options& o) { o.help = true; }},
    {{"--device", "2"}, [](Options& o) { o.device = "2"; }},
    {{"--device=21040517"}, [](Options& o) { o.device = "21040517"; }},
    {{"--settings", "bench.ini"}, [](Options& o) { o.settingsFile = "bench.ini"; }},
    {{"--channels", "1-8,12"}, [](Options& o) { o.channels = std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 11}; }},
    {{"--channels", "5,3,3-4,32"}, [](Options& o) { o.channels = std::vector<int>{2, 3, 4, 31}; }},
    {{"--mode", "se"}, [](Options& o) { o.connectionMode = 0; }},
    {{"--mode=diff"}, [](Options& o) { o.connectionMode = 1; }},
    {{"--range", "0.5", "--range", "3=10", "--range=32=0.2"},
     [](Options& o) { o.ranges = {{kEveryChannel, 4}, {2, 0}, {31, 5}}; }},
    {{"--type", "acdc", "--type", "1=dc", "--type", "2=ac"},
     [](Options& o) { o.types = {{kEveryChannel, 2}, {0, 0}, {1, 1}}; }},
    {{"--method", "sum", "--amplitude", "amp"},
     [](Options& o) {
         o.method = z210::ComputationMethod::Sum;
         o.amplitudeType = z210::AmplitudeType::Amplitude;
     }},
    {{"--method", "fft", "--amplitude", "rms"},
     [](Options& o) {
         o.method = z210::ComputationMethod::Fft;
         o.amplitudeType = z210::AmplitudeType::Rms;
     }},
    {{"--time", "0.25", "--rate", "125.5", "--average", "128", "--dac-rate", "250"},
     [](Options& o) {
         // All four numbers land in their fields unchanged; averaging 128 is the largest the
         // parser takes, as the bad rows show.
         o.acquisitionTime = 0.25;
         o.adcRateKhz = 125.5;
         o.averaging = 128u;
         o.dacRateKhz = 250.0;
     }},
    {{"--rate", "100", "--rate", "200"}, [](Options& o) { o.adcRateKhz = 200.0; }},
    {{"-h"}, [](Options& o) { o.help = true; }},
    {{"--version"}, [](Options& o) { o.version = true; }},
    {{"-V"}, [](Options& o) { o.version = true; }},
    // Voltages keep every digit given; the frequency is held to the panel's 0.001 kHz.
    {{"--dac1", "sine:1,1"}, [](Options& o) { o.dac[0] = DacOption{1, "", "1", "1.000", "0"}; }},
    {{"--dac2", "sine:3.5,400,-1.25"}, [](Options& o) { o.dac[1] = DacOption{1, "", "3.5", "400.000", "-1.25"}; }},
    {{"--dac2", "const:-2.5"}, [](Options& o) { o.dac[1] = DacOption{0, "-2.5", "", "", ""}; }},
    {{"--dac1", "const:1.23456"}, [](Options& o) { o.dac[0] = DacOption{0, "1.23456", "", "", ""}; }},
    {{"--dac2", "sine:0.0001234,12.3456,-0.00005"},
     [](Options& o) { o.dac[1] = DacOption{1, "", "0.0001234", "12.346", "-5e-05"}; }},
    {{"--dac1", "sine:-4.5,0.0001"}, [](Options& o) { o.dac[0] = DacOption{1, "", "-4.5", "0.000", "0"}; }},
    {{"--records", "0", "--format", "csv", "--output", "log.csv"},
     [](Options& o) {
         // Zero records is accepted; its error text elsewhere calls 0 a run until stopped.
         o.records = 0;
         o.format = OutputFormat::Csv;
         o.output = "log.csv";
     }},
    {{"--output", "log.csv", "--append"},
     [](Options& o) {
         o.output = "log.csv";
         o.append = true;
     }},
    {{"--format", "json", "--records", "+12"},
     [](Options& o) {
         o.format = OutputFormat::Json;
         // A leading plus is accepted, so +12 reads as 12 records.
         o.records = 12;
     }},
};

// Each row's args are joined into `what` for failure messages; the parsed Options must equal a
// default Options after the row's lambda, so any field the row does not name must keep its
// default.
TEST(MeasureOptions, GoodRowsSetWhatTheyName) {
    for (const GoodRow& row : kGood) {
        std::string what;
        for (const std::string_view arg : row.args) what += std::string(arg) + " ";
        const auto parsed = Parse(row.args);
        // Options and OptionError are the variant's two alternatives, so on failure the error text
        // is printed.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << what << std::get<OptionError>(parsed).text;
        Options expected;
        row.expect(expected);
        EXPECT_TRUE(std::get<Options>(parsed) == expected) << what;
    }
}

// A command line that must fail, and the exact error line it must produce.
struct BadRow {
    std::vector<std::string_view> args;
    std::string_view line;  // the whole error line
};

// Unknown long keys and stray words are told apart: --bogus is an unknown key, while -r and a
// trailing 5 are extra arguments. Number checks reject a comma decimal (1,5) and nan. Limits have
// no slack, so const:5.0004 and sine:3.5361 fail, and echoed values come back in short exponent
// form, 1e308 as 1e+308. With a frequency of 0, the amplitude is judged against -5..5 V instead of
// 0..3.536 V.
const BadRow kBad[] = {
    {{"--bogus"}, "неизвестный ключ '--bogus' (ключи: --help)"},
    {{"-r", "5"}, "лишний аргумент '-r' (ключи: --help)"},
    {{"--records", "2", "5"}, "лишний аргумент '5' (ключи: --help)"},
    {{"--rate"}, "--rate: нет значения"},
    {{"--list=yes"}, "--list: значение не нужно"},
    {{"--list", "--records", "2"}, "--list: не сочетается с другими ключами"},
    {{"--device", ""}, "--device: пустое значение"},
    {{"--rate", "-5"}, "--rate: '-5' - ожидается частота в кГц больше 0"},
    {{"--rate", "1,5"}, "--rate: '1,5' - ожидается частота в кГц больше 0"},
    {{"--dac-rate", "0"}, "--dac-rate: '0' - ожидается частота в кГц больше 0"},
    {{"--time", "nan"}, "--time: 'nan' - ожидается время в секундах больше 0"},
    {{"--channels", "0"},
     "--channels: '0' - ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12"},
    {{"--channels", "33"},
     "--channels: '33' - ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12"},
    {{"--channels", "5-3"},
     "--channels: '5-3' - ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12"},
    {{"--channels", "1,"},
     "--channels: '1,' - ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12"},
    {{"--mode", "SE"}, "--mode: 'SE' - ожидается se или diff"},
    {{"--range", "3"}, "--range: '3' - ожидается 10, 5, 2, 1, 0.5 или 0.2, для одного канала CH=RANGE"},
    {{"--range", "40=10"}, "--range: '40=10' - ожидается 10, 5, 2, 1, 0.5 или 0.2, для одного канала CH=RANGE"},
    {{"--type", "rms"}, "--type: 'rms' - ожидается dc, ac или acdc, для одного канала CH=TYPE"},
    {{"--method", "dft"}, "--method: 'dft' - ожидается fft, sum или fit"},
    {{"--amplitude", "peak"}, "--amplitude: 'peak' - ожидается rms или amp"},
    {{"--average", "0"}, "--average: '0' - ожидается целое число от 1 до 128"},
    {{"--average", "129"}, "--average: '129' - ожидается целое число от 1 до 128"},
    {{"--records", "-1"}, "--records: '-1' - ожидается число записей, 0 - до остановки"},
    {{"--format", "xml"}, "--format: 'xml' - ожидается table, csv или json"},
    {{"--dac1", "square:1"}, "--dac1: 'square:1' - ожидается const:VOLTS или sine:AMP,KHZ[,OFFSET]"},
    {{"--dac1", "sine:1"}, "--dac1: 'sine:1' - ожидается const:VOLTS или sine:AMP,KHZ[,OFFSET]"},
    {{"--dac1", "const:7"}, "--dac1: уровень 7 В вне пределов -5..5 В"},
    {{"--dac1", "const:1e308"}, "--dac1: уровень 1e+308 В вне пределов -5..5 В"},
    {{"--dac1", "const:5.0004"}, "--dac1: уровень 5.0004 В вне пределов -5..5 В"},
    {{"--dac2", "sine:4,1"}, "--dac2: амплитуда 4 В вне пределов 0..3.536 В"},
    {{"--dac2", "sine:3.5361,1"}, "--dac2: амплитуда 3.5361 В вне пределов 0..3.536 В"},
    {{"--dac2", "sine:-1,1"}, "--dac2: амплитуда -1 В вне пределов 0..3.536 В"},
    {{"--dac2", "sine:6,0"}, "--dac2: амплитуда 6 В вне пределов -5..5 В"},
    {{"--dac2", "sine:1,500"}, "--dac2: частота 500 кГц вне пределов 0.001..400 кГц"},
    {{"--dac2", "sine:1,-1e300"}, "--dac2: частота -1e+300 кГц вне пределов 0.001..400 кГц"},
    {{"--dac1", "sine:1,1,6"}, "--dac1: смещение 6 В вне пределов -5..5 В"},
    {{"--dac1", "sine:1,1,-1e308"}, "--dac1: смещение -1e+308 В вне пределов -5..5 В"},
};

// Every bad row must be an OptionError whose text equals the whole expected line, not just one
// that contains the option name.
TEST(MeasureOptions, BadRowsGiveOneLineNamingTheOption) {
    for (const BadRow& row : kBad) {
        const auto parsed = Parse(row.args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << row.line;
        EXPECT_EQ(std::get<OptionError>(parsed).text, row.line);
    }
}

// The options over the set-up of a fresh settings file (differential, "Все каналы", 16 channels).
std::variant<z210::InstrumentConfig, OptionError> Apply(const std::vector<std::string_view>& args) {
    // std::get throws if the arguments fail to parse, so only good command lines may be passed
    // here; checks against the channel set-up then happen in ApplyOptions.
    return z210::measure::ApplyOptions(z210::DefaultConfig(), std::get<Options>(Parse(args)));
}

TEST(MeasureOptions, OptionsOverTheSettingsSetUp) {
    const auto defaults = std::get<z210::InstrumentConfig>(Apply({}));
    // With nothing given, the differential default keeps its 16 channels, and no rate counts as
    // entered.
    EXPECT_EQ(z210::ChannelTableOf(defaults, 1).entries.size(), 16u);
    EXPECT_FALSE(defaults.rateEntered);

    // Common ground with "Все каналы" takes in all 32 channels; a list checks exactly its own.
    const auto all = std::get<z210::InstrumentConfig>(Apply({"--mode", "se"}));
    // Switching to single-ended with the all-channels group checked widens the table to 32
    // entries.
    EXPECT_EQ(z210::ChannelTableOf(all, 1).entries.size(), 32u);
    const auto listed = std::get<z210::InstrumentConfig>(Apply({"--mode", "se", "--channels", "3,20"}));
    // Channels 3 and 20 become entries for physical 2 and 19; the table built with 4 carries 4 as
    // each entry's averaging.
    const z210::ChannelTable table = z210::ChannelTableOf(listed, 4);
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[1].physical, 19u);
    EXPECT_EQ(table.entries[1].averaging, 4u);

    // A range for all, then one channel's own; a rate alone gives way to the averaging's rule.
    const auto ranged = std::get<z210::InstrumentConfig>(Apply({"--range", "2", "--range", "5=0.2", "--rate", "100"}));
    // --range 2 gives index 2 to every channel, then 5=0.2 puts index 5 on channel 5, stored at
    // 0-based 4.
    EXPECT_EQ(ranged.ranges[0], 2);
    EXPECT_EQ(ranged.ranges[4], 5);
    EXPECT_TRUE(ranged.rateEntered);
    // With --average also given, the entered rate no longer counts, and rateEntered stays false.
    EXPECT_FALSE(std::get<z210::InstrumentConfig>(Apply({"--rate", "100", "--average", "2"})).rateEntered);

    // A generator option switches its channel and "ЦАП" on and keeps the panel's other values.
    const auto generator = std::get<z210::InstrumentConfig>(Apply({"--dac2", "const:-2.5"}));
    // Only the named channel is enabled; amplitude 1.0 is the default panel value, kept even
    // though the option sets a constant.
    EXPECT_TRUE(generator.dacEnabled);
    EXPECT_FALSE(generator.dac[0].enabled);
    EXPECT_TRUE(generator.dac[1].enabled);
    EXPECT_EQ(generator.dac[1].constLevel, -2.5);
    EXPECT_EQ(generator.dac[1].amplitude, 1.0);

    // Channels the connection mode does not have, and no channel at all, are refused.
    const std::pair<std::vector<std::string_view>, std::string_view> refused[] = {
        {{"--channels", "1,17"}, "--channels: канала 17 нет в режиме diff (каналы 1..16)"},
        {{"--type", "20=ac"}, "--type: канала 20 нет в режиме diff (каналы 1..16)"},
        {{"--range", "32=1"}, "--range: канала 32 нет в режиме diff (каналы 1..16)"},
    };
    // In diff mode only channels 1..16 exist, so ApplyOptions, not the parser, refuses each option
    // that names a higher channel, and the error carries the option's own name.
    for (const auto& [args, line] : refused) {
        const auto applied = Apply(args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(applied)) << line;
        EXPECT_EQ(std::get<OptionError>(applied).text, line);
    }
    // A set-up with the group unchecked and no channel checked leaves nothing to measure, even
    // with default options.
    z210::InstrumentConfig none = defaults;
    none.allChannels = z210::GroupCheck::Unchecked;
    none.checked = {};
    const auto empty = z210::measure::ApplyOptions(none, Options{});
    ASSERT_TRUE(std::holds_alternative<OptionError>(empty));
    // The no-channel case gives the shared text from acquisition_texts rather than a line that
    // names an option.
    EXPECT_EQ(std::get<OptionError>(empty).text, z210::kNoChannelSelectedText);
}

}  // namespace
}  // namespace z210test
