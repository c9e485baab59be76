#include "platform/rtl/FileNames.h"

#include "../../common/RawFileNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QString Carried(std::initializer_list<char16_t> Chars)
{
    return QString(reinterpret_cast<const QChar*>(std::data(Chars)), qsizetype(Chars.size()));
}

} // namespace

// A name turns back into the bytes it came from; bytes that are no UTF-8 (by the strict rules: no overlong
// forms, no encoded surrogates, nothing past U+10FFFF, no cut sequences) are carried one by one.
TEST(FileNameBytes, ANameTurnsBackIntoItsBytes)
{
    const struct {
        const char* What;
        QByteArray Bytes;
        QString Name;
    } cases[] = {
        {"Latin-1", "M\xFCller.tgl", Carried({u'M', 0xDCFC, u'l', u'l', u'e', u'r', u'.', u't', u'g', u'l'})},
        {"UTF-8", "M\xC3\xBCller \xF0\x9F\x98\x80", QString::fromUtf8("M\xC3\xBCller \xF0\x9F\x98\x80")},
        {"U+FFFD written as such", "\xEF\xBF\xBD", QString(QChar::ReplacementCharacter)},
        {"overlong", "\xC0\xAF", Carried({0xDCC0, 0xDCAF})},
        {"encoded surrogate", "\xED\xB3\xBC", Carried({0xDCED, 0xDCB3, 0xDCBC})},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Carried({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
        {"cut at the end", "a\xE2\x82", Carried({u'a', 0xDCE2, 0xDC82})},
        {"cut by a letter", QByteArray("\xE2\x82") + 'a', Carried({0xDCE2, 0xDC82, u'a'})},
        {"lone continuation and 0xFF", "\x80\xFF", Carried({0xDC80, 0xDCFF})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeFileName(c.Bytes), c.Name) << c.What;
        EXPECT_EQ(EncodeFileName(c.Name), c.Bytes) << c.What;
    }
    // Every sequence of up to four bytes from the edges of UTF-8's ranges: valid UTF-8 reads as Qt reads it,
    // anything else carries a byte, and all come back.
    const uint8_t edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                             0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    int carried = 0;
    for (const uint8_t a : edges)
        for (const uint8_t b : edges)
            for (const uint8_t c : edges)
                for (const uint8_t d : edges) {
                    const QByteArray bytes{reinterpret_cast<const char*>(std::array{a, b, c, d}.data()), 4};
                    const QString name = DecodeFileName(bytes);
                    ASSERT_EQ(EncodeFileName(name), bytes) << bytes.toHex().toStdString();
                    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                    const QString qt = utf8.decode(bytes);
                    ASSERT_EQ(CarriesRawBytes(name), utf8.hasError()) << bytes.toHex().toStdString();
                    if (!utf8.hasError()) {
                        ASSERT_EQ(name, qt) << bytes.toHex().toStdString();
                    }
                    carried += CarriesRawBytes(name);
                }
    EXPECT_GT(carried, 100000);
}

// Carried bytes show as Latin-1 (code page 1252) reads them; the five it leaves undefined as U+FFFD.
TEST(FileNameBytes, CarriedBytesShowAsLatin1)
{
    EXPECT_EQ(DisplayFileName(DecodeFileName("M\xFCller \x80 \x81 \x9D.tgl")),
              QStringLiteral("Müller € \uFFFD \uFFFD.tgl"));
    EXPECT_EQ(DisplayFileName(QStringLiteral("Müller.tgl")), QStringLiteral("Müller.tgl"));
    EXPECT_EQ(ShortenMiddle(DecodeFileName("/Ordner/K\xE4se.tgl")), QStringLiteral("/Ordner/Käse.tgl"));
}

// A file that another system named in Latin-1 is found, read, replaced and reached through a link of such
// a name under its own bytes: no second file with U+FFFD in its name appears beside it.
TEST(FileNameBytes, AFileOfALatin1NameIsReadAndReplacedUnderItsOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QByteArray mueller = "M\xFCller.tgl", verknuepfung = "Verkn\xFCpfung.tgl";
    MakeRawFile(folder + mueller, "alt");
    const QString name = DecodeFileName(folder + mueller);
    EXPECT_TRUE(IsRegularFile(name));
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSizeOf(name), 3);
    {
        TFileStream stream(name, fmOpenRead);
        char text[3] = {};
        EXPECT_EQ(stream.Read(text, 3), 3);
        EXPECT_EQ(QByteArray(text, 3), "alt");
    }
    EXPECT_EQ(LoadRegularFile(name, 100), "alt");
    WriteWholeFile(name, "neu");
    ASSERT_EQ(::symlink(mueller.constData(), (folder + verknuepfung).constData()), 0);
    const QString link = DecodeFileName(folder + verknuepfung);
    EXPECT_EQ(FollowLinks(link), name);
    WriteWholeFile(link, "neuer");
    EXPECT_EQ(RawEntries(dir.path()), (QByteArrayList{mueller, verknuepfung}));
    EXPECT_EQ(ReadRawFile(folder + mueller), "neuer");
    struct stat st {};
    ASSERT_EQ(::lstat((folder + verknuepfung).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A name that is not there is said as the user reads it.
    try {
        TFileStream stream(DecodeFileName(folder + "Gel\xF6scht.tgl"), fmOpenRead);
        ADD_FAILURE() << "opened";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Gelöscht.tgl"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(DeleteFile(name));
    EXPECT_EQ(RawEntries(dir.path()), QByteArrayList{verknuepfung});
    // QDir, which removes the temporary folder, does not see the name.
    ::unlink((folder + verknuepfung).constData());
}
