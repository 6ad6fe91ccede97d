/*
 * Parses the command line against one static table of option rules. Each rule pairs a long name
 * and an optional short name with a value placeholder, help text and a handler. The handler reads
 * the value into Options or returns what is wrong with it. ParseOptions maps short names to long
 * ones, takes the value after "=" or from the next argument, and stops at the first problem with
 * an OptionError. OptionItems turns the same table into the manual's option list. Per-channel
 * options accumulate in order, and every other repeated option keeps its last value.
 */
#include "measure_options.h"

#include <algorithm>
#include <functional>
#include <set>

#include "instrument/dac_limits.h"
#include "decimal_text.h"
#include "z210version.h"
#include "z210_ranges.h"

namespace z210::measure {

namespace {

// The highest channel number that ChannelNumber accepts, given from 1.
constexpr int kChannelCount = 32;
// The upper bound for --average; the lower bound is 1.
constexpr uint32_t kMaxAveraging = 128;

// What a value handler says: nothing when the value was taken, else what is wrong with it.
using Problem = std::optional<std::string>;

// Every error message puts the offending text in single quotes.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The negated comparison refuses zero and negative numbers. It would also refuse a NaN should the
// parser yield one, since NaN > 0 is false.
std::optional<double> PositiveNumber(std::string_view text) {
    const std::optional<double> value = ParseDecimal<double>(text);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}

// A channel number 1..32 as a 0-based channel.
std::optional<int> ChannelNumber(std::string_view text) {
    // The result is 0-based: "5" gives 4, while "0" and "33" are refused.
    const std::optional<int> number = ParseDecimal<int>(text);
    if (!number || *number < 1 || *number > kChannelCount) return std::nullopt;
    return *number - 1;
}

// For example "1-8,12" is read as the items "1-8" and "12", giving channels 0..7 and 11. The
// std::set sorts and drops duplicates, so "3,1-3" gives 0, 1, 2. A reversed range such as "8-1" is
// refused.
std::optional<std::vector<int>> ChannelList(std::string_view text) {
    std::set<int> channels;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t dash = item.find('-');
        const std::optional<int> first = ChannelNumber(item.substr(0, dash));
        // Without a dash the item is a single channel, with first equal to last.
        const std::optional<int> last = dash == std::string_view::npos ? first : ChannelNumber(item.substr(dash + 1));
        if (!first || !last || *first > *last) return std::nullopt;
        for (int channel = *first; channel <= *last; ++channel) channels.insert(channel);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // A trailing comma leaves empty text, which is refused rather than ignored: "1,2," fails.
        if (text.empty()) return std::nullopt;
    }
    // An empty argument never enters the loop, and it is refused here.
    if (channels.empty()) return std::nullopt;
    return std::vector<int>(channels.begin(), channels.end());
}

// The result is an index into kRangeVolts, not the volts themselves. The match is exact
// floating-point equality, so a value that is close to an entry but not equal is refused, never
// rounded.
std::optional<int> RangeIndex(std::string_view text) {
    const std::optional<double> volts = ParseDecimal<double>(text);
    if (!volts) return std::nullopt;
    const auto found = std::find(kRangeVolts.begin(), kRangeVolts.end(), *volts);
    if (found == kRangeVolts.end()) return std::nullopt;
    return static_cast<int>(found - kRangeVolts.begin());
}

// The codes 0, 1 and 2 are the parameterType values that LogReading uses for DC, AC and AC+DC.
std::optional<int> ParameterType(std::string_view text) {
    if (text == "dc") return 0;
    if (text == "ac") return 1;
    if (text == "acdc") return 2;
    return std::nullopt;
}

// "VALUE" for every channel or "CH=VALUE" for one, the value read by `read`.
std::optional<ChannelValue> PerChannel(std::string_view text, const std::function<std::optional<int>(std::string_view)>& read) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        const std::optional<int> value = read(text);
        if (!value) return std::nullopt;
        return ChannelValue{kEveryChannel, *value};
    }
    const std::optional<int> channel = ChannelNumber(text.substr(0, equals));
    const std::optional<int> value = read(text.substr(equals + 1));
    if (!channel || !value) return std::nullopt;
    return ChannelValue{*channel, *value};
}

// There is always at least one part. "a,,b" gives "a", "", "b", and an empty text gives one empty
// part, which the callers' number parsing then has to refuse.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A voltage as the DAC plays it: every digit given (the panel's edits keep three decimals, which
// would play 1.23456 V as 1.235 V, 2.7 DAC codes off).
std::string VoltText(double volts) { return ExactDecimal(volts); }

// "const:VOLTS" or "sine:AMP,KHZ[,OFFSET]", held to what the generator panel accepts: a value the
// panel would change on Enter is refused.
Problem ReadDacOption(std::string_view text, std::optional<DacOption>& option) {
    // This message covers malformed syntax only. A value beyond the DAC limits returns
    // DacLimitProblem's own text instead.
    const std::string expected = Quoted(text) + " - ожидается const:VOLTS или sine:AMP,KHZ[,OFFSET]";
    const size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    // Without a colon the whole text is the kind, and it is refused.
    if (colon == std::string_view::npos) return expected;
    const std::vector<std::string_view> values = Split(text.substr(colon + 1), ',');
    // const needs exactly one value. "const:1,2" falls through to the sine test and is refused
    // there, because its kind is not "sine".
    if (kind == "const" && values.size() == 1) {
        const std::optional<double> level = ParseDecimal<double>(values[0]);
        if (!level) return expected;
        if (Problem problem = DacLimitProblem({true, kConstantSignal, *level, 0.0, 0.0, 0.0})) return problem;
        // The level is kept as text with every digit the user gave; the sine fields stay empty.
        option = DacOption{kConstantSignal, VoltText(*level), {}, {}, {}};
        return std::nullopt;
    }
    if (kind != "sine" || values.size() < 2 || values.size() > 3) return expected;
    const std::optional<double> amplitude = ParseDecimal<double>(values[0]);
    const std::optional<double> khz = ParseDecimal<double>(values[1]);
    // With only two values the offset defaults to 0.0. For example "sine:1.5,1" gives amplitude
    // 1.5 V, 1 kHz and offset 0.
    const std::optional<double> offset = values.size() == 3 ? ParseDecimal<double>(values[2]) : 0.0;
    if (!amplitude || !khz || !offset) return expected;
    if (Problem problem = DacLimitProblem({true, kSineSignal, 0.0, *amplitude, *khz, *offset})) return problem;
    // The frequency goes through FormatDecimal with 3, while the amplitude and offset keep every
    // digit through VoltText.
    option = DacOption{kSineSignal, {}, VoltText(*amplitude), FormatDecimal(*khz, 3), VoltText(*offset)};
    return std::nullopt;
}

using Handler = std::function<Problem(Options&, std::string_view)>;

// One option: its names, the value it takes (empty: none), what it does (for --help and the man
// page) and how its value is read.
struct OptionRule {
    std::string_view name;
    std::string_view shortName;  // empty: none
    // An empty value makes the option a flag. ParseOptions then refuses "=VALUE" for it and never
    // takes the next argument.
    std::string_view value;
    std::string_view text;
    Handler handle;
};

// This template builds a handler that reads the text with read and stores the result through the
// member pointer. For example "--rate 0" fails PositiveNumber and gives "'0' - ожидается частота в
// кГц больше 0", which ParseOptions then prefixes with "--rate: ".
template <class Value>
Handler Store(std::optional<Value> Options::*field, std::function<std::optional<Value>(std::string_view)> read,
              std::string expected) {
    return [field, read = std::move(read), expected = std::move(expected)](Options& o, std::string_view text) -> Problem {
        const std::optional<Value> value = read(text);
        if (!value) return Quoted(text) + " - " + expected;
        o.*field = *value;
        return std::nullopt;
    };
}

// Only the empty string is refused; any other text is stored as given.
Handler StoreText(std::optional<std::string> Options::*field) {
    return [field](Options& o, std::string_view text) -> Problem {
        if (text.empty()) return std::string("пустое значение");
        o.*field = std::string(text);
        return std::nullopt;
    };
}

// The value is ignored; flags are always given an empty one by ParseOptions.
Handler Flag(bool Options::*field) {
    return [field](Options& o, std::string_view) -> Problem {
        o.*field = true;
        return std::nullopt;
    };
}

// The value is appended, not assigned. Repeated --range or --type options therefore all stay, in
// command-line order, while options stored through Store keep only the last.
Handler AddPerChannel(std::vector<ChannelValue> Options::*field, std::function<std::optional<int>(std::string_view)> read,
                      std::string expected) {
    return [field, read = std::move(read), expected = std::move(expected)](Options& o, std::string_view text) -> Problem {
        const std::optional<ChannelValue> value = PerChannel(text, read);
        if (!value) return Quoted(text) + " - " + expected;
        (o.*field).push_back(*value);
        return std::nullopt;
    };
}

// Dac(0) serves --dac1 and Dac(1) serves --dac2. ReadDacOption assigns o.dac[channel] only when
// the text passes every check.
Handler Dac(size_t channel) {
    return [channel](Options& o, std::string_view text) { return ReadDacOption(text, o.dac[channel]); };
}

// The table is a function-local static, built once on the first call and shared by lookup,
// short-name mapping and the manual. Its order is the order of the options in --help.
const std::vector<OptionRule>& Rules() {
    static const std::vector<OptionRule> rules{
        {"--version", "-V", "", "название и версия программы", Flag(&Options::version)},
        {"--help", "-h", "", "эта справка", Flag(&Options::help)},
        {"--help-man", "", "", "эта справка как страница man (man -l -)", Flag(&Options::manPage)},
        {"--list", "", "", "устройства: номер (как у Z210_Clock), тип, серийный номер, версия микропрограммы; "
         "не сочетается с другими ключами", Flag(&Options::list)},
        {"--device", "", "N|SERIAL", "номер устройства в списке --list или его серийный номер (по умолчанию - "
         "сохранённый в файле --settings, иначе первое)", StoreText(&Options::device)},
        {"--settings", "", "FILE", "начальные настройки из файла Z210_Metr.ini, как их читает Z210_Metr (без него - "
         "штатные настройки); остальные ключи их меняют", StoreText(&Options::settingsFile)},
        {"--channels", "", "LIST", "измеряемые каналы: номера 1..32 и диапазоны A-B через запятую, например 1-8,12 "
         "(по умолчанию - отмеченные в настройках)",
         Store<std::vector<int>>(&Options::channels, ChannelList,
                                 "ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12")},
        {"--mode", "", "se|diff", "подключение входов: se - с общей землёй (32 канала), diff - дифференциальное "
         "(16 каналов, пары входов k и k+16)",
         Store<int>(&Options::connectionMode,
                    [](std::string_view t) -> std::optional<int> {
                        if (t == "se") return 0;
                        if (t == "diff") return 1;
                        return std::nullopt;
                    },
                    "ожидается se или diff")},
        {"--range", "", "VOLTS|CH=VOLTS", "входной диапазон 10, 5, 2, 1, 0.5 или 0.2 В всех каналов, CH=VOLTS - "
         "канала CH; несколько ключей действуют по порядку",
         AddPerChannel(&Options::ranges, RangeIndex, "ожидается 10, 5, 2, 1, 0.5 или 0.2, для одного канала CH=RANGE")},
        {"--type", "", "TYPE|CH=TYPE", "измеряемая величина всех каналов или CH=TYPE одного: dc - постоянная "
         "составляющая, ac - переменная и частота, acdc - обе и частота; несколько ключей действуют по порядку",
         AddPerChannel(&Options::types, ParameterType, "ожидается dc, ac или acdc, для одного канала CH=TYPE")},
        {"--method", "", "fft|sum|fit", "метод расчёта: fft - по спектру (частота - сильнейшей составляющей), sum - "
         "по суммам отсчётов, fit - подбор синусоиды с постоянной составляющей (4 параметра, МНК) от оценки по "
         "спектру; где подбор невозможен - значения по спектру и состояние с причиной",
         Store<ComputationMethod>(&Options::method,
                                  [](std::string_view t) -> std::optional<ComputationMethod> {
                                      if (t == "fft") return ComputationMethod::Fft;
                                      if (t == "sum") return ComputationMethod::Sum;
                                      if (t == "fit") return ComputationMethod::Fit;
                                      return std::nullopt;
                                  },
                                  "ожидается fft, sum или fit")},
        {"--amplitude", "", "rms|amp", "переменная составляющая как среднеквадратичное значение (rms) или как "
         "амплитуда (amp)",
         Store<AmplitudeType>(&Options::amplitudeType,
                              [](std::string_view t) -> std::optional<AmplitudeType> {
                                  if (t == "rms") return AmplitudeType::Rms;
                                  if (t == "amp") return AmplitudeType::Amplitude;
                                  return std::nullopt;
                              },
                              "ожидается rms или amp")},
        {"--time", "", "SECONDS", "длительность записи, с: не дольше наибольшей записи устройства и не короче 64 "
         "отсчётов на канал (иначе - отказ с пределом)",
         Store<double>(&Options::acquisitionTime, PositiveNumber, "ожидается время в секундах больше 0")},
        {"--rate", "", "KHZ", "частота работы АЦП, кГц, как в поле частоты окна Z210_Metr",
         Store<double>(&Options::adcRateKhz, PositiveNumber, "ожидается частота в кГц больше 0")},
        {"--average", "", "N", "аппаратное усреднение отсчётов, 1..128 (1 - без усреднения)",
         Store<uint32_t>(&Options::averaging,
                         [](std::string_view t) -> std::optional<uint32_t> {
                             // 0 and 129 are refused; only 1..128 is stored.
                             const std::optional<uint32_t> factor = ParseDecimal<uint32_t>(t);
                             if (!factor || *factor < 1 || *factor > kMaxAveraging) return std::nullopt;
                             return factor;
                         },
                         "ожидается целое число от 1 до 128")},
        {"--dac1", "", "const:VOLTS|sine:AMP,KHZ[,OFFSET]", "выход ЦАП 1: постоянный уровень VOLTS или синус с "
         "амплитудой AMP В, частотой KHZ кГц и смещением OFFSET В, в пределах панели «Генератор»; напряжения "
         "берутся со всеми данными цифрами (с разрешением ЦАП)", Dac(0)},
        {"--dac2", "", "const:VOLTS|sine:AMP,KHZ[,OFFSET]", "то же для выхода ЦАП 2", Dac(1)},
        {"--dac-rate", "", "KHZ", "частота вывода ЦАП, кГц",
         Store<double>(&Options::dacRateKhz, PositiveNumber, "ожидается частота в кГц больше 0")},
        {"--records", "", "N", "число записей, 0 - до Ctrl+C, SIGTERM или SIGHUP (по умолчанию 1)",
         [](Options& o, std::string_view t) -> Problem {
             // Any unsigned 64-bit count is taken, including 0, which the help text gives as
             // running until a stop.
             const std::optional<uint64_t> records = ParseDecimal<uint64_t>(t);
             if (!records) return Quoted(t) + " - ожидается число записей, 0 - до остановки";
             o.records = *records;
             return std::nullopt;
         }},
        {"--format", "", "table|csv|json", "table - таблица с точностью окна (по умолчанию), csv - строки CSV с "
         "заголовком, json - по объекту JSON в строке; csv и json - с полной точностью (столбцы - ниже); "
         "table показывает каждое значение как «значение ± 2u»",
         [](Options& o, std::string_view t) -> Problem {
             // The format is assigned directly rather than through Store, so a repeated --format
             // keeps the last one given.
             if (t == "table") o.format = OutputFormat::Table;
             else if (t == "csv") o.format = OutputFormat::Csv;
             else if (t == "json") o.format = OutputFormat::Json;
             else return Quoted(t) + " - ожидается table, csv или json";
             return std::nullopt;
         }},
        {"--output", "", "FILE", "записи в файл вместо стандартного вывода; файл заменяется, когда устройство готово "
         "к измерению (до того он не трогается)", StoreText(&Options::output)},
        {"--append", "", "", "дописывать записи в конец файла --output (заголовок - только в пустой файл; запуски различает "
         "столбец run)",
         Flag(&Options::append)},
    };
    return rules;
}

// The long option a short one stands for; any other argument as it is.
std::string_view ShortOption(std::string_view arg) {
    // Only an exact match is mapped: "-h" becomes "--help". "-h=1" stays as it is and is later
    // refused as an extra argument, because it does not start with "--".
    for (const OptionRule& rule : Rules())
        if (!rule.shortName.empty() && arg == rule.shortName) return rule.name;
    return arg;
}

}  // namespace

std::variant<Options, OptionError> ParseOptions(std::span<const std::string_view> args) {
    Options options;
    // given counts options, not arguments. The value taken by ++i below shares its option's
    // iteration, so "--list" alone leaves given at 1, while "--list --list" makes it 2.
    size_t given = 0;
    for (size_t i = 0; i < args.size(); ++i, ++given) {
        const std::string_view arg = ShortOption(args[i]);
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // The lookup runs before the "--" test, but the test comes first in reporting. So "-x" is
        // reported as an extra argument, not as an unknown option.
        const auto rule = std::find_if(Rules().begin(), Rules().end(), [name](const OptionRule& r) { return r.name == name; });
        if (!arg.starts_with("--")) return OptionError{"лишний аргумент " + Quoted(arg) + " (ключи: --help)"};
        if (rule == Rules().end()) return OptionError{"неизвестный ключ " + Quoted(name) + " (ключи: --help)"};
        std::string_view value;
        if (equals != std::string_view::npos) {
            // A flag given with "=", such as "--help=1", is refused.
            if (rule->value.empty()) return OptionError{std::string(name) + ": значение не нужно"};
            value = arg.substr(equals + 1);
        } else if (!rule->value.empty()) {
            if (i + 1 == args.size()) return OptionError{std::string(name) + ": нет значения"};
            // The next argument is taken even if it looks like an option. "--device --list" stores
            // "--list" as the device, because StoreText refuses only empty text.
            value = args[++i];
        }
        // The first problem ends parsing, and its message is prefixed with the long option's name.
        if (const Problem problem = rule->handle(options, value))
            return OptionError{std::string(name) + ": " + *problem};
    }
    // This test runs only after every argument has parsed, so --list with any other option, even a
    // valid one, is refused.
    if (options.list && given > 1) return OptionError{"--list: не сочетается с другими ключами"};
    return options;
}

// Each rule becomes a manual item whose term is built from its long name, short name and value
// placeholder, in table order.
std::vector<manual::Item> OptionItems() {
    std::vector<manual::Item> items;
    for (const OptionRule& rule : Rules()) {
        items.push_back({manual::OptionTerm(rule.name, rule.shortName, rule.value), std::string(rule.text)});
    }
    return items;
}

// The version line joins the program's name with kVersionText.
std::string VersionText() { return manual::VersionLine("Z210_Measure", kVersionText); }

}  // namespace z210::measure
