/*
 * Renders a Manual as plain --help text and supplies the parts that every manual shares. These are
 * the section builders with their help and man titles, the common option and environment items,
 * the version line, the extraction of option names, and the column width of UTF-8 text. Help text
 * splits paragraphs into words at spaces and fills them greedily into 80-column lines. Tagged
 * items align their texts in one column, set by the widest term short enough to stand beside its
 * text. Example items put the text above an indented command line. Every width is counted in
 * characters through TextWidth.
 */
#include "manual.h"

namespace z210::manual {

namespace {

constexpr size_t kLineWidth = 80;
constexpr size_t kIndent = 2;
// Terms up to this width have their text beside them; longer ones stand on a line of their own.
constexpr size_t kWidestTermBeside = 20;

// Splits only at spaces, so runs of spaces give no empty words, and tabs or line feeds stay inside
// words: "a  b" gives "a" and "b".
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const size_t end = text.find(' ');
        words.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return words;
}

// The text filled into lines of at most kLineWidth columns, each starting at column `indent`; the
// first line starts at column `firstColumn` (the caller has written what comes before it).
std::string Filled(std::string_view text, size_t indent, size_t firstColumn) {
    std::string out;
    size_t column = firstColumn;
    bool lineEmpty = true;
    for (const std::string_view word : Words(text)) {
        const size_t width = TextWidth(word);
        // A line breaks only before a word that would pass column 80: at column 75, a 6-wide word
        // needs 75 + 1 + 6 = 82, so it starts a new line at the indent. A word too wide for any
        // line still goes alone on an empty one.
        if (!lineEmpty && column + 1 + width > kLineWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += width;
        lineEmpty = false;
    }
    // The result always ends with a line feed, even for text with no words.
    return out + '\n';
}

std::string Paragraph(std::string_view text) { return Filled(text, 0, 0); }

std::string TaggedItems(const std::vector<Item>& items) {
    size_t widest = 0;
    for (const Item& item : items) {
        const size_t width = TextWidth(item.term);
        // Terms wider than kWidestTermBeside go on a line of their own, so they do not widen the
        // text column.
        if (width <= kWidestTermBeside && width > widest) widest = width;
    }
    // A widest term of 12 gives the text column 2 + 12 + 2 = 16, leaving a gap of at least two
    // spaces.
    const size_t textColumn = kIndent + widest + 2;
    std::string out;
    for (const Item& item : items) {
        const size_t width = TextWidth(item.term);
        out += std::string(kIndent, ' ') + item.term;
        if (item.text.empty()) {
            out += '\n';
            continue;
        }
        if (width > kWidestTermBeside) {
            out += '\n' + std::string(textColumn, ' ');
        } else {
            // width is at most widest here, so the padding is at least two spaces.
            out.append(textColumn - kIndent - width, ' ');
        }
        // The first line already stands at textColumn, after the term and its padding.
        out += Filled(item.text, textColumn, textColumn);
    }
    return out;
}

std::string ExampleItems(const std::vector<Item>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += '\n';
        if (!items[i].text.empty()) out += std::string(kIndent, ' ') + Filled(items[i].text, kIndent, kIndent);
        // The command is indented twice as far as the text and is never filled or wrapped.
        out += std::string(2 * kIndent, ' ') + items[i].term + '\n';
    }
    return out;
}

}  // namespace

// The fields are, in order, helpTitle, manTitle, intro, items and style; style stays Tagged unless
// given.
Section OptionsSection(std::vector<Item> items) { return {"Ключи", "OPTIONS", {}, std::move(items)}; }
Section ExamplesSection(std::vector<Item> items) {
    return {"Примеры", "EXAMPLES", {}, std::move(items), ItemStyle::Example};
}
Section EnvironmentSection(std::vector<Item> items) { return {"Окружение", "ENVIRONMENT", {}, std::move(items)}; }
Section FilesSection(std::vector<Item> items) { return {"Файлы", "FILES", {}, std::move(items)}; }
Section ExitStatusSection(std::vector<Item> items) { return {"Коды завершения", "EXIT STATUS", {}, std::move(items)}; }

std::string OptionTerm(std::string_view name, std::string_view shortName, std::string_view value) {
    // With name "--port", no short name and value "N", the term is "--port N".
    std::string term = shortName.empty() ? std::string(name) : std::string(shortName) + ", " + std::string(name);
    if (!value.empty()) term += " " + std::string(value);
    return term;
}

std::vector<Item> InformationOptions() {
    return {
        {"-V, --version", "название и версия программы"},
        {"-h, --help", "эта справка"},
        {"--help-man", "эта справка как страница man (man -l -)"},
    };
}

std::vector<Item> DeviceLibraryEnvironment() {
    return {
        {"Z210_API_LIBRARY",
         "путь к библиотеке устройств Z210 (например /opt/z210/libz210api.so); без него - встроенные "
         "имитированные устройства"},
        {"Z210_SIM_CONFIG",
         "файл настройки имитированного стенда (платы, модули, сигналы входов, сбои); без него - одна плата "
         "P-210 и один модуль U-210 с ЦАП, выходы ЦАП заведены на входы 1 и 2"},
    };
}

std::string HelpText(const Manual& manual) {
    std::string out = manual.name + " - " + manual.summary + "\n\n";
    for (const std::string& usage : manual.synopsis) {
        out += std::string(kIndent, ' ') + manual.name + ' ';
        // The continuation puts each following line under the first character after the name and
        // its space.
        const std::string continuation(kIndent + TextWidth(manual.name) + 1, ' ');
        for (const char c : usage) {
            out += c;
            if (c == '\n') out += continuation;
        }
        out += '\n';
    }
    for (const std::string& paragraph : manual.description) out += '\n' + Paragraph(paragraph);
    for (const Section& section : manual.sections) {
        out += '\n' + section.helpTitle + ":\n";
        if (!section.intro.empty()) out += Paragraph(section.intro);
        out += section.style == ItemStyle::Example ? ExampleItems(section.items) : TaggedItems(section.items);
    }
    return out;
}

std::string VersionLine(std::string_view name, std::string_view version) {
    return std::string(name) + ' ' + std::string(version) + '\n';
}

std::vector<std::string> OptionNames(const Manual& manual) {
    std::vector<std::string> names;
    for (const Section& section : manual.sections) {
        if (!section.manTitle.ends_with("OPTIONS")) continue;
        for (const Item& item : section.items)
            for (const std::string_view word : Words(item.term)) {
                // The name ends at the first ',', '=' or '[': "-V," gives "-V" and "--port=N"
                // gives "--port"; value words such as "N" and a bare "-" fail the test below.
                std::string_view name = word.substr(0, word.find_first_of(",=["));
                if (name.size() > 1 && name.starts_with('-')) names.emplace_back(name);
            }
    }
    return names;
}

size_t TextWidth(std::string_view text) {
    size_t width = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

}  // namespace z210::manual
