#include "scpi/parser/program_message.h"

#include <cctype>

#include "decimal_text.h"

namespace z210::scpi {

namespace {

bool IsBlank(char c) { return c != '\n' && static_cast<unsigned char>(c) <= ' '; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

using Problem = std::optional<Error>;

Error Syntax(std::string info = {}) { return {kSyntaxError, std::move(info)}; }

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    ProgramMessage Message() {
        ProgramMessage message;
        for (;;) {
            SkipBlanks();
            if (End()) break;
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
    char Peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    void SkipBlanks() {
        while (!End() && IsBlank(Peek())) ++at_;
    }
    bool UnitEnds() const { return End() || Peek() == ';'; }

    Problem Unit(ProgramUnit& unit) {
        if (Peek() == '*') {
            ++at_;
            unit.common = true;
            Mnemonic mnemonic;
            if (Problem problem = ReadMnemonic(mnemonic)) return problem;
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
            if (UnitEnds()) return Syntax();  // a separator without a parameter after it
        }
    }

    // Letters, then letters, digits and "_"; trailing digits are the suffix.
    Problem ReadWord(std::string& word) {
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
        size_t digits = word.size();
        while (digits > 0 && IsDigit(word[digits - 1])) --digits;
        if (digits < word.size()) {
            const std::string_view number = std::string_view(word).substr(digits);
            mnemonic.suffix = number.size() > 9 ? UINT32_MAX : ParseDecimal<uint32_t>(number).value_or(UINT32_MAX);
            word.resize(digits);
        }
        if (word.size() > kMaxMnemonicLength) return Error{kCommandError, "program mnemonic too long"};
        mnemonic.name = std::move(word);
        return std::nullopt;
    }

    // After a parameter: white space, ",", ";" or the end.
    Problem Delimited() const {
        if (End() || IsBlank(Peek()) || Peek() == ',' || Peek() == ';') return std::nullopt;
        return Syntax();
    }

    Problem ReadParameter(Parameter& parameter) {
        const char first = Peek();
        Problem problem;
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
        if (digits == 0) return Syntax();
        if (Peek() == 'E' || Peek() == 'e') {
            size_t ahead = 1;
            if (Peek(ahead) == '+' || Peek(ahead) == '-') ++ahead;
            if (IsDigit(Peek(ahead))) {
                at_ += ahead;
                SkipDigits();
            }
        }
        const std::optional<double> value = ParseDecimal<double>(text_.substr(start, at_ - start));
        if (!value) return Error{kCommandError, "number out of range"};
        parameter.number = *value;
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

    Problem ReadNonDecimal(Parameter& parameter) {
        ++at_;  // "#"
        const char base = Upper(Peek());
        if (IsDigit(base)) return Error{kDataTypeError, "block data"};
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
            if (value > (UINT64_MAX >> 4)) return Error{kCommandError, "number out of range"};
            value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        }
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
                if (Peek() != quote) return std::nullopt;
                ++at_;
            }
            parameter.text += c;
        }
    }

    Problem ReadChannelNumber(int& number) {
        const size_t start = at_;
        const size_t digits = SkipDigits();
        if (digits == 0) return Syntax("bad channel list");
        const std::string_view text = text_.substr(start, at_ - start);
        number = digits > 9 ? kChannelNumberCap : ParseDecimal<int>(text).value_or(kChannelNumberCap);
        return std::nullopt;
    }

    Problem ReadChannelList(Parameter& parameter) {
        ++at_;  // "("
        SkipBlanks();
        if (Peek() != '@') return Error{kDataTypeError, "expression data"};
        ++at_;
        parameter.kind = DataKind::ChannelList;
        SkipBlanks();
        if (Peek() == ')') {
            ++at_;
            return std::nullopt;
        }
        for (;;) {
            ChannelRange range;
            SkipBlanks();
            if (Problem problem = ReadChannelNumber(range.first)) return problem;
            range.last = range.first;
            SkipBlanks();
            if (Peek() == ':') {
                ++at_;
                SkipBlanks();
                if (Problem problem = ReadChannelNumber(range.last)) return problem;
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
        if (parameter.text.size() > kMaxMnemonicLength) return Error{kCommandError, "character data too long"};
        return std::nullopt;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

ProgramMessage ParseProgramMessage(std::string_view line) { return Reader(line).Message(); }

}  // namespace z210::scpi
