// Z210_Measure's manual: --help and the man page come from here and from the options table.
#include "measure_options.h"

#include "z210version.h"

namespace z210::measure {

namespace {

// The columns of --format csv (its header line) and the keys of --format json, in their order.
std::vector<manual::Item> ColumnItems() {
    // Each item pairs a column or key name with its Russian description. The status entry is one
    // long text joined from adjacent literals and names every status word together with its
    // meaning. The uncertainty columns dc_u_mv, ac_u_mv and freq_u_khz each follow their value
    // column's unit.
    return {
        {"record", "номер записи, с 1"},
        {"time_s", "время от начала измерения, с (до микросекунды)"},
        {"channel", "номер канала, 1..32"},
        {"range_v", "входной диапазон, В"},
        {"type", "измеряемая величина: dc, ac или acdc"},
        {"dc_mv", "постоянная составляющая, мВ; пусто (null в JSON), если тип её не даёт"},
        {"ac_mv", "переменная составляющая, мВ (rms или амплитуда, см. --amplitude); пусто, если тип её не даёт"},
        {"freq_khz", "частота, кГц; пусто, если тип её не даёт"},
        {"status", "ok - значение в области метода; overload - перегрузка (вне диапазона); no-signal - тон не "
         "выделяется из шума (амплитуда ниже 20u): нет AC и частоты, DC остаётся; few-cycles - в записи мало "
         "периодов сигнала (при попадании тона в полосу DC ненадёжна и DC); band-edge - полоса тона обрезана "
         "у частоты Найквиста; no-convergence и residual-not-white - подбор (--method fit) не сошёлся или "
         "оставил не только шум, значения по спектру"},
        {"utc", "время записи по UTC, ISO 8601 до миллисекунды"},
        {"serial", "серийный номер устройства"},
        {"frame_khz", "частота кадра АЦП, кГц"},
        {"n", "число отсчётов записи на канал"},
        {"dc_u_mv", "стандартная неопределённость u (k = 1) значения dc_mv, мВ: разброс от записи к записи по шуму "
         "самой записи (по её спектру), без погрешности калибровки прибора; пусто, где состояние лишает её смысла"},
        {"ac_u_mv", "то же для ac_mv, мВ"},
        {"freq_u_khz", "то же для freq_khz, кГц"},
        {"run", "начало измерения (запуска) по UTC, ISO 8601 до миллисекунды, от него отсчитывается time_s; одно "
         "на все записи запуска, так что запуски, дописанные в один файл (--append), различимы"},
    };
}

}  // namespace

// The whole manual is built afresh on each call. UsageText and ManPageText both call this
// function, so --help and the man page always say the same thing.
manual::Manual MeasureManual() {
    // The option items come from OptionItems, which walks the same rule table that ParseOptions
    // matches against. A new option therefore shows up in the help as soon as it has a rule.
    std::vector<manual::Item> options = OptionItems();
    // The section carries a Russian title and an upper-case English one, then its introductory
    // text, then the column items listed above.
    manual::Section columns{"Столбцы csv и json", "OUTPUT COLUMNS",
                            "Каждая запись даёт по строке на измеряемый канал; table показывает первые девять "
                            "величин с точностью окна Z210_Metr (значения - с ± 2u), csv и json - все с полной "
                            "точностью:",
                            ColumnItems()};
    // The fields are, in order: the program's name, its one-line description, the synopsis forms,
    // the description paragraphs and the sections. The first synopsis form holds the switches that
    // do not measure. The second holds the measuring options and has embedded newlines that break
    // it at fixed places. The sections appear in this order: options, columns, examples,
    // environment, files and exit status. Each example command uses only option values that
    // ParseOptions accepts, for instance "sine:1.5,1" gives amplitude 1.5 and 1 kHz with the
    // offset defaulted to 0. The exit status section lists the codes 0, 1, 2 and 128 + N with
    // their causes.
    return {
        "Z210_Measure",
        "измерения и генератор устройств Z210 из командной строки",
        {"--help | --version | --help-man | --list",
         "[--device N|SERIAL] [--settings FILE] [--channels LIST] [--mode se|diff]\n"
         "[--range VOLTS|CH=VOLTS ...] [--type dc|ac|acdc|CH=TYPE ...] [--method fft|sum|fit]\n"
         "[--amplitude rms|amp] [--time SECONDS] [--rate KHZ] [--average N]\n"
         "[--dac1 const:VOLTS|sine:AMP,KHZ[,OFFSET]] [--dac2 ...] [--dac-rate KHZ]\n"
         "[--records N] [--format table|csv|json] [--output FILE [--append]]"},
        {"Мультиметр и генератор Z210_Metr без окна, для сценариев и журналов. Набор - как в свежем файле "
         "Z210_Metr.ini (входы 1-16 дифференциальные, 10 В, AC+DC по спектру, записи не короче 1 с при 500 кГц) "
         "или в файле --settings; ключи его меняют. Без --records измеряется одна запись, без --format и --output "
         "таблица идёт в стандартный вывод.",
         "Ключ берёт значение следующим аргументом или после \"=\" (--rate 100, --rate=100); ключ, данный дважды, "
         "оставляет последнее значение, кроме --range и --type. Строка хода измерения идёт в стандартный поток "
         "ошибок, когда это терминал, а записи идут не в него. При --records 0 записи, измеренные до Ctrl+C, SIGTERM "
         "или SIGHUP, целиком в выводе; потоки устройства останавливаются, устройство закрывается на любом пути."},
        {
            manual::OptionsSection(std::move(options)),
            std::move(columns),
            manual::ExamplesSection({
                {"Z210_Measure --list", "Устройства, подключённые к компьютеру:"},
                {"Z210_Measure --device 1 --channels 1-8 --records 0 --format csv --output log.csv",
                 "Восемь входов первого устройства в файл CSV до Ctrl+C:"},
                {"Z210_Measure --mode se --channels 1,2 --type acdc --method fft --dac1 sine:1.5,1 --dac2 const:-2.25",
                 "Синус 1,5 В 1 кГц на ЦАП 1 и -2,25 В на ЦАП 2, измеренные на входах 1 и 2 (на имитированном стенде "
                 "выходы ЦАП заведены на них):"},
                {"Z210_Measure --settings ~/.config/Z210_Metr/Z210_Metr.ini --records 10 --format json",
                 "Десять записей с настройками окна Z210_Metr, по объекту JSON в строке:"},
            }),
            manual::EnvironmentSection(manual::DeviceLibraryEnvironment()),
            manual::FilesSection({
                {"Z210_Metr.ini", "файл настроек Z210_Metr в кодировке Windows-1251; читается только по --settings "
                 "и никогда не записывается"},
            }),
            manual::ExitStatusSection({
                {"0", "готово (также когда читатель вывода закрыл его и при остановке сигналом при --records 0)"},
                {"1", "ошибка устройства, измерения или вывода; текст библиотеки и шаг - в стандартном потоке ошибок"},
                {"2", "ошибка в командной строке или в файле настроек, файл --output не создать, нет каналов для "
                 "измерения, устройства --device нет - до открытия устройства"},
                {"128 + N", "сигнал N остановил измерение раньше заданного числа записей"},
            }),
        },
    };
}

// The plain-text help for --help, rendered from the same manual as the man page.
std::string UsageText() { return manual::HelpText(MeasureManual()); }

// The man page also carries kVersionText, which the plain help does not pass in.
std::string ManPageText() { return manual::ManPage(MeasureManual(), kVersionText); }

}  // namespace z210::measure
