// The man page of a manual: roff with the man macros, section 1.
#include <cctype>

#include "manual.h"

namespace z210::manual {

namespace {

// Text as roff prints it: backslashes and hyphens escaped (so options can be copied from the page),
// and a line that would start with a control character made plain.
std::string Escaped(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // The zero-width escape \& keeps roff from reading a line that starts with '.' or '\'' as
        // a request; the first character counts as a line start.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// \fB switches to bold and \fR back to roman.
std::string Bold(std::string_view text) { return "\\fB" + Escaped(text) + "\\fR"; }

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 127 out of toupper's negative range.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Items(const Section& section) {
    std::string out;
    for (const Item& item : section.items) {
        if (section.style == ItemStyle::Example) {
            out += ".PP\n";
            if (!item.text.empty()) out += Escaped(item.text) + "\n";
            // .RS 4 indents the command, and .nf keeps its line breaks unfilled.
            out += ".RS 4\n.nf\n" + Bold(item.term) + "\n.fi\n.RE\n";
        } else {
            // .TP sets the term as a tag and the text that follows as its hanging paragraph.
            out += ".TP\n" + Bold(item.term) + "\n";
            if (!item.text.empty()) out += Escaped(item.text) + "\n";
        }
    }
    return out;
}

}  // namespace

std::string ManPage(const Manual& manual, std::string_view version) {
    // The .TH fields are the title, section 1, an empty date, the footer naming the tools and the
    // version, and the manual's title.
    std::string out = ".TH " + Upper(manual.name) + " 1 \"\" \"Z210 bench tools " + std::string(version) +
                      "\" \"User Commands\"\n";
    out += ".SH NAME\n" + Escaped(manual.name) + " \\- " + Escaped(manual.summary) + "\n";
    out += ".SH SYNOPSIS\n.nf\n";
    for (const std::string& usage : manual.synopsis) {
        out += Bold(manual.name) + " ";
        // The continuation is counted in bytes of the name, so it lines up under the usage only
        // for an ASCII name.
        const std::string continuation(manual.name.size() + 1, ' ');
        for (const char c : Escaped(usage)) {
            out += c;
            if (c == '\n') out += continuation;
        }
        out += "\n";
    }
    out += ".fi\n.SH DESCRIPTION\n";
    for (size_t i = 0; i < manual.description.size(); ++i) {
        // .PP goes only between paragraphs, not before the first.
        if (i > 0) out += ".PP\n";
        out += Escaped(manual.description[i]) + "\n";
    }
    for (const Section& section : manual.sections) {
        // manTitle goes into the heading unescaped.
        out += ".SH " + section.manTitle + "\n";
        if (!section.intro.empty()) out += Escaped(section.intro) + "\n";
        out += Items(section);
    }
    return out;
}

}  // namespace z210::manual
