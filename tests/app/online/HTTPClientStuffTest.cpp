/*
 * Checks the text protocol spoken with the server and the client built on it. The protocol tests
 * work on plain values: scrambling with a key table and a start index, joining query parts,
 * reading dates and encoding file names. The client tests run THTTPClient against a local server
 * whose handler unpacks the scrambled query and sends a prepared answer. Several handlers capture
 * that answer by reference, so a test changes the reply by assigning the variable before the next
 * call. Failures come in two forms, a false result or an exception, and the tests pin down which
 * one applies.
 */
#include "OnlineTestSupport.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/CodePage1252.h"

#include <gtest/gtest.h>

namespace {

// The low byte of a table entry is the key. The index is not wrapped here, so callers pass 0 to
// 511.
uint8_t KeyAt(int32_t I) { return uint8_t(ServerKeys::KeyTable[size_t(I)] & 0xFF); }

} // namespace

TEST(ServerProtocol, ScrambleStartsWithIndexAndWrapsTheTableAt512)
{
    // An empty query still produces one group, the start index itself: 12 becomes %0C.
    EXPECT_EQ(ScrambleQuery(QString(), 12), QStringLiteral("%0C"));
    EXPECT_EQ(ScrambleQuery(QString()).size(), 3);

    // Start 255: bytes use entries 255, 256, … 511, then 0.
    const QString query(258, QLatin1Char('A'));
    const QString out = ScrambleQuery(query, 255);
    ASSERT_EQ(out.size(), 3 * (258 + 1));
    // Skips the index group and the percent sign: byte 0 has its two hex digits at position 4,
    // byte 1 at position 7.
    auto byteAt = [&](int k) { return out.mid(3 * (k + 1) + 1, 2).toInt(nullptr, 16); };
    EXPECT_EQ(byteAt(0), 'A' ^ KeyAt(255));
    EXPECT_EQ(byteAt(1), 'A' ^ KeyAt(256));
    EXPECT_EQ(byteAt(256), 'A' ^ KeyAt(511));
    // Byte 257 would use entry 255 + 257 = 512, which wraps to 0.
    EXPECT_EQ(byteAt(257), 'A' ^ KeyAt(0));
    EXPECT_EQ(DescrambleAnswer(out), query);
    EXPECT_TRUE(out.startsWith(QStringLiteral("%FF")));
}

TEST(ServerProtocol, DescrambleTakesOnlyWholeGroups)
{
    // Four characters and the index make five groups, 15 characters in all.
    const QString s = ScrambleQuery(QStringLiteral("CM=X"), 3);
    EXPECT_EQ(DescrambleAnswer(s), QStringLiteral("CM=X"));
    EXPECT_EQ(DescrambleAnswer(s.left(5)), QString()); // fewer than 6 characters
    // Seven characters hold the index group, the group for C and one stray character, which is
    // dropped.
    EXPECT_EQ(DescrambleAnswer(s.left(7)), QStringLiteral("C"));
    EXPECT_EQ(DescrambleAnswer(QString()), QString());
}

TEST(ServerProtocol, BinaryAnswerDescramblesInPlaceFromPositionOne)
{
    // The length 8 is given explicitly, and 40 repeats make 320 bytes, enough to pass the end of
    // the table.
    const QByteArray plain = QByteArray("\x01\x02Hallo\xff", 8).repeated(40); // past entry 511 from 255
    TMemoryStream s;
    s.WriteBytes(ScrambleBytes(plain, 255));
    // Stream byte 0 is the start index, so plain byte 257 lies at 258. Its entry is 255 + 257 =
    // 512, wrapped to 0.
    EXPECT_EQ(uint8_t(s.ToBytes()[258]), uint8_t(plain[257]) ^ KeyAt(0));
    DescrambleStream(&s);
    // The index byte stays in the stream, and the position is left behind it, so a reader goes
    // straight on with the content.
    EXPECT_EQ(s.Position(), 1);
    EXPECT_EQ(s.ToBytes().mid(1), plain);
}

TEST(ServerProtocol, QueryPartsJoinWithoutEscaping)
{
    // Without parameters no trailing ampersand is added, and an empty query gets no leading one
    // further down.
    EXPECT_EQ(BuildServerCommand(QStringLiteral("ABCDE"), QString()), QStringLiteral("CMD=ABCDE"));
    EXPECT_EQ(BuildServerCommand(QStringLiteral("ABCDE"), QStringLiteral("a=1")), QStringLiteral("CMD=ABCDE&a=1"));
    EXPECT_EQ(AppendQueryParam(QString(), QStringLiteral("k"), QStringLiteral("a b")), QStringLiteral("k=a b"));
    EXPECT_EQ(AppendQueryParam(QStringLiteral("k=1"), QStringLiteral("f"), QStringLiteral("1")),
              QStringLiteral("k=1&f=1"));
}

TEST(ServerProtocol, ServerDateTimeReadsFixedPositions)
{
    struct TCase {
        const char* Text;
        TDateTime Expected;
    };
    // An impossible date or the year 0 gives 0, as does an empty text. The character between date
    // and time may be T or a space. Missing parts fall back to their lowest value, so "2018" is
    // midnight on 1 January.
    const TCase cases[] = {
        {"2018-02-30 10:00:00", 0},
        {"", 0},
        {"2018-05-07T08:09:10", EncodeDate(2018, 5, 7) + EncodeTime(8, 9, 10, 0)},
        {"2018-05-07 08:09:10", EncodeDate(2018, 5, 7) + EncodeTime(8, 9, 10, 0)},
        {"2018", EncodeDate(2018, 1, 1)},
        {"0000-05-07 08:09:10", 0},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(ParseServerDateTime(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST(ServerProtocol, FileNameEncodingReplacesSpacesAndUmlautsOnly)
{
    // An umlaut becomes its base letter with a colon and keeps its case, a space becomes %20, and
    // ß stays. The address in the next check keeps its slashes and its own colon.
    EXPECT_EQ(EncodeServerFileName(QStringLiteral("Größe Ä.zip")), QStringLiteral("Gro:ße%20A:.zip"));
    EXPECT_EQ(EncodeServerFileName(QStringLiteral("http://h/ÜÖü ä")), QStringLiteral("http://h/U:O:u:%20a:"));
}

TEST(ServerClient, CommandIsTrueOnlyWhenTheAnswerEchoesItExactly)
{
    // The first line repeats the command; the others are the values that the AnswerAs methods look
    // up by key.
    QString answer = QStringLiteral("CM=CHECK\r\nOK=T\r\nN=42\r\nD=2018-05-07 08:09:10");
    TServerScope scope([&](const QByteArray& Target) {
        const QString q = CommandQuery(Target);
        if (q.isEmpty())
            return TTestResponse::NotFound();
        return TTestResponse::Ok(TextAnswer(answer));
    });
    THTTPClient client(false);
    EXPECT_TRUE(client.ServerURL().startsWith(scope.server.BaseUrl()));
    EXPECT_TRUE(client.CheckConnection());
    // Descrambles the target the server really received, so the sent command is checked and not
    // just the reply.
    EXPECT_EQ(CommandQuery(scope.server.Requests().last().toLatin1()), QStringLiteral("CMD=CHECK"));
    // Keys are found regardless of case: "ok" finds OK, and "d" below finds D.
    EXPECT_TRUE(client.AnswerAsBoolean(QStringLiteral("ok")));
    EXPECT_EQ(client.AnswerAsInteger(QStringLiteral("N")), 42);
    EXPECT_DOUBLE_EQ(client.AnswerAsDateTime(QStringLiteral("d")), EncodeDate(2018, 5, 7) + EncodeTime(8, 9, 10, 0));
    // A missing key is no error: it reads as an empty text or as 0.
    EXPECT_EQ(client.AnswerAsString(QStringLiteral("fehlt")), QString());
    EXPECT_EQ(client.AnswerAsInteger(QStringLiteral("fehlt")), 0);

    // Unlike the keys, the echoed command must match in case.
    answer = QStringLiteral("CM=check");
    EXPECT_FALSE(client.CheckConnection());
    answer = QStringLiteral("C");
    EXPECT_FALSE(client.CheckConnection());
    // A redirect counts as a failed check as well.
    scope.server.SetHandler([](const QByteArray&) { return TTestResponse::Redirect("/anderswo"); });
    EXPECT_FALSE(client.CheckConnection());
}

TEST(ServerClient, DownloadsOfTenBytesOrFewerCountAsFailed)
{
    TServerScope scope([](const QByteArray& Target) {
        if (Target.endsWith("/zehn"))
            return TTestResponse::Ok("0123456789");
        if (Target.endsWith("/elf"))
            return TTestResponse::Ok("0123456789A");
        return TTestResponse::NotFound();
    });
    THTTPClient client(false);
    TMemoryStream s;
    // Ten bytes are a failure without an exception, while the not-found answer at the end of this
    // test throws.
    EXPECT_FALSE(client.DownloadFile(scope.server.BaseUrl() + QStringLiteral("/zehn"), &s));
    EXPECT_TRUE(client.DownloadFile(scope.server.BaseUrl() + QStringLiteral("/elf"), &s));
    // The same stream was passed to the ten-byte download, and nothing of that is left in it.
    EXPECT_EQ(s.Size(), 11);
    // Rewound, so the caller can read from the start.
    EXPECT_EQ(s.Position(), 0);
    EXPECT_THROW(client.DownloadFile(scope.server.BaseUrl() + QStringLiteral("/gibtsnicht"), &s), EHttpError);
}

TEST(ServerClient, PackageAddressesAreEncodedAndInfoTextIsAnsi)
{
    TServerScope scope([](const QByteArray& Target) {
        // Raw and decoded target are both checked: the raw one shows that the space was sent as
        // %20, the decoded one that the whole path is right.
        const QString decoded = QUrl::fromPercentEncoding(Target);
        if (Target.contains("Gro:") && Target.contains("%20A:") &&
            decoded == ServerKeys::TexturePath() + QStringLiteral("Gro:ße A:") + ServerKeys::TextureInfoSuffix())
            return TTestResponse::Ok(StringToAnsi(QStringLiteral("Holz und Stein, schön")));
        return TTestResponse::NotFound();
    });
    THTTPClient client(false);
    QString info = QStringLiteral("alt");
    EXPECT_TRUE(client.DownloadTexturInfo(QStringLiteral("Größe Ä"), info));
    // The answer holds ö as a single ANSI byte, so reading it as UTF-8 would spoil the text.
    EXPECT_EQ(info, QStringLiteral("Holz und Stein, schön"));

    // An information text has a cap of its own, far below the general one; other downloads keep theirs.
    scope.server.SetHandler([](const QByteArray&) { return TTestResponse::Ok(QByteArray(100000, 'i')); });
    EXPECT_THROW(client.DownloadTexturInfo(QStringLiteral("Lang"), info), EHttpError);
    // The failed call leaves the caller's earlier text untouched.
    EXPECT_EQ(info, QStringLiteral("Holz und Stein, schön"));
    TMemoryStream stream;
    EXPECT_TRUE(client.DownloadTextur(QStringLiteral("Lang.zip"), &stream));
    EXPECT_EQ(stream.Size(), 100000);
}

TEST(ServerClient, TextFileListStopsAtTheFirstMarkerOtherThanT)
{
    QByteArray body;
    TServerScope scope([&](const QByteArray& Target) {
        const QString q = CommandQuery(Target);
        return q.isEmpty() ? TTestResponse::NotFound() : TTestResponse::Ok(body);
    });
    THTTPClient client(false);
    TStringList names;
    const QString cmd = ServerKeys::CmdTextFiles();
    // After the echoed command each name is preceded by a T. The F ends the list, so the last name
    // is not read although a T stands before it.
    body = StringsAnswer({cmd, "T", "Holz.txt", "T", "Stein.txt", "F", "T", "Nie.txt"});
    EXPECT_TRUE(client.GetTextFiles(QStringLiteral("Fuellmuster"), &names));
    EXPECT_EQ(names.ToStringList(), QStringList({"Holz.txt", "Stein.txt"}));
    EXPECT_EQ(CommandQuery(scope.server.Requests().last().toLatin1()),
              BuildServerCommand(cmd, ServerKeys::KeyFolder() + "=Fuellmuster&" + ServerKeys::KeyFlag() + "=1"));

    body = StringsAnswer({"ANDERS", "T", "Holz.txt"});
    EXPECT_FALSE(client.GetTextFiles(QStringLiteral("Fuellmuster"), &names));
    // A wrong echo also empties the list, which still held two names from the call before.
    EXPECT_EQ(names.Count(), 0);

    body = StringsAnswer({cmd, "T"}).left(4); // cut inside the list
    // A list that breaks off throws, so it cannot be taken for a short but complete one.
    EXPECT_THROW(client.GetTextFiles(QStringLiteral("Fuellmuster"), &names), Exception);
}

TEST(ServerClient, CompressedFileInflatesAndABombIsRefused)
{
    QByteArray packed;
    TServerScope scope([&](const QByteArray&) { return TTestResponse::Ok(packed); });
    THTTPClient client(false);
    TMemoryStream out;
    const QByteArray text = QByteArray("Galerie-Index ").repeated(100);
    packed = qCompress(text).mid(4); // qCompress prefixes the length to a zlib stream
    EXPECT_TRUE(client.ReadCompressed(scope.server.BaseUrl() + QStringLiteral("/index"), &out));
    EXPECT_EQ(out.ToBytes(), text);

    // The limit applies to the unpacked size: 8 MiB of zeros pack into far less than 1 MiB, so the
    // download itself looks harmless.
    client.MaxInflatedBytes = 1024 * 1024;
    packed = qCompress(QByteArray(8 * 1024 * 1024, '\0'), 9).mid(4);
    EXPECT_THROW(client.ReadCompressed(scope.server.BaseUrl() + QStringLiteral("/index"), &out), EHttpError);

    // Keeps 20 bytes of the packed data, so the zlib stream ends too early and must not pass as a
    // shorter text.
    packed = qCompress(text).mid(4, 20);
    EXPECT_THROW(client.ReadCompressed(scope.server.BaseUrl() + QStringLiteral("/index"), &out), EHttpError);
}
