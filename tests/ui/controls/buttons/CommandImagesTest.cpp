#include "ui/controls/buttons/CommandImages.h"

#include "platform/vcl/ImgList.h"
#include "ui/controls/buttons/StdImages.h"

#include <gtest/gtest.h>

namespace {
// Puts the session's theme settings back after a test changed them.
class IconThemeGuard {
public:
    IconThemeGuard() : FTheme(QIcon::themeName()), FFallback(QIcon::fallbackThemeName()) {}
    ~IconThemeGuard()
    {
        QIcon::setThemeName(FTheme);
        QIcon::setFallbackThemeName(FFallback);
    }

private:
    QString FTheme;
    QString FFallback;
};
} // namespace

TEST(CommandImages, PicturesResolveWithoutADesktopAndUnderAForeignTheme)
{
    IconThemeGuard guard;
    // No desktop names a theme (offscreen, a bare window manager), or only "hicolor"; or the
    // session's theme is one this machine does not have.
    for (const char* session : {"", "hicolor", "NoSuchDesktopTheme"}) {
        QIcon::setThemeName(QString::fromLatin1(session));
        QIcon::setFallbackThemeName(QString());
        EnsureIconTheme();
        for (const char* command :
             {"AcDateiNeu", "AcEditCut", "AcFelderText", "AcGruppeVSame", "AcSDFirst", "MITxtBlock"}) {
            const QIcon icon = CommandIcon(QString::fromLatin1(command));
            EXPECT_TRUE(IsThemePicture(icon)) << command << " under \"" << session << "\"";
            EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << command << " under \"" << session << "\"";
        }
    }
    EXPECT_FALSE(IsThemePicture(CommandIcon(QStringLiteral("AcNoSuchCommand"))));
    EXPECT_TRUE(CommandIconName(QStringLiteral("AcNoSuchCommand")).isEmpty());
}

TEST(CommandImages, EveryButtonKindTakesAThemePictureNotTheDrawnStandIn)
{
    for (int32_t k = bkOK; k < ImgButtonKindCount; ++k) {
        if (k == bkColor)
            continue; // the colour button's palette is always drawn
        const auto kind = TImgButtonKind(k);
        EXPECT_NE(KindGlyph(kind, 22), DrawnKindGlyph(kind, 22)) << "kind " << k;
    }
}

TEST(CommandImages, ConfirmingAndDiscardingShowOnePairOfPicturesInEveryDialog)
{
    IconThemeGuard guard;
    // Whatever the session's theme, the kinds the dialogs use for confirming and discarding show
    // the program's own tick and cross, each the same for all its kinds.
    for (const char* session : {"", "Adwaita", "NoSuchDesktopTheme"}) {
        QIcon::setThemeName(QString::fromLatin1(session));
        QIcon::setFallbackThemeName(QString());
        EnsureIconTheme();
        const QImage tick = ThemeIcon(QStringLiteral("tagora-dialog-ok")).pixmap(22, 22).toImage();
        const QImage cross = ThemeIcon(QStringLiteral("tagora-dialog-cancel")).pixmap(22, 22).toImage();
        ASSERT_FALSE(tick.isNull() || cross.isNull()) << session;
        for (TImgButtonKind kind : {bkOK, bkYes})
            EXPECT_EQ(KindGlyph(kind, 22), tick.convertToFormat(QImage::Format_ARGB32)) << session << " kind " << kind;
        for (TImgButtonKind kind : {bkCancel, bkNo, bkAbort})
            EXPECT_EQ(KindGlyph(kind, 22), cross.convertToFormat(QImage::Format_ARGB32)) << session << " kind " << kind;
    }
}

TEST(CommandImages, ThemeImageListAddsEachPictureOnce)
{
    const int32_t eye = ThemeImageIndex(QStringLiteral("tagora-layer-visible"), 22);
    ASSERT_GE(eye, 0);
    const int32_t count = ThemeImages(22)->Count();
    EXPECT_EQ(ThemeImageIndex(QStringLiteral("tagora-layer-visible"), 22), eye);
    EXPECT_EQ(ThemeImages(22)->Count(), count);
    EXPECT_EQ(ThemeImages(22)->Image(eye).size(), QSize(22, 22));
    EXPECT_EQ(ThemeImageIndex(QStringLiteral("no-such-picture-anywhere"), 22), -1);
    EXPECT_EQ(ThemeImages(22)->Count(), count);
}
