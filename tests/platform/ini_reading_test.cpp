// Reading the settings file: tricky files with the value each key must read as, and random files
// against the plain line-by-line statement of the rules (ini_reference.h).
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "decimal_text.h"
#include "ini_file.h"
#include "ini_reference.h"
#include "ini_test_support.h"

namespace {

using z210::IniFile;
using z210test::Cp1251;
using z210test::FromCp1251;
using z210test::ReferenceLookup;
using z210test::U;
using z210test::WriteAll;

// The default handed to every read, so a row expecting a missing key gets this text back, while a
// key with an empty value reads as "" (the "empty value is no missing key" row); it must differ
// from every value any test file holds.
const QString kMissing = QStringLiteral("<missing>");

class IniReading : public ::testing::Test {
protected:
    // Each call overwrites the same read.ini in the fixture's folder and opens it anew, so every
    // row or round reads only its own bytes.
    std::unique_ptr<IniFile> WithBytes(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("read.ini"));
        WriteAll(path, bytes);
        return IniFile::Create(path);
    }
    // Removed with its contents when the fixture is destroyed, so test files do not outlive the
    // test.
    QTemporaryDir dir_;
};

struct Row {
    const char* what;
    QByteArray file;
    QString section;
    QString key;
    // A row pairs a file, as raw bytes, with one lookup and the value that lookup must give.
    std::optional<QString> value;  // nothing: the key reads as missing
};

// The explicit size keeps embedded NUL bytes: "[s]\nk\0=1\n" with size 9 keeps all nine bytes,
// where the plain char pointer would end the array after "k".
QByteArray Bytes(const char* text, qsizetype size) { return QByteArray(text, size); }

std::vector<Row> TrickyFiles() {
    // One Windows-1251 file shared by three rows; its third line stores the micro sign as a single
    // byte, which the "Greek capital mu" row must find.
    const QByteArray cyrillic = Cp1251("[Устройство Z210]\r\nКЛЮЧ Ёлки=Значение\r\nµ=micro\r\n");
    return {
        {"empty file", "", U("s"), U("k"), std::nullopt},
        {"only a byte-order mark", "\xEF\xBB\xBF", U("s"), U("k"), std::nullopt},
        {"byte-order mark before the first header", "\xEF\xBB\xBF[s]\nk=1", U("s"), U("k"), U("1")},
        {"byte-order mark later is part of the name", "[s]\n\xEF\xBB\xBFk=1\n", U("s"), U("k"), std::nullopt},
        {"no final line break", "[s]\nk=1", U("s"), U("k"), U("1")},
        {"CRLF", "[s]\r\nk=1\r\n", U("s"), U("k"), U("1")},
        {"lone CR inside a line", "[s]\nk=1\rj=2\n", U("s"), U("k"), U("1\rj=2")},
        {"key before any section", "k=1\n[s]\n", U("s"), U("k"), std::nullopt},
        {"first of duplicate keys", "[s]\nk=1\nK=2\n", U("s"), U("k"), U("1")},
        {"first of duplicate sections", "[s]\nk=1\n[s]\nk=2\n", U("s"), U("k"), U("1")},
        {"key only in a later duplicate section", "[s]\nk=1\n[t]\n[S]\nj=2\n", U("s"), U("j"), std::nullopt},
        {"key only in the duplicate of an empty section", "[s]\n[s]\nj=2\n", U("s"), U("j"), std::nullopt},
        {"section ends at the next header", "[s]\n[t]\nk=1\n", U("s"), U("k"), std::nullopt},
        {"key of the next section", "[s]\nk=1\n[t]\nk=2\n", U("t"), U("k"), U("2")},
        {"blanks around names and value", "[ \t s \t]\n \t k \t = \t v  w \t\n", U("s"), U("k"), U("v  w")},
        {"caller's blanks around names", "[s]\nk=1\n", U("  s\t"), U("\nk "), U("1")},
        {"inner runs of blanks count", "[s]\na  b=1\n", U("s"), U("a b"), std::nullopt},
        {"inner runs of blanks match", "[s]\na  b=1\n", U("s"), U(" a  b"), U("1")},
        {"comment line", "[s]\n;k=1\nk=2\n", U("s"), U("k"), U("2")},
        {"indented comment", "[s]\n  ;k=1\n", U("s"), U("k"), std::nullopt},
        {"hash is no comment", "[s]\n# k=1\n", U("s"), U("# k"), U("1")},
        {"text after the header", "[s] ; note\nk=1\n", U("s"), U("k"), U("1")},
        {"key glued to the header", "[s]k=1\nk=2\n", U("s"), U("k"), U("2")},
        {"header without bracket is no header", "[s]\n[t\nk=1\n", U("s"), U("k"), U("1")},
        {"header without bracket holds no key", "[s]\n[k=1\n", U("s"), U("[k"), std::nullopt},
        {"name up to the first bracket", "[s]]\nk=1\n", U("s"), U("k"), U("1")},
        {"bracket inside the name", "[[s]\nk=1\n", U("[s"), U("k"), U("1")},
        {"empty section name", "[]\nk=1\n", U(""), U("k"), U("1")},
        {"blank section name", "[  ]\nk=1\n", U(" "), U("k"), U("1")},
        {"line without equals", "[s]\nk\nk=2\n", U("s"), U("k"), U("2")},
        {"empty key name", "[s]\n=1\n \t=2\n", U("s"), U(""), std::nullopt},
        {"equals inside the value", "[s]\nk=a=b\n", U("s"), U("k"), U("a=b")},
        {"empty value is no missing key", "[s]\nk=\n", U("s"), U("k"), U("")},
        {"quoted value", "[s]\nk= \"v\" \n", U("s"), U("k"), U("v")},
        {"NUL inside a name", Bytes("[s]\nk\0=1\n", 9), U("s"), QString(QStringLiteral("k")) + QChar(0), U("1")},
        {"Cyrillic in another case", cyrillic, U("устройство z210"), U("ключ ёЛКИ"), U("Значение")},
        {"Cyrillic as written", cyrillic, U("Устройство Z210"), U("КЛЮЧ Ёлки"), U("Значение")},
        {"micro sign as Greek capital mu", cyrillic, U("УСТРОЙСТВО Z210"), U("Μ"), U("micro")},
        {"Kelvin sign as k", "[s]\nk=1\n", U("s"), U("\u212A"), U("1")},
        {"letter outside Windows-1251", "[s]\nk=1\n", U("s"), U("ǩ"), std::nullopt},
        {"byte undefined in Windows-1251", "[s]\n\x98=1\n", U("s"), FromCp1251("\x98"), U("1")},
        {"no-break space is no blank in the file", "[s]\nk\xA0=1\n", U("s"), U("k\u00A0"), std::nullopt},
        {"no-break space as a name", "[s]\n\xA0=1\n", U("s"), U("\u00A0"), std::nullopt},
        {"Windows-1251 value", Cp1251("[s]\nk=Ёмкость, мкФ\n"), U("s"), U("K"), U("Ёмкость, мкФ")},
    };
}

// Each row is checked twice: the real reader must give the expected text, and the reference
// lookup, decoded from Windows-1251, must give the same. The table thus pins both readers to the
// same rules.
TEST_F(IniReading, TrickyFilesReadAsTheRulesSay) {
    for (const Row& row : TrickyFiles()) {
        auto ini = WithBytes(row.file);
        EXPECT_EQ(ini->ReadString(row.section, row.key, kMissing), row.value.value_or(kMissing)) << row.what;
        const std::optional<QByteArray> reference = ReferenceLookup(row.file, row.section, row.key);
        // Optionals are compared, so a missing key and an empty value stay different here too.
        EXPECT_EQ(reference ? std::optional(FromCp1251(*reference)) : std::nullopt, row.value) << row.what;
    }
}

// Random files of INI-like pieces, read for names from a small pool, against the plain reading.
TEST_F(IniReading, RandomFilesReadAsThePlainRulesRead) {
    // A fixed seed makes the 400 files the same on every run, so a failure can be repeated.
    std::mt19937 random(27);
    // The line break appears three times to make new lines likelier. Whole lines such as "\nk=1\n"
    // make keys that can really be found among the noise of brackets, blanks, quotes, NUL and
    // byte-order marks.
    const std::vector<QByteArray> pieces = {
        "[", "]", "=", ";", " ", "\t", "\r", "\n", "\n", "\n", "\"", "'", "[s]", "[S ]\n", "[t]\n", "k", "K", " k =",
        "\xEF\xBB\xBF", "\xA0", "\x98", "\xB5", "1", "-2.5", Cp1251("ключ"), Cp1251("КЛЮЧ"), Cp1251("[Раздел]\n"),
        QByteArray(1, '\0'), "\nk=1\n", "\n K = 2 \r\n", Cp1251("\nКлюч=3\n"), "\n\xB5=\"4\"\n", "\n[s]\n"};
    // The names carry blanks, other letter cases, brackets, an empty name and Cyrillic, so
    // trimming and case folding are exercised on both sides.
    const std::vector<QString> sections = {U("s"), U(" S"), U("t"), U(""), U("раздел"), U("["), U("s]")};
    const std::vector<QString> keys = {U("k"), U("K "), U("ключ"), U("Ключ"), U(""), U("="), U("\"k"), U("μ"),
                                       U("1"), U("k k")};
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes;
        // From 0 to 79 pieces; zero gives an empty file.
        const int count = static_cast<int>(random() % 80);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
        auto ini = WithBytes(bytes);
        for (const QString& section : sections) {
            for (const QString& key : keys) {
                // The reference gives the value's raw bytes, which are decoded from Windows-1251
                // for the string read and parsed as they are for the integer read.
                const std::optional<QByteArray> raw = ReferenceLookup(bytes, section, key);
                found += raw.has_value();
                const QString text = raw ? FromCp1251(*raw) : kMissing;
                // The file in hex plus both names is enough to rebuild any failing case by hand.
                const std::string where = bytes.toHex().toStdString() + " [" + section.toStdString() + "] " +
                                          key.toStdString();
                // ASSERT stops at the first mismatch rather than reporting thousands of follow-on
                // failures from one bad file.
                ASSERT_EQ(ini->ReadString(section, key, kMissing), text) << where;
                // Whatever ParseDecimal makes of the reference's raw value is what ReadInteger
                // must return; when it gives nothing, or the key is missing, the default -9 must
                // come back.
                const std::optional<int> integer =
                    raw ? z210::ParseDecimal<int>(std::string_view(raw->constData(), raw->size())) : std::nullopt;
                ASSERT_EQ(ini->ReadInteger(section, key, -9), integer.value_or(-9)) << where;
            }
        }
    }
    EXPECT_GT(found, 400);  // the pieces make files in which keys are found, not only missing ones
}

// Every character a caller can name reads the keys whose one-byte name Qt's case-insensitive
// comparison finds equal to it (the first of them in the file), and no other.
TEST(IniNames, EveryCharacterMatchesWhatQtsComparisonMatches) {
    // One section holding one line per usable byte, such as "A=65" for byte 0x41.
    QByteArray file = "[s]\n";
    std::vector<QString> names;  // the decoded one-byte names, in file order
    std::vector<QByteArray> values;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Bytes that end a line, are blanks or make the line something else cannot be a name alone.
        if (QByteArray("\n\r\t =;[").contains(byte)) continue;
        values.push_back(QByteArray::number(b));
        file += QByteArray(1, byte) + "=" + values.back() + "\n";
        // Names and values are pushed in the same order as the lines, so index i pairs a name with
        // its value.
        names.push_back(FromCp1251(QByteArray(1, byte)));
    }
    // A snapshot built straight from bytes, with no file behind it.
    const z210::IniSnapshot snapshot(file);
    int matched = 0;
    // Every UTF-16 code unit, surrogates included, is tried as a one-character name.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString name(QChar(static_cast<char16_t>(u)));
        QString expected = kMissing;
        // The loop stops at the first match in file order, as the first of duplicate keys is the
        // one read; the values are ASCII digits, so Latin-1 decoding is exact.
        for (size_t i = 0; i < names.size() && expected == kMissing; ++i)
            if (QString::compare(name, names[i], Qt::CaseInsensitive) == 0) expected = QString::fromLatin1(values[i]);
        // A blank is no name: the caller's name loses it and matches no key.
        if (name.trimmed().isEmpty()) expected = kMissing;
        matched += expected != kMissing;
        // The failing code unit is printed as a number, since many of these characters do not
        // print.
        ASSERT_EQ(snapshot.ReadString(U("s"), name, kMissing), expected) << static_cast<unsigned>(u);
    }
    EXPECT_GT(matched, 250);  // more characters than bytes: the other letter case, signs like the Kelvin sign
}

// A snapshot keeps what the file held when it was taken; a single read reads the file again.
TEST_F(IniReading, ASnapshotKeepsTheFileAsItWas) {
    auto ini = WithBytes("[s]\nk=1\n");
    // Taken before any write, so it must go on showing k=1 and no "new" key.
    const z210::IniSnapshot before = ini->Snapshot();
    ASSERT_TRUE(ini->WriteInteger(U("s"), U("k"), 2));
    ASSERT_TRUE(ini->WriteInteger(U("s"), U("new"), 3));
    EXPECT_EQ(before.ReadInteger(U("s"), U("k"), 0), 1);
    EXPECT_EQ(before.ReadInteger(U("s"), U("new"), 0), 0);
    // A single read goes to the file again and sees the write at once; a fresh snapshot sees the
    // added key.
    EXPECT_EQ(ini->ReadInteger(U("s"), U("k"), 0), 2);
    EXPECT_EQ(ini->Snapshot().ReadInteger(U("s"), U("new"), 0), 3);
}

}  // namespace
