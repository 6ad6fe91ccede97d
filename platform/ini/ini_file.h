// The settings-file object: an INI file in Windows-1251 under the private-profile rules.
//
// - Sections in brackets, "key=value" lines. Section and key names match without regard to letter
//   case (Cyrillic included) and to blanks around them; runs of blanks inside a name count.
// - A read of one key reads the file; Snapshot reads it once for reading any number of keys (an
//   index of its sections and keys, so that a large file costs one pass, not one per key). A
//   write, or an edit of many keys, reads the file once and replaces it once through a temporary
//   file that takes its place only when complete, so a crash or a full disk leaves the previous
//   file whole and Flush has nothing left to do.
// - A key is read from the first section of its name (keys in a later section of the same name
//   are never read); the first line of the key there wins. Lines before the first section header,
//   comments (";" first), text without "=" and headers without "]" are no keys.
// - Writing a key replaces the first matching line of the first matching section; a new key goes
//   after the last non-blank line of its section, a new section at the end of the file. Every
//   other line - comments, unknown keys, text that is neither, duplicates - keeps its bytes.
// - LF and CRLF files both read; a write keeps the file's line ending (LF for a new file).
// - Reading: integers in decimal with sign, booleans as integers (non-zero is true), floats with
//   "." whatever the locale, text as it stands (blanks around it removed). A missing key, or a
//   value that does not parse, gives the caller's fallback.
// - Writing floats: the shortest general form with up to 15 significant digits, "." separator.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

#include "ini_snapshot.h"

namespace z210 {

struct IniDocument;

// Writes into the file's text while an IniFile::Edit runs; each write follows the rules of a
// single write. False when a name or the value would change the file's structure.
class IniEdit {
public:
    ~IniEdit();
    IniEdit(const IniEdit&) = delete;
    IniEdit& operator=(const IniEdit&) = delete;

    bool Set(const QString& section, const QString& key, const QString& value);
    bool SetInteger(const QString& section, const QString& key, int value);
    bool SetBool(const QString& section, const QString& key, bool value);
    bool SetFloat(const QString& section, const QString& key, double value);

private:
    friend class IniFile;
    IniEdit();
    std::unique_ptr<IniDocument> document_;
};

class IniFile {
public:
    // Null when the path is empty or the Windows-1251 converter is not available.
    static std::unique_ptr<IniFile> Create(const QString& path);

    const QString& Path() const { return path_; }

    // The file as it stands now, for reading many keys; a file that cannot be read reads as empty.
    IniSnapshot Snapshot() const;

    // One key, the file read for it.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    double ReadFloat(const QString& section, const QString& key, double fallback) const;

    // False when the file cannot be written, or when a name or the value holds a line break (or
    // the name a "=" or a "]") that would change the file's structure.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteFloat(const QString& section, const QString& key, double value);
    // Reads the file once, lets writes apply any number of writes to its text, and replaces the
    // file once. Nothing is written when the file cannot be read, when writes returns false (a
    // refused write), or when the replacement fails.
    bool Edit(const std::function<bool(IniEdit&)>& writes);
    // Why the last Edit (or write) failed, in the system's words: the file could not be read or
    // replaced. Empty after a success or a refused write.
    QString LastError() const;
    // Every write is already in the file; true when the file can be read back.
    bool Flush() const;

    // The value texts as written: floats "500", "0.75"; booleans "1", "0".
    static QString FormatFloat(double value);
    static QString IntegerText(int value);
    static QString BoolText(bool value);

private:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    QString path_;
    QString lastError_;
    mutable std::mutex mutex_;
};

}  // namespace z210
