// The text of the settings file: Windows-1251 bytes, and names that match without regard to letter
// case. A name of the file matches a caller's name when its decoded text equals the caller's name
// without the blanks around it, letter case aside (Qt's case-insensitive comparison). Matching
// works on the file's bytes without decoding them: each byte stands for one character, so a name
// is compared through the first byte whose character has the same case-folded form.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace z210::ini {

// Whether the Windows-1251 converters work here (they come with Qt's ICU support).
bool TextAvailable();

QString Decode(std::string_view bytes);
// Nothing when the text holds a character that Windows-1251 lacks.
std::optional<QByteArray> Encode(const QString& text);

// The caller's name, blanks around it removed, as the bytes of the file's names that match it
// stand for (the first byte of each character's folded form); nothing when it holds a character
// that no name of a file can match.
std::optional<std::string> FoldedName(const QString& name);

// Whether two names match, each the bytes of a name in the file or a folded name.
bool SameName(std::string_view a, std::string_view b);

// Equal for names that match (the folded form of a name hashes as the name).
size_t FoldedHash(std::string_view name);

inline std::string_view AsView(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

}  // namespace z210::ini
