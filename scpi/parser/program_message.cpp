/*
 * Parses one program message line into ProgramUnits with a single forward cursor over the text.
 * Message splits the line into units at ";", Unit reads a header and its query mark, and
 * ReadParameter picks a reader by the parameter's first byte. Each reader advances at_ and returns
 * a Problem; the first Problem stops the whole message, and the units read before it are kept. The
 * parsed results copy their bytes out of the line.
 */
#include "scpi/parser/program_message.h"

#include <cctype>
#include <cmath>

#include "decimal_text.h"

namespace z210::scpi {

namespace {

// Every byte up to space counts as white space, including "\r" and tab, except "\n". Bytes of 0x80
// and above are not white space.
bool IsBlank(char c) { return c != '\n' && static_cast<unsigned char>(c) <= ' '; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

using Problem = std::optional<Error>;

Error Syntax(std::string info = {}) { return {kSyntaxError, std::move(info)}; }

// Holds only a view of the line, so the line must outlive the Reader; ParseProgramMessage keeps it
// alive for the whole call.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    ProgramMessage Message() {
        ProgramMessage message;
        for (;;) {
            SkipBlanks();
            if (End()) break;
            // Empty units such as ";;" or a leading ";" are skipped without an error.
            if (Peek() == ';') {  // an empty unit
                ++at_;
                continue;
            }
            ProgramUnit unit;
            if (Problem problem = Unit(unit)) {
                message.error = std::move(*problem);
                break;
            }
            message.units.push_back(std::move(unit));
            SkipBlanks();
            if (End()) break;
            // Anything other than ";" after a complete unit, such as "VOLT 1 2", is a syntax
            // error.
            if (Peek() != ';') {
                message.error = Syntax();
                break;
            }
            ++at_;
        }
        return message;
    }

private:
    bool End() const { return at_ >= text_.size(); }
    // Past the end this returns '\0', which matches no letter, digit or delimiter, so callers can
    // look ahead without a bounds check.
    char Peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    void SkipBlanks() {
        while (!End() && IsBlank(Peek())) ++at_;
    }
    bool UnitEnds() const { return End() || Peek() == ';'; }
    // The offset of the first byte from `ahead` on that is no white space.
    size_t BlanksAhead(size_t ahead) const {
        while (at_ + ahead < text_.size() && IsBlank(text_[at_ + ahead])) ++ahead;
        return ahead;
    }

    // Reads either "*" with one mnemonic, or an optional ":" followed by mnemonics joined by ":",
    // then an optional "?" and then parameters. White space is required between the header and the
    // first parameter.
    Problem Unit(ProgramUnit& unit) {
        if (Peek() == '*') {
            ++at_;
            unit.common = true;
            Mnemonic mnemonic;
            if (Problem problem = ReadMnemonic(mnemonic)) return problem;
            // A common command takes no numeric suffix, so "*RST2" is a syntax error.
            if (mnemonic.suffix) return Syntax();
            unit.header.push_back(std::move(mnemonic));
        } else {
            if (Peek() == ':') {
                unit.rooted = true;
                ++at_;
            }
            for (;;) {
                Mnemonic mnemonic;
                if (Problem problem = ReadMnemonic(mnemonic)) return problem;
                unit.header.push_back(std::move(mnemonic));
                if (Peek() != ':') break;
                ++at_;
            }
        }
        if (Peek() == '?') {
            unit.query = true;
            ++at_;
        }
        if (UnitEnds()) return std::nullopt;
        // A header followed directly by something other than white space, such as "VOLT,1" or
        // "VOLT#", is a syntax error.
        if (!IsBlank(Peek())) return Syntax();
        SkipBlanks();
        if (UnitEnds()) return std::nullopt;
        for (;;) {
            Parameter parameter;
            if (Problem problem = ReadParameter(parameter)) return problem;
            unit.parameters.push_back(std::move(parameter));
            SkipBlanks();
            if (UnitEnds()) return std::nullopt;
            if (Peek() != ',') return Syntax();
            ++at_;
            SkipBlanks();
            // Example: "VOLT 1," ends after the separator and is rejected here instead of yielding
            // an empty parameter.
            if (UnitEnds()) return Syntax();  // a separator without a parameter after it
        }
    }

    // Letters, then letters, digits and "_"; trailing digits are the suffix.
    Problem ReadWord(std::string& word) {
        // The word must start with a letter; the rest are taken up to the first byte that is not a
        // letter, digit or "_".
        if (!IsLetter(Peek())) return Syntax();
        const size_t start = at_;
        while (!End() && (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '_')) ++at_;
        word.assign(text_.substr(start, at_ - start));
        for (char& c : word) c = Upper(c);
        return std::nullopt;
    }

    Problem ReadMnemonic(Mnemonic& mnemonic) {
        std::string word;
        if (Problem problem = ReadWord(word)) return problem;
        // Example: "SOUR2" becomes the name "SOUR" with suffix 2. Ten or more suffix digits, or a
        // value ParseDecimal cannot give, are kept as UINT32_MAX.
        size_t digits = word.size();
        while (digits > 0 && IsDigit(word[digits - 1])) --digits;
        if (digits < word.size()) {
            const std::string_view number = std::string_view(word).substr(digits);
            mnemonic.suffix = number.size() > 9 ? UINT32_MAX : ParseDecimal<uint32_t>(number).value_or(UINT32_MAX);
            word.resize(digits);
        }
        // The length limit applies after the suffix digits are removed, so "SOURCE123456" counts
        // as 6 letters.
        if (word.size() > kMaxMnemonicLength) return Error{kProgramMnemonicTooLong, {}};
        mnemonic.name = std::move(word);
        return std::nullopt;
    }

    // After a parameter: white space, ",", ";" or the end.
    Problem Delimited() const {
        // Keeps adjacent data from running together: "1.5V2" reads 1.5 with suffix "V" and then
        // stops at "2", which is a syntax error.
        if (End() || IsBlank(Peek()) || Peek() == ',' || Peek() == ';') return std::nullopt;
        return Syntax();
    }

    Problem ReadParameter(Parameter& parameter) {
        const char first = Peek();
        Problem problem;
        // The first byte alone decides the data type; a leading "+", "-" or "." goes to the
        // decimal reader.
        if (IsDigit(first) || first == '+' || first == '-' || first == '.')
            problem = ReadDecimal(parameter);
        else if (first == '#')
            problem = ReadNonDecimal(parameter);
        else if (first == '"' || first == '\'')
            problem = ReadString(parameter);
        else if (first == '(')
            problem = ReadChannelList(parameter);
        else if (IsLetter(first))
            problem = ReadCharacter(parameter);
        else
            problem = Syntax();
        if (problem) return problem;
        return Delimited();
    }

    size_t SkipDigits() {
        const size_t start = at_;
        while (!End() && IsDigit(Peek())) ++at_;
        return at_ - start;
    }

    Problem ReadDecimal(Parameter& parameter) {
        parameter.kind = DataKind::Decimal;
        const size_t start = at_;
        if (Peek() == '+' || Peek() == '-') ++at_;
        size_t digits = SkipDigits();
        if (Peek() == '.') {
            ++at_;
            digits += SkipDigits();
        }
        // A lone sign or point, such as "-" or ".", has no digits and is a syntax error.
        if (digits == 0) return Syntax();
        std::string number(text_.substr(start, at_ - start));
        bool negativeExponent = false;
        // The exponent: white space may stand before and after its E.
        size_t ahead = BlanksAhead(0);
        // Example: "1 E 1" keeps "1", finds E one blank ahead, skips the blank after it and sees
        // the digit, so at_ jumps 3 ahead and the number text becomes "1E1". For "5 EX" no sign or
        // digit follows E, so at_ does not move and "EX" is read below as the suffix.
        if (Peek(ahead) == 'E' || Peek(ahead) == 'e') {
            ahead = BlanksAhead(ahead + 1);
            const char sign = Peek(ahead);
            if (sign == '+' || sign == '-') ++ahead;
            if (IsDigit(Peek(ahead))) {
                negativeExponent = sign == '-';
                at_ += ahead;
                const size_t exponent = at_;
                SkipDigits();
                number += 'E';
                if (negativeExponent) number += '-';
                number += text_.substr(exponent, at_ - exponent);
            }
        }
        const std::optional<double> value = ParseDecimal<double>(number);
        // The sign of the mantissa decides which infinity an overflow gives. A failed parse with a
        // negative exponent reads as zero.
        const bool negative = number.front() == '-';
        // Beyond the range of a double: too large is infinite (out of any range), too small zero.
        parameter.number = value ? *value : negativeExponent ? 0.0 : negative ? -HUGE_VAL : HUGE_VAL;
        // White space may stand between a number and its suffix ("100 mV" gives "MV"). When no
        // letters follow, at_ returns to the number's end so that Delimited sees the white space
        // itself.
        const size_t beforeSuffix = at_;
        SkipBlanks();
        if (IsLetter(Peek())) {
            const size_t suffixStart = at_;
            while (!End() && IsLetter(Peek())) ++at_;
            for (const char c : text_.substr(suffixStart, at_ - suffixStart)) parameter.suffix += Upper(c);
        } else {
            at_ = beforeSuffix;
        }
        return std::nullopt;
    }

    // #<n><n digits: length><length bytes>, or #0<bytes up to the end of the line>.
    Problem ReadBlock(Parameter& parameter) {
        parameter.kind = DataKind::Block;
        // The caller has checked that this byte is a digit, so lengthDigits is 0 through 9.
        const size_t lengthDigits = static_cast<size_t>(Peek() - '0');
        ++at_;
        // "#0" takes every remaining byte of the line as the block, so nothing can follow it in
        // the message.
        if (lengthDigits == 0) {
            parameter.text.assign(text_.substr(at_));
            at_ = text_.size();
            return std::nullopt;
        }
        size_t length = 0;
        for (size_t k = 0; k < lengthDigits; ++k) {
            if (!IsDigit(Peek())) return Syntax("bad block length");
            length = length * 10 + static_cast<size_t>(Peek() - '0');
            ++at_;
        }
        // Compares against the bytes left instead of adding to at_, so a huge declared length
        // cannot overflow. Example: "#15hello" reads length 5 and takes "hello".
        if (length > text_.size() - at_) return Syntax("block shorter than its length");
        parameter.text.assign(text_.substr(at_, length));
        at_ += length;
        return std::nullopt;
    }

    Problem ReadNonDecimal(Parameter& parameter) {
        ++at_;  // "#"
        const char base = Upper(Peek());
        if (IsDigit(base)) return ReadBlock(parameter);
        const int radix = base == 'H' ? 16 : base == 'Q' ? 8 : base == 'B' ? 2 : 0;
        if (radix == 0) return Syntax();
        ++at_;
        const size_t start = at_;
        while (!End() && std::isalnum(static_cast<unsigned char>(Peek()))) ++at_;
        const std::string_view digits = text_.substr(start, at_ - start);
        if (digits.empty()) return Syntax();
        uint64_t value = 0;
        for (const char c : digits) {
            const int digit = IsDigit(c) ? c - '0' : Upper(c) - 'A' + 10;
            if (digit < 0 || digit >= radix) return Syntax();
            // Refusing values above UINT64_MAX >> 4 before the multiply keeps value * radix +
            // digit within 64 bits for every radix up to 16.
            if (value > (UINT64_MAX >> 4)) return Error{kCommandError, "number out of range"};
            value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        }
        // Non-decimal numbers reach commands as ordinary decimal parameters without a suffix:
        // "#H1F" gives 31.
        parameter.kind = DataKind::Decimal;
        parameter.number = static_cast<double>(value);
        return std::nullopt;
    }

    Problem ReadString(Parameter& parameter) {
        parameter.kind = DataKind::String;
        const char quote = Peek();
        ++at_;
        for (;;) {
            if (End()) return Syntax("unterminated string");
            const char c = Peek();
            ++at_;
            if (c == quote) {
                // A quote followed by a second quote of the same kind is one literal quote:
                // 'it''s' gives it's. A quote of the other kind is plain text.
                if (Peek() != quote) return std::nullopt;
                ++at_;
            }
            parameter.text += c;
        }
    }

    Problem ReadChannelNumber(int& number, std::string& written) {
        const size_t start = at_;
        const size_t digits = SkipDigits();
        if (digits == 0) return Syntax("bad channel list");
        const std::string_view text = text_.substr(start, at_ - start);
        // Ten or more digits, or a value ParseDecimal cannot give, become kChannelNumberCap;
        // `written` keeps the digits so that the cap can be told apart from a real value.
        number = digits > 9 ? kChannelNumberCap : ParseDecimal<int>(text).value_or(kChannelNumberCap);
        written.assign(text);
        return std::nullopt;
    }

    Problem ReadChannelList(Parameter& parameter) {
        ++at_;  // "("
        SkipBlanks();
        // A "(" without "@" is expression data, which is reported as a data type error and not as
        // a syntax error.
        if (Peek() != '@') return Error{kDataTypeError, "expression data"};
        ++at_;
        parameter.kind = DataKind::ChannelList;
        SkipBlanks();
        // "(@)" is accepted as an empty list.
        if (Peek() == ')') {
            ++at_;
            return std::nullopt;
        }
        for (;;) {
            ChannelRange range;
            SkipBlanks();
            // Example: "(@1,3,5:8)" yields the ranges 1..1, 3..3 and 5..8; a single channel stores
            // the same number and digits as both first and last.
            if (Problem problem = ReadChannelNumber(range.first, range.firstDigits)) return problem;
            range.last = range.first;
            range.lastDigits = range.firstDigits;
            SkipBlanks();
            if (Peek() == ':') {
                ++at_;
                SkipBlanks();
                if (Problem problem = ReadChannelNumber(range.last, range.lastDigits)) return problem;
                SkipBlanks();
            }
            parameter.channels.push_back(range);
            if (Peek() == ')') {
                ++at_;
                return std::nullopt;
            }
            if (Peek() != ',') return Syntax("bad channel list");
            ++at_;
        }
    }

    Problem ReadCharacter(Parameter& parameter) {
        parameter.kind = DataKind::Character;
        if (Problem problem = ReadWord(parameter.text)) return problem;
        // Character data uses the same 12-character limit as mnemonics but reports -144; unlike a
        // header, trailing digits are not split off here.
        if (parameter.text.size() > kMaxMnemonicLength) return Error{kCharacterDataTooLong, {}};
        return std::nullopt;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

ProgramMessage ParseProgramMessage(std::string_view line) { return Reader(line).Message(); }

}  // namespace z210::scpi
