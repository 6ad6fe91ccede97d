// Helpers for tests of Windows-1251 INI files in a temporary folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace z210test {

// Turns text into Windows-1251 bytes, the encoding the settings files under test are written in.
inline QByteArray Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

inline QString FromCp1251(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// Takes a UTF-8 literal, so tests can write Cyrillic in source and get its Windows-1251 bytes.
inline QByteArray Cp1251(const char* utf8) { return Cp1251(QString::fromUtf8(utf8)); }

// A missing or unreadable file reads as an empty array, the same as an empty file.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file that cannot be opened is left unwritten without any report; WriteOnly truncates an
// existing file.
inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace z210test
