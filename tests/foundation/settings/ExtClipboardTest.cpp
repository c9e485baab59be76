/*
 * Checks a clipboard wrapper over Qt's clipboard: registered formats carried as MIME types, HTML
 * kept as UTF-16, and file lists filtered by image kind. The tests share the one application
 * clipboard, so a test that reads from it puts its own content there first. The setters replace
 * everything on the clipboard, while AddHtmlText keeps the other formats.
 */
#include "foundation/settings/ExtClipboard.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

// Fills the clipboard through Qt directly, so the readers are tested apart from the wrapper's own
// writers. An empty list sets no URLs at all, and the bitmap goes beside the files, not in their
// place.
void PutOnClipboard(const QStringList& Files, bool WithBitmap)
{
    auto* D = new QMimeData();
    QList<QUrl> Urls;
    for (const QString& F : Files)
        Urls << QUrl::fromLocalFile(F);
    if (!Urls.isEmpty())
        D->setUrls(Urls);
    if (WithBitmap) {
        QImage Img(4, 4, QImage::Format_ARGB32);
        Img.fill(Qt::red);
        D->setImageData(Img);
    }
    // The clipboard takes ownership of D, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(D);
}

} // namespace

TEST(ExtClipboard, RegisteredFormatsAreStableAndTravelAsKaltoMime)
{
    const uint16_t F = RegisterClipboardFormat(QStringLiteral("KLT: VXM-Field"));
    // Registered formats start at 0xC000; 0xBFFF, tried below, lies just under that range and has
    // no MIME type.
    EXPECT_GE(F, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("klt: vxm-field")), F);
    EXPECT_NE(RegisterClipboardFormat(QStringLiteral("KLT: TGA-Field")), F);
    EXPECT_EQ(ClipboardFormatMimeType(F), "application/x-kalto-vxm-field");
    EXPECT_EQ(ClipboardFormatMimeType(HtmlClipboardFormat()), "application/x-kalto-html-text");
    EXPECT_EQ(ClipboardFormatMimeType(0xBFFF), QString());
}

TEST(ExtClipboard, MemoryStreamRoundTripAndAbsentFormat)
{
    const uint16_t F = RegisterClipboardFormat(QStringLiteral("KLT: FormText"));
    TMemoryStream In;
    In.WriteBytes(QByteArray("\x00\x01TPF0\xFF", 7));
    In.SetPosition(3); // the whole stream goes, whatever its position
    ExtClipboard()->SetMemoryStream(F, &In);

    TMemoryStream Out;
    // Old content that must vanish: a successful read replaces it, a failed one empties the
    // stream.
    Out.WriteBytes("alt");
    ASSERT_TRUE(ExtClipboard()->GetMemoryStream(F, &Out));
    EXPECT_EQ(Out.Position(), 0);
    // Only the beginning is compared, so extra bytes after the 7 written ones are permitted.
    EXPECT_TRUE(Out.ToBytes().startsWith(In.ToBytes()));

    ExtClipboard()->SetAsText(QStringLiteral("nur Text"));
    EXPECT_FALSE(ExtClipboard()->GetMemoryStream(F, &Out));
    EXPECT_EQ(Out.Size(), 0);
}

TEST(ExtClipboard, AddBufferKeepsOtherFormats)
{
    ExtClipboard()->SetAsText(QStringLiteral("Hallo"));
    ExtClipboard()->AddHtmlText(QStringLiteral("<b>Grüße</b>"));
    EXPECT_EQ(ExtClipboard()->AsText(), "Hallo");
    EXPECT_EQ(ExtClipboard()->GetHtmlText(), "<b>Grüße</b>");

    ExtClipboard()->SetHtmlText(QStringLiteral("neu")); // replaces
    EXPECT_EQ(ExtClipboard()->AsText(), QString());
    EXPECT_EQ(ExtClipboard()->GetHtmlText(), "neu");
}

TEST(ExtClipboard, HtmlTextIsZeroTerminatedUtf16)
{
    ExtClipboard()->SetHtmlText(QString());
    // Even an empty text is stored with its two-byte terminator.
    EXPECT_EQ(ExtClipboard()->GetBuffer(HtmlClipboardFormat()), QByteArray(2, '\0'));
    ExtClipboard()->SetHtmlText(QStringLiteral("ab"));
    EXPECT_EQ(ExtClipboard()->GetBuffer(HtmlClipboardFormat()), QByteArray("a\0b\0\0\0", 6));
    // Stored data with text after the terminator or an odd last byte.
    ExtClipboard()->SetBuffer(HtmlClipboardFormat(), QByteArray("x\0\0\0y\0z", 7));
    EXPECT_EQ(ExtClipboard()->GetHtmlText(), "x");
    // One whole character and half of another, with no terminator: reading must stop at the end of
    // the data.
    ExtClipboard()->SetBuffer(HtmlClipboardFormat(), QByteArray("x\0y", 3));
    EXPECT_EQ(ExtClipboard()->GetHtmlText(), "x");
    ExtClipboard()->SetAsText(QStringLiteral("t"));
    EXPECT_EQ(ExtClipboard()->GetHtmlText(), QString());
}

TEST(ExtClipboard, DroppedFilesPutFirstNameLastAndFilterByKind)
{
    PutOnClipboard({"/d/a.png", "/d/b.txt", "/d/c.jpg", "/d/m.EMF"}, false);
    TStringList L;
    ExtClipboard()->ReadDroppedFiles(&L);
    ASSERT_EQ(L.Count(), 4);
    // The first name, a.png, moves to the end, so b.txt leads. The filtered list below follows the
    // same order: c.jpg, then a.png.
    EXPECT_EQ(L.Strings(0), "/d/b.txt");
    EXPECT_EQ(L.Strings(3), "/d/a.png");

    // L still holds the four names, which the filter has to replace rather than extend.
    ASSERT_TRUE(ExtClipboard()->GetGraphicFiles(&L));
    ASSERT_EQ(L.Count(), 2);
    EXPECT_EQ(L.Strings(0), "/d/c.jpg");
    EXPECT_EQ(L.Strings(1), "/d/a.png");
    ASSERT_TRUE(ExtClipboard()->GetMetaFiles(&L));
    EXPECT_EQ(L.Count(), 1);

    int32_t N = -1;
    EXPECT_TRUE(ExtClipboard()->HasGraphic(N));
    EXPECT_EQ(N, 2);
    EXPECT_TRUE(ExtClipboard()->HasMetafile(N));
    EXPECT_EQ(N, 1);

    PutOnClipboard({"/d/a.png", "/d/b.png", "/d/c.png"}, true);
    EXPECT_TRUE(ExtClipboard()->HasGraphic(N));
    // With a bitmap present the answer is true, but the three files are not counted.
    EXPECT_EQ(N, 0);

    PutOnClipboard({"/d/b.txt"}, false);
    EXPECT_FALSE(ExtClipboard()->HasGraphic(N));
    // A count of 0 occurs with both answers, so callers must look at the return value and not at N
    // alone.
    EXPECT_EQ(N, 0);
    EXPECT_FALSE(ExtClipboard()->HasMetafile());
}

TEST(ExtClipboard, FileKindsByExtensionWithinList)
{
    struct Case {
        const char* Name;
        bool Graphic, Meta;
    };
    // Case does not matter, and the shortened .jp is accepted as a graphic too. In a.b/c the dot
    // belongs to the folder, so the file has no extension.
    const Case Cases[] = {
        {"Bild.JPEG", true, false}, {"Bild.jp", true, false}, {"Bild.tif", true, false}, {"Bild.txt", false, false},
        {"README", false, false},   {"x.emf", false, true},   {"x.WMF", false, true},    {"a.b/c", false, false},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ExtClipboard()->IsGraphicFile(C.Name), C.Graphic) << C.Name;
        EXPECT_EQ(ExtClipboard()->IsMetaFile(C.Name), C.Meta) << C.Name;
    }
}
