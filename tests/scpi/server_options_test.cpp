// The command line of Z210_Scpi: one row per option form and per refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scpi/server/server_options.h"

namespace z210test {
namespace {

using namespace z210::scpi;

// Turns the owned strings of a row into string_views for ParseServerOptions; the views point into
// args, which stays alive for the whole call.
std::variant<ServerOptions, ServerOptionError> Parse(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ParseServerOptions(views);
}

// Each accepted row must equal its expected ServerOptions as a whole, so a flag that sets a field
// the row doesn't expect makes the test fail.
TEST(ServerOptions, Accepted) {
    struct Row {
        std::vector<std::string> args;
        ServerOptions options;
    };
    // Each expected value starts from the default-constructed options and changes only the fields
    // its row names.
    ServerOptions defaults;
    ServerOptions all = defaults;
    all.device = "21040517";
    all.settingsFile = "a b.ini";
    all.listen = "::1";
    all.port = 5026;
    ServerOptions help = defaults;
    help.help = true;
    ServerOptions version = defaults;
    version.version = true;
    ServerOptions noIdleLimit = defaults;
    noIdleLimit.idleSeconds = 0;
    ServerOptions minuteIdle = defaults;
    minuteIdle.idleSeconds = 60;
    ServerOptions manPage = defaults;
    manPage.manPage = true;
    // The row gives --port twice, 1 then 0; the later value wins, so port 0 with device "2" is
    // expected.
    ServerOptions anyPort = defaults;
    anyPort.port = 0;
    anyPort.device = "2";
    ServerOptions noVxi11 = defaults;
    noVxi11.vxi11 = false;
    ServerOptions fixedVxi11 = defaults;
    fixedVxi11.vxi11Port = 1024;
    // The space-separated and "=" forms must parse to the same options, and "a b.ini" checks that
    // a value with a space is kept whole.
    const Row rows[] = {
        {{}, defaults},
        {{"--device", "21040517", "--settings", "a b.ini", "--listen", "::1", "--port", "5026"}, all},
        {{"--device=21040517", "--settings=a b.ini", "--listen=::1", "--port=5026"}, all},
        {{"-h"}, help},
        {{"--help"}, help},
        {{"--version"}, version},
        {{"-V"}, version},
        {{"--help-man"}, manPage},
        {{"--port", "1", "--port", "0", "--device", "2"}, anyPort},
        {{"--idle", "0"}, noIdleLimit},
        {{"--idle=60"}, minuteIdle},
        {{"--no-vxi11"}, noVxi11},
        {{"--vxi11-port", "1024"}, fixedVxi11},
        {{"--vxi11-port=1024"}, fixedVxi11},
    };
    for (const Row& row : rows) {
        const auto parsed = Parse(row.args);
        // The error text is read only when the assertion fails, when parsed holds a
        // ServerOptionError, so the message shows why the row was refused.
        ASSERT_TRUE(std::holds_alternative<ServerOptions>(parsed)) << std::get<ServerOptionError>(parsed).text;
        EXPECT_EQ(std::get<ServerOptions>(parsed), row.options);
    }
    EXPECT_EQ(defaults.listen, "127.0.0.1");
    EXPECT_EQ(defaults.port, 5025);
    EXPECT_EQ(defaults.idleSeconds, 300u);
    EXPECT_TRUE(defaults.vxi11);
    EXPECT_EQ(defaults.vxi11Port, 0);
}

// Each refused row must give an error with exactly this text. The rows cover a missing value, a
// port or idle value out of range or not a plain decimal ("+5", "50x", "1.5"), an empty "=" value,
// a value given to a flag that takes none, unknown keys, and a stray positional argument.
TEST(ServerOptions, Refused) {
    struct Row {
        std::vector<std::string> args;
        const char* text;
    };
    const Row rows[] = {
        {{"--port"}, "--port: нет значения"},
        {{"--port", "65536"}, "--port: '65536' - ожидается номер порта 0..65535"},
        {{"--port", "-1"}, "--port: '-1' - ожидается номер порта 0..65535"},
        {{"--port", "+5"}, "--port: '+5' - ожидается номер порта 0..65535"},
        {{"--port", "50x"}, "--port: '50x' - ожидается номер порта 0..65535"},
        {{"--listen="}, "--listen: пустое значение"},
        {{"--vxi11-port", "70000"}, "--vxi11-port: '70000' - ожидается номер порта 0..65535"},
        {{"--vxi11-port"}, "--vxi11-port: нет значения"},
        {{"--no-vxi11=1"}, "--no-vxi11: значение не нужно"},
        {{"--idle", "-1"}, "--idle: '-1' - ожидается число секунд 0..604800"},
        {{"--idle", "1.5"}, "--idle: '1.5' - ожидается число секунд 0..604800"},
        {{"--idle", "604801"}, "--idle: '604801' - ожидается число секунд 0..604800"},
        {{"--records", "1"}, "неизвестный ключ '--records' (ключи: --help)"},
        {{"-x"}, "неизвестный ключ '-x' (ключи: --help)"},
        {{"--help=1"}, "--help: значение не нужно"},
        {{"5025"}, "лишний аргумент '5025' (ключи: --help)"},
    };
    for (const Row& row : rows) {
        const auto parsed = Parse(row.args);
        // If a row parses by mistake, the failure message shows the text that was expected.
        ASSERT_TRUE(std::holds_alternative<ServerOptionError>(parsed)) << row.text;
        EXPECT_EQ(std::get<ServerOptionError>(parsed).text, row.text);
    }
}

}  // namespace
}  // namespace z210test
