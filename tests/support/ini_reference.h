// The reading rules of the settings file stated as plainly as possible, line by line and without an
// index, as the yardstick for IniFile's reading: the first section whose name matches, the first
// key line in it whose name matches, the value without one pair of outer quotes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace z210test {

inline QByteArray ReferenceTrimmed(const QByteArray& bytes) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    qsizetype from = 0, to = bytes.size();
    while (from < to && blank(bytes[from])) ++from;
    while (to > from && blank(bytes[to - 1])) --to;
    return bytes.mid(from, to - from);
}

inline bool ReferenceSameName(const QByteArray& raw, const QString& name) {
    QStringDecoder decoder("windows-1251");
    return QString::compare(decoder.decode(raw), name.trimmed(), Qt::CaseInsensitive) == 0;
}

// The raw value of the key, or nothing when the section or the key is missing.
inline std::optional<QByteArray> ReferenceLookup(const QByteArray& file, const QString& section, const QString& key) {
    const QByteArray text = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    bool inSection = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = ReferenceTrimmed(rawLine);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close < 0) continue;  // no header: a line like any other
            if (inSection) return std::nullopt;  // the first matching section has ended
            inSection = ReferenceSameName(ReferenceTrimmed(line.mid(1, close - 1)), section);
            continue;
        }
        if (!inSection || line.startsWith(';')) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || !ReferenceSameName(ReferenceTrimmed(line.left(equals)), key)) continue;
        const QByteArray value = ReferenceTrimmed(line.mid(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            return value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace z210test
