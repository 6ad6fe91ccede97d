// The keys of a settings file as they stood when it was read: the file parsed once into an index of
// its sections and keys, so that reading many keys costs one pass over the file. The rules are
// those of ini_file.h: a key is looked up in the first section of that name (the keys of a later
// section of the same name are never read), the first line of the key there wins.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ini_name_index.h"

namespace z210 {

class IniSnapshot {
public:
    // The index of a file's bytes (a missing or unreadable file reads as empty: every key missing).
    explicit IniSnapshot(QByteArray bytes);

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    double ReadFloat(const QString& section, const QString& key, double fallback) const;

private:
    // The raw value of the key, quotes removed, or nothing when the key is missing.
    std::optional<std::string_view> Lookup(const QString& section, const QString& key) const;
    // The place of the first section header of the name, or of the first line of the key in the
    // section of that number; nothing when there is none.
    std::optional<size_t> FirstHeader(std::string_view folded) const;
    std::optional<size_t> FirstKey(size_t section, std::string_view folded) const;
    std::string_view LineAt(size_t at) const;
    // The number of the section header at or before the place.
    size_t SectionOf(size_t at) const;

    QByteArray bytes_;
    std::vector<size_t> headers_;  // the places of the section headers, in file order
    ini::NameIndex sections_;      // the headers by name, all in group 0
    ini::NameIndex keys_;          // the key lines after the first header, grouped by section number
};

}  // namespace z210
