#include "ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "decimal_text.h"

namespace z210 {

namespace {

constexpr const char* kEncoding = "windows-1251";

QString Decode(const QByteArray& bytes) {
    QStringDecoder decoder(kEncoding);
    return decoder.decode(bytes);
}

std::optional<QByteArray> Encode(const QString& text) {
    QStringEncoder encoder(kEncoding);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

QByteArray Trimmed(const QByteArray& bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && IsBlank(bytes[from])) ++from;
    while (to > from && IsBlank(bytes[to - 1])) --to;
    return bytes.mid(from, to - from);
}

bool SameName(const QByteArray& rawName, const QString& name) {
    return QString::compare(Decode(rawName), name.trimmed(), Qt::CaseInsensitive) == 0;
}

enum class LineKind { Section, Key, Other };

struct LineParts {
    LineKind kind = LineKind::Other;
    QByteArray name;   // trimmed
    QByteArray value;  // trimmed (keys only)
};

LineParts Parse(const QByteArray& line) {
    const QByteArray text = Trimmed(line);
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close > 0) return {LineKind::Section, Trimmed(text.mid(1, close - 1)), {}};
        return {};
    }
    if (text.startsWith(';')) return {};
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0) return {};
    return {LineKind::Key, Trimmed(text.left(equals)), Trimmed(text.mid(equals + 1))};
}

}  // namespace

// The file as lines of raw bytes. A line keeps its own "\r" when it had one, so lines nobody
// writes keep their bytes; new lines take the file's first line ending.
struct IniDocument {
    std::vector<QByteArray> lines;
    bool finalNewline = true;
    bool crlf = false;
    bool byteOrderMark = false;

    static IniDocument From(const QByteArray& bytes) {
        IniDocument document;
        if (bytes.isEmpty()) return document;
        // A UTF-8 byte-order mark counts only at the start of the file; it is kept apart, so the
        // first line parses like any other and the mark is written back.
        document.byteOrderMark = bytes.startsWith(kByteOrderMark);
        const QList<QByteArray> parts = (document.byteOrderMark ? bytes.mid(3) : bytes).split('\n');
        document.lines.assign(parts.begin(), parts.end());
        document.finalNewline = bytes.endsWith('\n');
        if (document.finalNewline) document.lines.pop_back();
        document.crlf = !document.lines.empty() && bytes.indexOf('\n') > 0 && document.lines.front().endsWith('\r');
        return document;
    }

    QByteArray Bytes() const {
        QByteArray bytes = byteOrderMark ? QByteArray(kByteOrderMark) : QByteArray();
        for (size_t i = 0; i < lines.size(); ++i) {
            bytes += lines[i];
            if (i + 1 < lines.size() || finalNewline) bytes += '\n';
        }
        return bytes;
    }

    QByteArray NewLine(const QByteArray& text) const { return crlf ? text + '\r' : text; }

    // The index of the first section with that name, or -1.
    long FindSection(const QString& section) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            const LineParts parts = Parse(lines[i]);
            if (parts.kind == LineKind::Section && SameName(parts.name, section)) return static_cast<long>(i);
        }
        return -1;
    }

    // The index of the line after the section's last line.
    size_t SectionEnd(long header) const {
        size_t i = static_cast<size_t>(header) + 1;
        while (i < lines.size() && Parse(lines[i]).kind != LineKind::Section) ++i;
        return i;
    }

    // The index of the first line of the key in the section, or -1.
    long FindKey(long header, const QString& key) const {
        const size_t end = SectionEnd(header);
        for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
            const LineParts parts = Parse(lines[i]);
            if (parts.kind == LineKind::Key && SameName(parts.name, key)) return static_cast<long>(i);
        }
        return -1;
    }
};

namespace {

// The file's bytes; an empty text when it does not exist, nothing when it exists but cannot be read.
std::optional<QByteArray> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

std::string_view AsView(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

bool BreaksStructure(const QString& text) { return text.contains('\n') || text.contains('\r'); }

// One pair of single or double quotation marks around a value is not part of it; quotes inside stay.
QByteArray Unquoted(const QByteArray& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

std::unique_ptr<IniFile> IniFile::Create(const QString& path) {
    if (path.isEmpty() || !QStringEncoder(kEncoding).isValid() || !QStringDecoder(kEncoding).isValid()) return nullptr;
    return std::unique_ptr<IniFile>(new IniFile(path));
}

std::unique_ptr<QByteArray> IniFile::Lookup(const QString& section, const QString& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::optional<QByteArray> bytes = ReadBytes(path_);
    if (!bytes) return nullptr;
    const IniDocument document = IniDocument::From(*bytes);
    const long header = document.FindSection(section);
    if (header < 0) return nullptr;
    const long line = document.FindKey(header, key);
    if (line < 0) return nullptr;
    return std::make_unique<QByteArray>(Unquoted(Parse(document.lines[static_cast<size_t>(line)]).value));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const auto raw = Lookup(section, key);
    return raw ? Decode(*raw) : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    return ParseDecimal<int>(AsView(*raw)).value_or(fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    const std::optional<int> value = ParseDecimal<int>(AsView(*raw));
    return value ? *value != 0 : fallback;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    return ParseDecimal<double>(AsView(*raw)).value_or(fallback);
}

namespace {

bool ValidName(const QString& name) { return !name.trimmed().isEmpty() && !BreaksStructure(name); }

}  // namespace

bool IniEdit::Set(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = section.trimmed(), keyName = key.trimmed();
    // A key that begins like a comment or a section header would not read back as a key.
    if (!ValidName(section) || !ValidName(key) || BreaksStructure(value) || sectionName.contains(']') ||
        keyName.contains('=') || keyName.startsWith(';') || keyName.startsWith('['))
        return false;
    const auto sectionBytes = Encode(sectionName), keyBytes = Encode(keyName), valueBytes = Encode(value);
    if (!sectionBytes || !keyBytes || !valueBytes) return false;
    IniDocument& document = *document_;
    const QByteArray keyLine = document.NewLine(*keyBytes + '=' + *valueBytes);
    const long header = document.FindSection(sectionName);
    if (header < 0) {
        document.finalNewline = true;
        document.lines.push_back(document.NewLine('[' + *sectionBytes + ']'));
        document.lines.push_back(keyLine);
    } else if (const long line = document.FindKey(header, keyName); line >= 0) {
        QByteArray& existing = document.lines[static_cast<size_t>(line)];
        existing = existing.endsWith('\r') ? *keyBytes + '=' + *valueBytes + '\r' : *keyBytes + '=' + *valueBytes;
    } else {
        size_t insertAt = document.SectionEnd(header);
        while (insertAt > static_cast<size_t>(header) + 1 && Trimmed(document.lines[insertAt - 1]).isEmpty())
            --insertAt;
        if (insertAt == document.lines.size()) document.finalNewline = true;
        document.lines.insert(document.lines.begin() + static_cast<long>(insertAt), keyLine);
    }
    return true;
}

IniEdit::IniEdit() : document_(std::make_unique<IniDocument>()) {}
IniEdit::~IniEdit() = default;

bool IniFile::Edit(const std::function<bool(IniEdit&)>& writes) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::optional<QByteArray> bytes = ReadBytes(path_);
    if (!bytes) return false;  // never overwrite a file that could not be read
    IniEdit edit;
    *edit.document_ = IniDocument::From(*bytes);
    if (!writes(edit)) return false;  // all or nothing: the file keeps what it had
    return WriteBytes(path_, edit.document_->Bytes());
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    return Edit([&](IniEdit& edit) { return edit.Set(section, key, value); });
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, IntegerText(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, BoolText(value));
}

bool IniFile::WriteFloat(const QString& section, const QString& key, double value) {
    return std::isfinite(value) && WriteString(section, key, FormatFloat(value));
}

bool IniEdit::SetInteger(const QString& section, const QString& key, int value) {
    return Set(section, key, IniFile::IntegerText(value));
}

bool IniEdit::SetBool(const QString& section, const QString& key, bool value) {
    return Set(section, key, IniFile::BoolText(value));
}

bool IniEdit::SetFloat(const QString& section, const QString& key, double value) {
    return std::isfinite(value) && Set(section, key, IniFile::FormatFloat(value));
}

QString IniFile::IntegerText(int value) { return QString::number(value); }

QString IniFile::BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

bool IniFile::Flush() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ReadBytes(path_).has_value();
}

QString IniFile::FormatFloat(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return QString::fromLatin1(text, result.ptr - text);
}

}  // namespace z210
