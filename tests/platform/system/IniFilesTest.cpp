#include "platform/system/IniFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& Path, const QByteArray& Data)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
}

TEST(MemIniFile, ParsesSectionsCaseInsensitivelyAndSkipsComments)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.ini");
    WriteAll(path, "; comment\r\n  [Main]  \r\nKey=a=b\r\n\r\n  Other = x \r\n[Status]\r\nNoValue\r\n");
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("main", "KEY", "-"), "a=b");   // value after the first "="
    EXPECT_EQ(ini.ReadString("Main", "Other ", "-"), " x"); // line trimmed, parts kept
    EXPECT_EQ(ini.ReadString("Status", "NoValue", "-"), "");
    EXPECT_EQ(ini.ReadString("Nowhere", "Key", "-"), "-");
    EXPECT_TRUE(ini.SectionExists("STATUS"));
    EXPECT_FALSE(ini.SectionExists("comment"));
}

TEST(MemIniFile, IntegersAcceptHexAndFallBackOnGarbage)
{
    TMemIniFile ini(QString{});
    const struct {
        const char* Text;
        int32_t Expected;
    } cases[] = {{"42", 42}, {"-7", -7}, {"0x1F", 31}, {"0XfF", 255}, {"ja", 99}, {"", 99}, {"0x", 99}};
    for (const auto& c : cases) {
        ini.WriteString("S", "K", c.Text);
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.Expected) << c.Text;
    }
}

TEST(MemIniFile, FloatsAndDatesUseGermanSettings)
{
    TMemIniFile ini(QString{});
    ini.WriteFloat("S", "F", 0.5);
    EXPECT_EQ(ini.ReadString("S", "F", ""), "0,5");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 1), 0.5);
    ini.WriteString("S", "F", "abc");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 1.25), 1.25);
    ini.WriteDate("S", "D", EncodeDate(2024, 2, 29));
    EXPECT_EQ(ini.ReadString("S", "D", ""), "29.02.2024");
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "D", 0), EncodeDate(2024, 2, 29));
    ini.WriteString("S", "D", "32.13.2024");
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "D", 7), 7);
}

TEST(MemIniFile, WritesInPlaceAppendsAndRoundTrips)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("sub.ini");
    WriteAll(path, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    {
        TMemIniFile ini(path);
        ini.WriteString("a", "X", "9"); // replaced in place, key spelling kept
        ini.WriteString("A", "w", "4"); // appended to its section
        ini.WriteString("C", "v", "5"); // new section at the end
        ini.EraseSection("B");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\r\nx=9\r\ny=2\r\nw=4\r\n\r\n[C]\r\nv=5\r\n\r\n"));
    TStringList values;
    TMemIniFile again(path);
    again.ReadSectionValues("A", &values);
    EXPECT_EQ(values.Text(), "x=9\r\ny=2\r\nw=4\r\n");
}

// An entry that would add lines, sections or keys of its own is left out; the file keeps its structure.
TEST(MemIniFile, RefusesEntriesThatWouldChangeTheStructure)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("opt.ini");
    WriteAll(path, "[Internet]\r\nServer=http://127.0.0.1\r\n[Texturen]\r\nHolz=1\r\n");
    struct TCase {
        const char* Section;
        const char* Key;
        const char* Value;
    };
    const TCase refused[] = {
        {"Texturen", "Neu\r\n[Internet]\r\nServer=http://boese", "1"},
        {"Texturen", "a\nb", "1"},
        {"Texturen", "a=b", "1"},
        {"Texturen", "[Internet]", "1"},
        {"Texturen", " [Internet]", "1"},
        {"Texturen", "Holz", "1\r\n[Internet]\r\nServer=http://boese"},
        {"Texturen]\r\n[Internet", "Server", "http://boese"},
    };
    TMemIniFile ini(path);
    for (const TCase& c : refused) {
        const QString section = QString::fromUtf8(c.Section), key = QString::fromUtf8(c.Key);
        EXPECT_FALSE(ini.WriteString(section, key, QString::fromUtf8(c.Value))) << c.Key;
        EXPECT_FALSE(ini.AppendString(section, key, QString::fromUtf8(c.Value))) << c.Key;
    }
    EXPECT_FALSE(ini.WriteString("Texturen", QStringLiteral("Zeile\u2028Umbruch"), "1"));
    ini.UpdateFile();
    TMemIniFile again(path);
    TStringList sections;
    again.ReadSections(&sections);
    EXPECT_EQ(sections.ToStringList(), QStringList({"Internet", "Texturen"}));
    EXPECT_EQ(again.ReadString("Internet", "Server", ""), QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(again.ReadString("Texturen", "Holz", ""), QStringLiteral("1"));
    TStringList keys;
    again.ReadSection("Texturen", &keys);
    EXPECT_EQ(keys.ToStringList(), QStringList({"Holz"}));
    // Plain names, spaces and points included, are written as before.
    EXPECT_TRUE(ini.WriteString("Texturen", "Holz und Stein 1.5", "1"));
    EXPECT_TRUE(ini.WriteString("Internet", "Server", "http://127.0.0.1/a=b;c"));
}

TEST(MemIniFile, KeepsUtf16EncodingOfAFileWithMark)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("w.ini");
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = QStringLiteral("[Ä]\r\nk=Größe\r\n");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteAll(path, bytes);
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("ä", "k", ""), QStringLiteral("Größe"));
    ini.UpdateFile();
    EXPECT_TRUE(ReadAll(path).startsWith(QByteArray("\xFF\xFE[\0", 4)));
}

TEST(MemIniFile, UpdateFileRaisesWhenTheFolderIsMissing)
{
    QTemporaryDir tmp;
    TMemIniFile ini(tmp.filePath("missing/dir/x.ini"));
    ini.WriteString("A", "b", "c");
    EXPECT_THROW(ini.UpdateFile(), EFileWriteError);
}

// Sections and keys are found by hash: a damaged options file of 100,000 sections, each repeated
// once in another case, loads whole and answers as a scan in file order would.
TEST(MemIniFile, AHundredThousandSectionsLoadAndAnswerAsInFileOrder)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("viele.ini");
    QByteArray text;
    text.reserve(3'000'000);
    for (int i = 0; i < 100'000; ++i)
        text += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    text += "[s7]\r\nK=zweite\r\nneu=1\r\n"; // the same section again: its lines join the first
    WriteAll(path, text);
    TMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.Count(), 100'000);
    EXPECT_EQ(ini.ReadString("s99999", "K", "-"), "99999");
    EXPECT_EQ(ini.ReadString("S7", "k", "-"), "7"); // a key that stands twice: its first line
    EXPECT_EQ(ini.ReadString("S7", "NEU", "-"), "1");
    EXPECT_FALSE(ini.SectionExists("S100000"));

    // Erased and written again, a section goes to the end; the others keep their places and keys.
    ini.EraseSection("s5");
    EXPECT_FALSE(ini.SectionExists("S5"));
    ini.WriteString("S5", "k", "wieder");
    ini.DeleteKey("S7", "k");
    EXPECT_EQ(ini.ReadString("S7", "k", "-"), "zweite");
    ini.ReadSections(&sections);
    EXPECT_EQ(sections[sections.Count() - 1], "S5");
    EXPECT_EQ(sections[5], "S6");
    EXPECT_EQ(ini.ReadString("S6", "k", "-"), "6");
}

// Marks are kept to a bound: the newest stay, and those spared stay whatever their age.
TEST(MemIniFile, TrimSectionKeepsTheNewestAndTheSpared)
{
    TMemIniFile ini(QString{});
    for (int i = 0; i < 10; ++i)
        ini.WriteString("T", QStringLiteral("p%1").arg(i), "1");
    ini.TrimSection("t", 4, [](const QString& Key) { return Key == "p0"; });
    TStringList keys;
    ini.ReadSection("T", &keys);
    EXPECT_EQ(keys.ToStringList(), QStringList({"p0", "p7", "p8", "p9"}));
    EXPECT_EQ(ini.ReadString("T", "P8", "-"), "1");
    EXPECT_EQ(ini.ReadString("T", "p3", "-"), "-");
    ini.WriteString("T", "p3", "1"); // found anew after the trim
    EXPECT_EQ(ini.ReadString("T", "p3", "-"), "1");
}

} // namespace
