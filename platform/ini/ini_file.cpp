#include "ini_file.h"

#include <QFile>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ini_line.h"
#include "ini_text.h"

namespace z210 {

using ini::AsView;
using ini::LineKind;
using ini::ParseLine;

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
        document.byteOrderMark = AsView(bytes).starts_with(ini::kByteOrderMark);
        const QList<QByteArray> parts = (document.byteOrderMark ? bytes.mid(3) : bytes).split('\n');
        document.lines.assign(parts.begin(), parts.end());
        document.finalNewline = bytes.endsWith('\n');
        if (document.finalNewline) document.lines.pop_back();
        document.crlf = !document.lines.empty() && bytes.indexOf('\n') > 0 && document.lines.front().endsWith('\r');
        return document;
    }

    QByteArray Bytes() const {
        QByteArray bytes = byteOrderMark ? QByteArray(ini::kByteOrderMark.data(), 3) : QByteArray();
        for (size_t i = 0; i < lines.size(); ++i) {
            bytes += lines[i];
            if (i + 1 < lines.size() || finalNewline) bytes += '\n';
        }
        return bytes;
    }

    QByteArray NewLine(const QByteArray& text) const { return crlf ? text + '\r' : text; }

    // The index of the first section with that name, or -1.
    long FindSection(const QString& section) const {
        const std::optional<std::string> name = ini::FoldedName(section);
        if (!name) return -1;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ini::LineParts parts = ParseLine(AsView(lines[i]));
            if (parts.kind == LineKind::Section && ini::SameName(parts.name, *name)) return static_cast<long>(i);
        }
        return -1;
    }

    // The index of the line after the section's last line.
    size_t SectionEnd(long header) const {
        size_t i = static_cast<size_t>(header) + 1;
        while (i < lines.size() && ParseLine(AsView(lines[i])).kind != LineKind::Section) ++i;
        return i;
    }

    // The index of the first line of the key in the section, or -1.
    long FindKey(long header, const QString& key) const {
        const std::optional<std::string> name = ini::FoldedName(key);
        if (!name) return -1;
        for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
            const ini::LineParts parts = ParseLine(AsView(lines[i]));
            if (parts.kind == LineKind::Section) break;
            if (parts.kind == LineKind::Key && ini::SameName(parts.name, *name)) return static_cast<long>(i);
        }
        return -1;
    }
};

namespace {

// The file's bytes; an empty text when it does not exist, nothing when it exists but cannot be read
// (the system's reason in error).
std::optional<QByteArray> ReadBytes(const QString& path, QString& error) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// False with the system's reason in error when the file cannot be replaced.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool BreaksStructure(const QString& text) { return text.contains('\n') || text.contains('\r'); }

}  // namespace

std::unique_ptr<IniFile> IniFile::Create(const QString& path) {
    if (path.isEmpty() || !ini::TextAvailable()) return nullptr;
    return std::unique_ptr<IniFile>(new IniFile(path));
}

IniSnapshot IniFile::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    QString ignored;  // a file that cannot be read reads as empty
    return IniSnapshot(ReadBytes(path_, ignored).value_or(QByteArray()));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    return Snapshot().ReadString(section, key, fallback);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    return Snapshot().ReadInteger(section, key, fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return Snapshot().ReadBool(section, key, fallback);
}

double IniFile::ReadFloat(const QString& section, const QString& key, double fallback) const {
    return Snapshot().ReadFloat(section, key, fallback);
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
    const auto sectionBytes = ini::Encode(sectionName), keyBytes = ini::Encode(keyName);
    const auto valueBytes = ini::Encode(value);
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
        while (insertAt > static_cast<size_t>(header) + 1 && ini::Trimmed(AsView(document.lines[insertAt - 1])).empty())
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
    lastError_.clear();
    const std::optional<QByteArray> bytes = ReadBytes(path_, lastError_);
    if (!bytes) return false;  // never overwrite a file that could not be read
    IniEdit edit;
    *edit.document_ = IniDocument::From(*bytes);
    if (!writes(edit)) return false;  // all or nothing: the file keeps what it had
    return WriteBytes(path_, edit.document_->Bytes(), lastError_);
}

QString IniFile::LastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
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
    QString ignored;  // the answer is whether it reads back, not why not
    return ReadBytes(path_, ignored).has_value();
}

QString IniFile::FormatFloat(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return QString::fromLatin1(text, result.ptr - text);
}

}  // namespace z210
