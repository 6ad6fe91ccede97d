// The settings-file object under the private-profile rules, on hand-written and hostile files.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "ini_file.h"
#include "ini_test_support.h"

namespace {

using z210::IniFile;
using z210test::Cp1251;
using z210test::ReadAll;
using z210test::U;
using z210test::WriteAll;

// Each test gets its own temporary folder, and the files written there go when the fixture ends.
class Ini : public ::testing::Test {
protected:
    QString Path(const char* name = "test.ini") const { return dir_.filePath(QString::fromLatin1(name)); }
    // Writes the exact bytes first, so a test controls encoding, line endings and garbage, then
    // opens them as an IniFile.
    std::unique_ptr<IniFile> WithBytes(const QByteArray& bytes, const char* name = "test.ini") {
        WriteAll(Path(name), bytes);
        return IniFile::Create(Path(name));
    }
    QTemporaryDir dir_;
};

// A hand-edited file in Windows-1251: a comment, a key padded with blanks on both sides of '=', a
// line without '=', an unknown key and a blank line before a second section. eol sets the line
// ending of the whole file.
QByteArray HandWritten(const char* eol) {
    const QString text = U("; написано вручную\n"
                           "[Приложение. Общие]\n"
                           "Сохранение настроек=1\n"
                           "  Top    основной панели =  15  \n"
                           "строка без знака равенства\n"
                           "неизвестный ключ=сохранить\n"
                           "\n"
                           "[Другой раздел]\n"
                           "x=1\n");
    return Cp1251(QString(text).replace(QLatin1String("\n"), QLatin1String(eol)));
}

// Section and key names match whatever their case, Cyrillic included, and their outer blanks. The
// run of four blanks inside a key must match as written, so a single blank gives the -1 fallback.
TEST_F(Ini, MatchesNamesWithoutCaseAndOuterBlanksButKeepsInnerRuns) {
    for (const char* eol : {"\n", "\r\n"}) {
        auto ini = WithBytes(HandWritten(eol));
        ASSERT_TRUE(ini);
        EXPECT_TRUE(ini->ReadBool(U("  приложение. ОБЩИЕ "), U("СОХРАНЕНИЕ настроек"), false)) << eol;
        EXPECT_EQ(ini->ReadInteger(U("Приложение. Общие"), U("Top    основной панели"), -1), 15) << eol;
        EXPECT_EQ(ini->ReadInteger(U("Приложение. Общие"), U("Top основной панели"), -1), -1) << eol;
        EXPECT_EQ(ini->ReadString(U("Приложение. Общие"), U("Неизвестный ключ"), U("-")), U("сохранить")) << eol;
        // A key is looked up only in its own section.
        EXPECT_EQ(ini->ReadString(U("Другой раздел"), U("Сохранение настроек"), U("нет")), U("нет")) << eol;
    }
}

TEST_F(Ini, WritesInPlaceAppendsAndKeepsEveryOtherLineAndTheLineEnding) {
    for (const char* eol : {"\n", "\r\n"}) {
        auto ini = WithBytes(HandWritten(eol));
        const QString app = U("Приложение. Общие");
        // Rewrites the padded line in place: it takes the name as written here and loses the
        // blanks around '='.
        ASSERT_TRUE(ini->WriteInteger(app, U("TOP    основной панели"), -1));
        // A new key of an existing section goes after the section's last non-blank line, ahead of
        // the blank line that ends it.
        ASSERT_TRUE(ini->WriteInteger(app, U("Left   основной панели"), 7));
        // A section that does not exist yet is added at the end of the file.
        ASSERT_TRUE(ini->WriteString(U("Новый"), U("ключ"), U("значение")));
        const QString expected = U("; написано вручную\n"
                                   "[Приложение. Общие]\n"
                                   "Сохранение настроек=1\n"
                                   "TOP    основной панели=-1\n"
                                   "строка без знака равенства\n"
                                   "неизвестный ключ=сохранить\n"
                                   "Left   основной панели=7\n"
                                   "\n"
                                   "[Другой раздел]\n"
                                   "x=1\n"
                                   "[Новый]\n"
                                   "ключ=значение\n");
        // Every other line, the comment and the line without '=' included, stays byte for byte,
        // and the new lines take the file's line ending.
        EXPECT_EQ(ReadAll(Path()), Cp1251(QString(expected).replace(QLatin1String("\n"), QLatin1String(eol)))) << eol;
        EXPECT_EQ(ini->ReadInteger(app, U("Left   основной панели"), 0), 7);
    }
}

TEST_F(Ini, ReadsNumbersWithTheirFallbacks) {
    struct Case {
        const char* text;
        int integer;
        bool boolean;
        double real;
    };
    // Integers accept a sign and outer blanks but no point, exponent or value beyond int. Floats
    // also take a point and an exponent but not a comma, nan, inf or hex. Here only 0 reads as
    // false, because the fallback true hides whether other text is read or falls back.
    const Case cases[] = {
        {"42", 42, true, 42},          {"+7", 7, true, 7},        {"-3", -3, true, -3},
        {" 12 ", 12, true, 12},        {"0", 0, false, 0},        {"1.5", -9, true, 1.5},
        {"0.75", -9, true, 0.75},      {"1e3", -9, true, 1000},   {"-2.5", -9, true, -2.5},
        {"1,5", -9, true, -9},         {"abc", -9, true, -9},     {"", -9, true, -9},
        {"99999999999", -9, true, 99999999999.0},                 {"+-1", -9, true, -9},
        {"nan", -9, true, -9},         {"inf", -9, true, -9},     {"0x10", -9, true, -9},
    };
    for (const Case& c : cases) {
        auto ini = WithBytes(QByteArray("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(ini->ReadInteger(U("s"), U("k"), -9), c.integer) << c.text;
        EXPECT_EQ(ini->ReadBool(U("s"), U("k"), true), c.boolean) << c.text;
        EXPECT_EQ(ini->ReadFloat(U("s"), U("k"), -9), c.real) << c.text;
    }
}

TEST_F(Ini, WritesFloatsInTheShortestForm) {
    const std::pair<double, const char*> cases[] = {
        {500, "500"},   {0.75, "0.75"}, {1, "1"},       {0.1, "0.1"},  {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"}, {1e-5, "1e-05"}, {123456789012345678.0, "1.23456789012346e+17"},
    };
    // Shortest form with at most 15 significant digits: 1/3 gives 0.333333333333333 and 1e-5 gives
    // 1e-05.
    for (const auto& [value, text] : cases) EXPECT_EQ(IniFile::FormatFloat(value), QLatin1String(text)) << text;
    auto ini = IniFile::Create(Path());
    // As a double, 0.1 + 0.2 is 0.30000000000000004, not 0.3.
    ASSERT_TRUE(ini->WriteFloat(U("s"), U("k"), 0.1 + 0.2));
    EXPECT_EQ(ini->ReadFloat(U("s"), U("k"), 0), 0.3);  // 15 significant digits: 0.3
    // A NaN is refused; "nan" is not text the reader accepts.
    EXPECT_FALSE(ini->WriteFloat(U("s"), U("k"), std::nan("")));
}

TEST_F(Ini, HostileFilesNeverLoseWhatTheyHold) {
    // A byte-order mark, a repeated section, a NUL and stray bytes, followed by a 1 MiB line and a
    // last line without a newline.
    QByteArray garbage("\xEF\xBB\xBF[s]\nk=1\n[s]\nk=2\n\x00\x98\xFF binary\n", 28);
    garbage += QByteArray(1 << 20, 'x') + "=long\n";  // a 1 MiB line
    garbage += "[t]\nlast=no newline";
    auto ini = WithBytes(garbage);
    EXPECT_EQ(ini->ReadInteger(U("s"), U("k"), 0), 1);  // the first of duplicates; the mark is blank
    EXPECT_EQ(ini->ReadString(U("t"), U("last"), U("")), U("no newline"));
    ASSERT_TRUE(ini->WriteString(U("t"), U("new"), U("v")));
    // A new key of [t], whose last line lacks a newline, gets a newline put in front of it;
    // nothing before it changes.
    EXPECT_EQ(ReadAll(Path()), garbage + "\nnew=v\n");
    ASSERT_TRUE(ini->WriteInteger(U("s"), U("k"), 5));
    EXPECT_EQ(ini->ReadInteger(U("s"), U("k"), 0), 5);
    // Only the first [s] changed; the repeated section's k=2 stays.
    EXPECT_TRUE(ReadAll(Path()).contains("[s]\nk=5\n[s]\nk=2\n"));

    // Refused writes: text that would break the line structure (a newline, '=' in a key, ']' in a
    // section, a key starting with ';' or '[') or letters Windows-1251 cannot hold. None of them
    // changes the stored value.
    EXPECT_FALSE(ini->WriteString(U("s"), U("k"), U("two\nlines")));
    EXPECT_FALSE(ini->WriteString(U("s"), U("a=b"), U("v")));
    EXPECT_FALSE(ini->WriteString(U("s]"), U("k"), U("v")));
    EXPECT_FALSE(ini->WriteString(U("s"), U("k"), U("漢字")));  // no such letters in Windows-1251
    EXPECT_FALSE(ini->WriteString(U("s"), U(";k"), U("v")));    // would be a comment
    EXPECT_FALSE(ini->WriteString(U("s"), U("[k"), U("v")));    // would be a section header
    EXPECT_EQ(ini->ReadInteger(U("s"), U("k"), 0), 5);

    // The byte-order mark counts only at the start of the file: text that begins with its bytes
    // ("п»ї" in Windows-1251) elsewhere keeps them.
    const QString markText = U("п»ї");
    ASSERT_TRUE(ini->WriteString(markText + U("раздел"), U("k"), markText + U("значение")));
    // The section and the value read back with the three letters intact.
    EXPECT_EQ(ini->ReadString(markText + U("раздел"), U("k"), U("")), markText + U("значение"));
    // The real mark at the start of the file is still there after all the writes.
    EXPECT_TRUE(ReadAll(Path()).startsWith("\xEF\xBB\xBF[s]\nk=5\n"));
}

// One pair of quotation marks around a value is not part of it; other quotes stay.
TEST_F(Ini, ReadsValuesWithoutOnePairOfOuterQuotes) {
    // a and b lose one pair of double or single quotes. A mismatched pair, quotes inside the text
    // and a lone quote stay, and of doubled pairs only the outer one goes. g is trimmed of blanks
    // before its quotes come off, so it also reads as the integer 12.
    auto ini = WithBytes("[s]\na=\"fft\"\nb='rms'\nc=\"x'\nd=say \"hi\"\ne=\"\nf=\"\"\"\"\ng= \"12\" \n");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a", "fft"}, {"b", "rms"}, {"c", "\"x'"}, {"d", "say \"hi\""}, {"e", "\""}, {"f", "\"\""}, {"g", "12"}};
    for (const auto& [key, expected] : cases) EXPECT_EQ(ini->ReadString(U("s"), U(key), U("-")), U(expected)) << key;
    EXPECT_EQ(ini->ReadInteger(U("s"), U("g"), 0), 12);
}

// A folder in place of the file reads as empty, so fallbacks come back, while writes and Flush
// report false.
TEST_F(Ini, UnreadableOrUnwritablePathsFallBackAndReportTheWrite) {
    QDir(dir_.path()).mkdir(QStringLiteral("folder.ini"));
    auto folder = IniFile::Create(Path("folder.ini"));
    EXPECT_EQ(folder->ReadInteger(U("s"), U("k"), 3), 3);
    EXPECT_FALSE(folder->WriteInteger(U("s"), U("k"), 1));
    EXPECT_FALSE(folder->Flush());

    // A file under folders that do not exist reads as empty and cannot be written.
    auto nowhere = IniFile::Create(dir_.filePath(QStringLiteral("no/such/folder/x.ini")));
    EXPECT_EQ(nowhere->ReadString(U("s"), U("k"), U("f")), U("f"));
    EXPECT_FALSE(nowhere->WriteInteger(U("s"), U("k"), 1));
    // An empty path gives no object at all.
    EXPECT_EQ(IniFile::Create(QString()), nullptr);
}

// Random files of INI-like lines and raw bytes: reading never fails and a write of a new key
// keeps every line the file had, in order.
TEST_F(Ini, RandomFilesSurviveAWrite) {
    // A fixed seed gives the same 300 files on every run, and a failure prints the file's bytes in
    // hex.
    std::mt19937 random(2026);
    const std::vector<QByteArray> pieces = {"[", "]", "=", ";", " ", "\t", "\r", "\n", "\n", "\n", "[s]", "k",
                                            "K", Cp1251("Устройство Z210"), Cp1251("ключ"), "\xFF\x98", "1", "-",
                                            "\xEF\xBB\xBF", QByteArray(1, '\0')};
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        // 0 to 59 pieces, so empty files are tried too.
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
        auto ini = WithBytes(bytes);
        // Reads whose results go unchecked: they must only not fail on any file.
        ini->ReadString(U("Устройство Z210"), U("ключ"), U(""));
        ini->ReadFloat(U("s"), U("k"), 0);
        ini->ReadInteger(U("["), U("="), 0);
        // The write must succeed on every random file and read back.
        ASSERT_TRUE(ini->WriteString(U("Устройство Z210"), U("z210 fuzz key"), U("v"))) << round;
        EXPECT_EQ(ini->ReadString(U("Устройство Z210"), U("z210 fuzz key"), U("")), U("v")) << round;
        // A greedy check that the old lines appear in the new file in their order. at moves on
        // each time a line matches, so extra lines in after, such as the written key or a section
        // header, are skipped.
        const QList<QByteArray> before = bytes.split('\n'), after = ReadAll(Path()).split('\n');
        qsizetype at = 0;
        for (const QByteArray& line : after)
            if (at < before.size() && line == before[at]) ++at;
        EXPECT_EQ(at, before.size()) << round << ": " << bytes.toHex().toStdString();
    }
}

// An edit of many keys leaves exactly the bytes that the same writes made one by one leave, on
// random files (existing and new sections and keys, repeated keys, names in another case).
TEST_F(Ini, AnEditOfManyKeysWritesWhatSingleWritesWrite) {
    // A different seed and 200 rounds. The pieces include a section name with a trailing blank and
    // a different case, padded keys, comments, lines without '=' and stray bytes.
    std::mt19937 random(210);
    const std::vector<QByteArray> pieces = {"[s]\n", "[S ]\r\n", "[t]\n", "k=1\n", " K =2\r\n", "j=3\n", "\n",
                                            "; note\n", "x\n", "\xFF\x98\n", "[", "=", "\r"};
    // The names hit existing keys, a new key, a new section and matches of s and k in another
    // case.
    const std::vector<std::pair<QString, QString>> names = {
        {U("s"), U("k")}, {U("t"), U("j")}, {U("s"), U("new")}, {U("u"), U("k")}, {U("S"), U("K")}, {U("t"), U("k")}};
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
        std::vector<std::tuple<QString, QString, QString>> writes;
        // 1 to 8 writes, so a key may be written more than once.
        const int writeCount = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < writeCount; ++i) {
            const auto& [section, key] = names[random() % names.size()];
            writes.emplace_back(section, key, QString::number(random() % 100));
        }
        auto single = WithBytes(bytes, "single.ini");
        for (const auto& [section, key, value] : writes) ASSERT_TRUE(single->WriteString(section, key, value));
        auto batch = WithBytes(bytes, "batch.ini");
        // The whole list is applied in one Edit. The lambda returns false as soon as a Set is
        // refused, and Edit reports that.
        ASSERT_TRUE(batch->Edit([&](z210::IniEdit& edit) {
            for (const auto& [section, key, value] : writes)
                if (!edit.Set(section, key, value)) return false;
            return true;
        }));
        // Both files start from the same bytes, so their results must match byte for byte.
        EXPECT_EQ(ReadAll(Path("batch.ini")), ReadAll(Path("single.ini"))) << round << ": " << bytes.toHex().toStdString();
    }
}

// A refused write inside an edit leaves the file as it was: no key of the edit reaches it.
TEST_F(Ini, AnEditWithARefusedWriteChangesNothing) {
    const QByteArray bytes = HandWritten("\r\n");
    auto ini = WithBytes(bytes);
    // The first Set is allowed but the second one's newline is refused, so the Edit must fail and
    // leave even the first change unwritten.
    EXPECT_FALSE(ini->Edit([](z210::IniEdit& edit) {
        return edit.SetInteger(U("Приложение. Общие"), U("Сохранение настроек"), 0) &&
               edit.Set(U("Новый"), U("ключ"), U("две\nстроки"));
    }));
    // A NaN float refused inside an Edit fails it too.
    EXPECT_FALSE(ini->Edit([](z210::IniEdit& edit) { return edit.SetFloat(U("s"), U("k"), std::nan("")); }));
    // Both failed edits left the file byte for byte as it was written.
    EXPECT_EQ(ReadAll(Path()), bytes);
}

}  // namespace
