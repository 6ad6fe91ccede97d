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

constexpr int kChannelCount = 32;
constexpr uint32_t kMaxAveraging = 128;

// What a value handler says: nothing when the value was taken, else what is wrong with it.
using Problem = std::optional<std::string>;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<double> PositiveNumber(std::string_view text) {
    const std::optional<double> value = ParseDecimal<double>(text);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}

// A channel number 1..32 as a 0-based channel.
std::optional<int> ChannelNumber(std::string_view text) {
    const std::optional<int> number = ParseDecimal<int>(text);
    if (!number || *number < 1 || *number > kChannelCount) return std::nullopt;
    return *number - 1;
}

std::optional<std::vector<int>> ChannelList(std::string_view text) {
    std::set<int> channels;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t dash = item.find('-');
        const std::optional<int> first = ChannelNumber(item.substr(0, dash));
        const std::optional<int> last = dash == std::string_view::npos ? first : ChannelNumber(item.substr(dash + 1));
        if (!first || !last || *first > *last) return std::nullopt;
        for (int channel = *first; channel <= *last; ++channel) channels.insert(channel);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return std::nullopt;
    }
    if (channels.empty()) return std::nullopt;
    return std::vector<int>(channels.begin(), channels.end());
}

std::optional<int> RangeIndex(std::string_view text) {
    const std::optional<double> volts = ParseDecimal<double>(text);
    if (!volts) return std::nullopt;
    const auto found = std::find(kRangeVolts.begin(), kRangeVolts.end(), *volts);
    if (found == kRangeVolts.end()) return std::nullopt;
    return static_cast<int>(found - kRangeVolts.begin());
}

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
    const std::string expected = Quoted(text) + " - ожидается const:VOLTS или sine:AMP,KHZ[,OFFSET]";
    const size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    if (colon == std::string_view::npos) return expected;
    const std::vector<std::string_view> values = Split(text.substr(colon + 1), ',');
    if (kind == "const" && values.size() == 1) {
        const std::optional<double> level = ParseDecimal<double>(values[0]);
        if (!level) return expected;
        if (Problem problem = DacLimitProblem({true, kConstantSignal, *level, 0.0, 0.0, 0.0})) return problem;
        option = DacOption{kConstantSignal, VoltText(*level), {}, {}, {}};
        return std::nullopt;
    }
    if (kind != "sine" || values.size() < 2 || values.size() > 3) return expected;
    const std::optional<double> amplitude = ParseDecimal<double>(values[0]);
    const std::optional<double> khz = ParseDecimal<double>(values[1]);
    const std::optional<double> offset = values.size() == 3 ? ParseDecimal<double>(values[2]) : 0.0;
    if (!amplitude || !khz || !offset) return expected;
    if (Problem problem = DacLimitProblem({true, kSineSignal, 0.0, *amplitude, *khz, *offset})) return problem;
    option = DacOption{kSineSignal, {}, VoltText(*amplitude), FormatDecimal(*khz, 3), VoltText(*offset)};
    return std::nullopt;
}

using Handler = std::function<Problem(Options&, std::string_view)>;

struct OptionRule {
    std::string_view name;
    bool takesValue;
    Handler handle;
};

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

Handler StoreText(std::optional<std::string> Options::*field) {
    return [field](Options& o, std::string_view text) -> Problem {
        if (text.empty()) return std::string("пустое значение");
        o.*field = std::string(text);
        return std::nullopt;
    };
}

Handler AddPerChannel(std::vector<ChannelValue> Options::*field, std::function<std::optional<int>(std::string_view)> read,
                      std::string expected) {
    return [field, read = std::move(read), expected = std::move(expected)](Options& o, std::string_view text) -> Problem {
        const std::optional<ChannelValue> value = PerChannel(text, read);
        if (!value) return Quoted(text) + " - " + expected;
        (o.*field).push_back(*value);
        return std::nullopt;
    };
}

Handler Dac(size_t channel) {
    return [channel](Options& o, std::string_view text) { return ReadDacOption(text, o.dac[channel]); };
}

const std::vector<OptionRule>& Rules() {
    static const std::vector<OptionRule> rules{
        {"--list", false, [](Options& o, std::string_view) -> Problem { o.list = true; return std::nullopt; }},
        {"--help", false, [](Options& o, std::string_view) -> Problem { o.help = true; return std::nullopt; }},
        {"--version", false, [](Options& o, std::string_view) -> Problem { o.version = true; return std::nullopt; }},
        {"--device", true, StoreText(&Options::device)},
        {"--settings", true, StoreText(&Options::settingsFile)},
        {"--channels", true,
         Store<std::vector<int>>(&Options::channels, ChannelList,
                                 "ожидаются номера каналов 1..32 и диапазоны A-B через запятую, например 1-8,12")},
        {"--mode", true,
         Store<int>(&Options::connectionMode,
                    [](std::string_view t) -> std::optional<int> {
                        if (t == "se") return 0;
                        if (t == "diff") return 1;
                        return std::nullopt;
                    },
                    "ожидается se или diff")},
        {"--range", true,
         AddPerChannel(&Options::ranges, RangeIndex, "ожидается 10, 5, 2, 1, 0.5 или 0.2, для одного канала CH=RANGE")},
        {"--type", true,
         AddPerChannel(&Options::types, ParameterType, "ожидается dc, ac или acdc, для одного канала CH=TYPE")},
        {"--method", true,
         Store<ComputationMethod>(&Options::method,
                                  [](std::string_view t) -> std::optional<ComputationMethod> {
                                      if (t == "fft") return ComputationMethod::Fft;
                                      if (t == "sum") return ComputationMethod::Sum;
                                      if (t == "fit") return ComputationMethod::Fit;
                                      return std::nullopt;
                                  },
                                  "ожидается fft, sum или fit")},
        {"--amplitude", true,
         Store<AmplitudeType>(&Options::amplitudeType,
                              [](std::string_view t) -> std::optional<AmplitudeType> {
                                  if (t == "rms") return AmplitudeType::Rms;
                                  if (t == "amp") return AmplitudeType::Amplitude;
                                  return std::nullopt;
                              },
                              "ожидается rms или amp")},
        {"--time", true, Store<double>(&Options::acquisitionTime, PositiveNumber, "ожидается время в секундах больше 0")},
        {"--rate", true, Store<double>(&Options::adcRateKhz, PositiveNumber, "ожидается частота в кГц больше 0")},
        {"--average", true,
         Store<uint32_t>(&Options::averaging,
                         [](std::string_view t) -> std::optional<uint32_t> {
                             const std::optional<uint32_t> factor = ParseDecimal<uint32_t>(t);
                             if (!factor || *factor < 1 || *factor > kMaxAveraging) return std::nullopt;
                             return factor;
                         },
                         "ожидается целое число от 1 до 128")},
        {"--dac1", true, Dac(0)},
        {"--dac2", true, Dac(1)},
        {"--dac-rate", true, Store<double>(&Options::dacRateKhz, PositiveNumber, "ожидается частота в кГц больше 0")},
        {"--records", true,
         [](Options& o, std::string_view t) -> Problem {
             const std::optional<uint64_t> records = ParseDecimal<uint64_t>(t);
             if (!records) return Quoted(t) + " - ожидается число записей, 0 - до остановки";
             o.records = *records;
             return std::nullopt;
         }},
        {"--format", true,
         [](Options& o, std::string_view t) -> Problem {
             if (t == "table") o.format = OutputFormat::Table;
             else if (t == "csv") o.format = OutputFormat::Csv;
             else if (t == "json") o.format = OutputFormat::Json;
             else return Quoted(t) + " - ожидается table, csv или json";
             return std::nullopt;
         }},
        {"--output", true, StoreText(&Options::output)},
        {"--append", false, [](Options& o, std::string_view) -> Problem { o.append = true; return std::nullopt; }},
    };
    return rules;
}

// The long option a short one stands for; any other argument as it is.
std::string_view ShortOption(std::string_view arg) {
    if (arg == "-h") return "--help";
    if (arg == "-V") return "--version";
    return arg;
}

}  // namespace

std::variant<Options, OptionError> ParseOptions(std::span<const std::string_view> args) {
    Options options;
    size_t given = 0;
    for (size_t i = 0; i < args.size(); ++i, ++given) {
        const std::string_view arg = ShortOption(args[i]);
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto rule = std::find_if(Rules().begin(), Rules().end(), [name](const OptionRule& r) { return r.name == name; });
        if (!arg.starts_with("--")) return OptionError{"лишний аргумент " + Quoted(arg) + " (ключи: --help)"};
        if (rule == Rules().end()) return OptionError{"неизвестный ключ " + Quoted(name) + " (ключи: --help)"};
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!rule->takesValue) return OptionError{std::string(name) + ": значение не нужно"};
            value = arg.substr(equals + 1);
        } else if (rule->takesValue) {
            if (i + 1 == args.size()) return OptionError{std::string(name) + ": нет значения"};
            value = args[++i];
        }
        if (const Problem problem = rule->handle(options, value))
            return OptionError{std::string(name) + ": " + *problem};
    }
    if (options.list && given > 1) return OptionError{"--list: не сочетается с другими ключами"};
    return options;
}

std::string_view UsageText() {
    return R"(Измерения модулем Z210 из командной строки.

  Z210_Measure --help | --version | --list
  Z210_Measure [--device N|SERIAL] [--settings FILE] [--channels 1-8,12] [--mode se|diff]
               [--range 10|5|2|1|0.5|0.2 | --range CH=RANGE ...] [--type dc|ac|acdc | --type CH=TYPE ...]
               [--method fft|sum|fit] [--amplitude rms|amp] [--time SECONDS] [--rate KHZ] [--average 1..128]
               [--dac1 const:VOLTS | --dac1 sine:AMP,KHZ[,OFFSET]] [--dac2 ...] [--dac-rate KHZ]
               [--records N] [--format table|csv|json] [--output FILE [--append]]

  -h, --help   эта справка;  -V, --version - версия программы
  --list       устройства: номер (как у Z210_Clock), тип, серийный номер, версия микропрограммы
  --device     номер устройства в списке или его серийный номер (по умолчанию первое)
  --settings   настройки из файла Z210_Metr.ini (без него - штатные настройки); ключи их меняют
  --time       длительность записи, с: не дольше наибольшей записи устройства и не короче 64 отсчётов
               на канал (иначе - отказ с пределом)
  --method     fft - по спектру, sum - по суммам, fit - подбор синусоиды (4 параметра) от оценки
               по спектру; где подбор невозможен - значения по спектру и состояние с причиной
  --dac1/2     напряжения ЦАП берутся со всеми данными цифрами (с разрешением ЦАП)
  --records    число записей, 0 - до Ctrl+C или SIGTERM (по умолчанию 1)
  --format     table - с точностью окна и ± 2u, csv и json - с полной точностью и столбцами status
               (ok, overload, no-signal, few-cycles, band-edge, no-convergence, residual-not-white),
               utc, serial, frame_khz, n, dc_u_mv, ac_u_mv, freq_u_khz (u - стандартная
               неопределённость по шуму самой записи, k = 1)
  --output     записи в файл вместо стандартного вывода; файл заменяется, когда устройство готово
               к измерению (до того он не трогается)
  --append     дописывать записи в конец файла --output (заголовок - только в пустой файл)

Коды завершения: 0 - готово (также когда читатель вывода закрыл его), 1 - ошибка устройства,
измерения или вывода, 2 - ошибка в командной строке или в файле настроек, 128 + номер сигнала -
сигнал остановил измерение раньше заданного числа записей.
)";
}

std::string VersionText() {
    return "Z210_Measure " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionPatch) + "\n";
}

}  // namespace z210::measure
