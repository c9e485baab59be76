/*
 * Checks decoding by Windows code page. Sample words must read the same through DecodeWithOwnTable
 * and DecodeCodePage, then the bytes from 0x80 up are compared with Qt's decoder. A second test
 * covers the step from charset number to code page and the fallbacks.
 */
#include "platform/rtl/CodePages.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(CodePages, OwnTablesAgreeWithQtsDecoders)
{
    // Known words first, so the tables are checked where Qt has no decoder of its own.
    struct TCase {
        int CodePage;
        QByteArray Bytes;
        const char* Text;
    };
    const TCase words[] = {
        {1250, "\x8a\x9c\xb9\xbf\xf8", "Šśążř"}, {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет"},
        {1253, "\xe1\xe2\xe3\xd9", "αβγΩ"},      {1254, "\xd0\xdd\xde\xfd\xfe", "ĞİŞış"},
        {1257, "\xc0\xe0\xd8\xf8\xa8", "ĄąŲųØ"},
    };
    for (const TCase& c : words) {
        QString text;
        ASSERT_TRUE(DecodeWithOwnTable(c.Bytes, c.CodePage, text)) << c.CodePage;
        EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.CodePage;
        EXPECT_EQ(DecodeCodePage(c.Bytes, c.CodePage), QString::fromUtf8(c.Text)) << c.CodePage;
    }
    // Every defined byte against Qt's decoder, where this Qt has one.
    for (int page : {1250, 1251, 1253, 1254, 1257}) {
        QStringDecoder decoder(("windows-" + QByteArray::number(page)).constData());
        // A Qt built without ICU may not know these pages; the words above are then their only
        // check.
        if (!decoder.isValid())
            continue;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray byte(1, char(b));
            // A fresh decoder for each byte, so an error at one undefined byte cannot mark the
            // next ones as undefined too.
            QStringDecoder one(("windows-" + QByteArray::number(page)).constData());
            const QString expected = one.decode(byte);
            if (one.hasError() || expected == QString(QChar(0xFFFD)))
                continue; // undefined in the page
            QString own;
            ASSERT_TRUE(DecodeWithOwnTable(byte, page, own));
            EXPECT_EQ(own, expected) << page << " byte " << std::hex << b;
        }
    }
    QString unused;
    // 932 has no table here, so even plain ASCII is refused.
    EXPECT_FALSE(DecodeWithOwnTable("a", 932, unused));
}

TEST(CodePages, CharsetsAndUnknownPages)
{
    EXPECT_EQ(CodePageOfCharset(204, 1252), 1251);
    EXPECT_EQ(CodePageOfCharset(238, 1252), 1250);
    EXPECT_EQ(CodePageOfCharset(128, 1252), 932);
    // These charsets yield the second argument; 1257 shows that it is not a fixed 1252.
    for (int inherits : {0, 1, 2, 99})
        EXPECT_EQ(CodePageOfCharset(inherits, 1257), 1257) << inherits;
    // An unknown page reads as Windows-1252, nothing is dropped.
    EXPECT_EQ(DecodeCodePage("\x80\xe4", 4242), QString::fromUtf8("€ä"));
    // 65001 is UTF-8: two bytes give one character.
    EXPECT_EQ(DecodeCodePage("\xc3\xa4", 65001), QString::fromUtf8("ä"));
}
