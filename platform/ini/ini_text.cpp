/*
 * Converts between Windows-1251 bytes and QString, and matches names without regard to case
 * directly on the bytes. A table built once maps each of the 256 bytes to the lowest byte whose
 * decoded character folds to the same character. FoldedName maps a caller's name into those
 * representative bytes. SameName and FoldedHash look each byte up through the table, so a folded
 * name and every spelling of it in the file compare equal and hash alike.
 */
#include "ini_text.h"

#include <QChar>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <unordered_map>

namespace z210::ini {

namespace {

constexpr const char* kEncoding = "windows-1251";
constexpr int kByteCount = 256;

// For every byte, the first byte whose character has the same case-folded form.
struct CaseTable {
    bool valid = false;
    std::array<unsigned char, kByteCount> first{};
    std::unordered_map<char32_t, unsigned char> byFolded;  // folded character -> first byte
};

CaseTable BuildCaseTable() {
    CaseTable table;
    QStringDecoder decoder(kEncoding);
    if (!decoder.isValid() || !QStringEncoder(kEncoding).isValid()) return table;
    QByteArray bytes(kByteCount, '\0');
    for (int b = 0; b < kByteCount; ++b) bytes[b] = static_cast<char>(b);
    const QString characters = decoder.decode(bytes);
    // Index b of the decoded string must be byte b's character, which holds only with exactly one
    // UTF-16 unit per byte.
    if (characters.size() != kByteCount) return table;  // not one character per byte
    for (int b = 0; b < kByteCount; ++b) {
        const char32_t folded = QChar::toCaseFolded(static_cast<char32_t>(characters[b].unicode()));
        // try_emplace keeps the first byte seen for each folded character: 'A' (0x41) and 'a'
        // (0x61) both fold to 'a', so first[0x41] and first[0x61] are both 0x41.
        table.first[static_cast<size_t>(b)] = table.byFolded.try_emplace(folded, static_cast<unsigned char>(b)).first->second;
    }
    table.valid = true;
    return table;
}

const CaseTable& Table() {
    // A function-local static is built on first use, once, even with concurrent callers.
    static const CaseTable table = BuildCaseTable();
    return table;
}

}  // namespace

bool TextAvailable() { return Table().valid; }

QString Decode(std::string_view bytes) {
    QStringDecoder decoder(kEncoding);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<QByteArray> Encode(const QString& text) {
    QStringEncoder encoder(kEncoding);
    QByteArray bytes = encoder.encode(text);
    // An unmappable character sets the error, and the partial bytes are dropped.
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FoldedName(const QString& name) {
    const CaseTable& table = Table();
    const QString trimmed = name.trimmed();
    std::string folded;
    folded.reserve(static_cast<size_t>(trimmed.size()));
    for (const QChar c : trimmed) {
        // Half of a surrogate pair compares as itself, and no byte of the file decodes to one.
        if (c.isSurrogate()) return std::nullopt;
        const auto found = table.byFolded.find(QChar::toCaseFolded(static_cast<char32_t>(c.unicode())));
        // A character whose folded form no byte produces can match no name in the file; with an
        // invalid table byFolded is empty, so this rejects every character.
        if (found == table.byFolded.end()) return std::nullopt;
        folded += static_cast<char>(found->second);
    }
    return folded;
}

bool SameName(std::string_view a, std::string_view b) {
    // One byte is one character, so names of different byte lengths never match.
    if (a.size() != b.size()) return false;
    const auto& first = Table().first;
    for (size_t i = 0; i < a.size(); ++i)
        if (first[static_cast<unsigned char>(a[i])] != first[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

size_t FoldedHash(std::string_view name) {
    // FNV-1a over the first bytes.
    const auto& first = Table().first;
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ first[static_cast<unsigned char>(c)]) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

}  // namespace z210::ini
