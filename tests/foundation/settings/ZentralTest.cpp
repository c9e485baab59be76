/*
 * Drives the helpers of the settings unit one by one: status texts, picture sorting, user folder
 * copies, font and colour lookups, exception advice, error drawing and start-up. Many of them work
 * on globals such as StatusPanel, SharedFilesFolder and PatternFolder, so a test sets these before
 * the call and checks the globals, files or pixels afterwards. Values left in them stay visible to
 * later tests of the same process. The widget tests need a QApplication, and the start-up test
 * pairs InitZentral with DoneZentral.
 */
#include "foundation/settings/Zentral.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/ExtClipboard.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/ExtDialog.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>

// Each tilde ends a part and flips bold for the next one. Empty parts at the start or in the
// middle are kept, so "a~~b" gives "a" plain, "" bold, "b" plain, but an empty tail is dropped:
// "a~" is only "a".
TEST(ZentralStatus, TildeTogglesBold)
{
    struct Case {
        const char* Text;
        std::vector<std::pair<QString, bool>> Parts;
    };
    const Case Cases[] = {
        {"Bereit", {{"Bereit", false}}},
        {"a~b~c", {{"a", false}, {"b", true}, {"c", false}}},
        {"~x", {{"", false}, {"x", true}}},
        {"a~", {{"a", false}}},
        {"a~~b", {{"a", false}, {"", true}, {"b", false}}},
    };
    for (const Case& C : Cases) {
        const auto Parts = SplitStatusText(QString::fromUtf8(C.Text));
        // Stops the test on a different count, because the loop below indexes the expected parts
        // by the size of the actual ones.
        ASSERT_EQ(Parts.size(), C.Parts.size()) << C.Text;
        for (size_t I = 0; I < Parts.size(); ++I) {
            EXPECT_EQ(Parts[I].Text, C.Parts[I].first) << C.Text;
            EXPECT_EQ(Parts[I].Bold, C.Parts[I].second) << C.Text;
        }
    }
}

TEST(ZentralStatus, TextsLoseCarriageReturnsAndHintTakesPrecedence)
{
    QWidget Panel;
    Panel.resize(300, 24);
    // The global points at a widget on this test's stack, so it has to be reset before the test
    // returns; otherwise it would dangle.
    StatusPanel = &Panel;
    // The carriage return becomes a space, so the text fits on one line.
    SetStatusText(QStringLiteral("Zeile1\rZeile2"));
    EXPECT_EQ(StatusText, "Zeile1 Zeile2");
    SetStatusHint(QStringLiteral("Hinweis"));
    EXPECT_EQ(StatusHint, "Hinweis");
    // A null string is the way to take the hint away again.
    SetStatusHint(QString());
    EXPECT_TRUE(StatusHint.isEmpty());
    StatusPanel = nullptr;
}

TEST(ZentralFiles, SplitsPictureAndMetafilesInReverseOrder)
{
    TStringList Files, Pics, Metas;
    // Only whole extensions count: ".jp", ".jpe", ".p" and ".mf" are parts of known ones but no pictures.
    Files.AddStrings(QStringList{"C:/a.PNG", "C:/b.emf", "C:/c.txt", "C:/d.jp", "C:/README", "C:/e.tiff", "C:/f.jpe",
                                 "C:/g.p", "C:/h.mf"});
    // An entry from an earlier call: it must be gone afterwards, which shows that the target lists
    // are cleared and not appended to.
    Pics.Add(QStringLiteral("alt"));
    EXPECT_TRUE(SplitPictureFiles(&Files, &Pics, &Metas));
    ASSERT_EQ(Pics.Count(), 2);
    // The source is walked from its end, so e.tiff comes before a.PNG although it was added later.
    // The upper-case extension shows that case is ignored.
    EXPECT_EQ(Pics.Strings(0), "C:/e.tiff");
    EXPECT_EQ(Pics.Strings(1), "C:/a.PNG");
    ASSERT_EQ(Metas.Count(), 1);
    EXPECT_EQ(Metas.Strings(0), "C:/b.emf");

    TStringList Other;
    Other.Add(QStringLiteral("x.doc"));
    EXPECT_FALSE(SplitPictureFiles(&Other, &Pics, &Metas));
    // Counts are not negative, so a sum of zero means that both lists were emptied, even though
    // the call found nothing and returned false.
    EXPECT_EQ(Pics.Count() + Metas.Count(), 0);
}

TEST(ZentralFiles, SharedFilesAreCopiedOnlyOnFirstRun)
{
    QTemporaryDir Tmp;
    const QString Shared = Tmp.path() + "/shared/";
    const QString Common = Tmp.path() + "/common/";
    for (const char* Sub : {"Füllmuster", "Strukturen", "R-Symbole"}) {
        QDir().mkpath(Shared + Sub);
        // F is closed by its destructor at the end of each pass, which puts the bytes on disk
        // before the copying below starts.
        QFile F(Shared + Sub + "/eins.png");
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("png");
    }
    // The source and the three targets are passed through these globals. The target folders do not
    // exist yet, which makes the first call a first run.
    SharedFilesFolder = Shared;
    PatternFolder = Common + "Füllmuster/";
    StructureFolder = Common + "Strukturen/";
    SymbolFolder = Common + "R-Symbole/";

    EnsureUserPatternFolders();
    EXPECT_TRUE(QFile::exists(PatternFolder + "eins.png"));
    EXPECT_TRUE(QFile::exists(StructureFolder + "eins.png"));
    EXPECT_TRUE(QFile::exists(SymbolFolder + "eins.png"));

    // Changes both sides after the first run: a new shipped file appears and a user folder
    // vanishes. Neither may have an effect, since the presence of the pattern folder alone
    // decides.
    QFile(Shared + "Füllmuster/eins.png").copy(Shared + "Füllmuster/zwei.png");
    QDir(StructureFolder).removeRecursively();
    EnsureUserPatternFolders(); // pattern folder present: nothing happens
    EXPECT_FALSE(QFile::exists(PatternFolder + "zwei.png"));
    EXPECT_FALSE(QDir(StructureFolder).exists());
}

// The pattern folder gone (moved, or never made) while the user keeps structures and symbols of his own under
// the shipped names: the shipped files fill in only the names the folders lack, and the user's files stay
// byte for byte (a link of his stays a link).
TEST(ZentralFiles, TheUsersOwnFilesOfShippedNamesAreNeverReplaced)
{
    QTemporaryDir Tmp;
    const QString Shared = Tmp.path() + "/shared/";
    const QString Common = Tmp.path() + "/common/";
    for (const char* Sub : {"Füllmuster", "Strukturen", "R-Symbole"}) {
        QDir().mkpath(Shared + Sub);
        for (const char* Name : {"eins.png", "zwei.png"}) {
            QFile F(Shared + Sub + "/" + Name);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write("geliefert");
        }
    }
    SharedFilesFolder = Shared;
    PatternFolder = Common + "Füllmuster/";
    StructureFolder = Common + "Strukturen/";
    SymbolFolder = Common + "R-Symbole/";
    // Structures and symbols exist while the pattern folder does not, so the copying runs and
    // meets folders that are already filled.
    QDir().mkpath(StructureFolder);
    QDir().mkpath(SymbolFolder);
    {
        // The inner block closes both files, so their contents are on disk before anything is
        // copied.
        QFile Own(StructureFolder + "eins.png");
        ASSERT_TRUE(Own.open(QIODevice::WriteOnly));
        Own.write("meine Struktur");
        QFile Mine(Tmp.path() + "/mein-symbol.png");
        ASSERT_TRUE(Mine.open(QIODevice::WriteOnly));
        Mine.write("mein Symbol");
    }
    // The link bears a shipped name. A copy that wrote through it would change mein-symbol.png
    // outside the folder, so both the link and its target are checked below.
    ASSERT_TRUE(QFile::link(Tmp.path() + "/mein-symbol.png", SymbolFolder + "zwei.png"));

    EnsureUserPatternFolders();
    const auto Bytes = [](const QString& Name) {
        QFile F(Name);
        // The marker differs from both file contents, so a missing file shows up as a readable
        // mismatch.
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(fehlt)");
    };
    EXPECT_EQ(Bytes(StructureFolder + "eins.png"), "meine Struktur");
    EXPECT_EQ(Bytes(StructureFolder + "zwei.png"), "geliefert");
    EXPECT_TRUE(QFileInfo(SymbolFolder + "zwei.png").isSymLink());
    EXPECT_EQ(Bytes(Tmp.path() + "/mein-symbol.png"), "mein Symbol");
    EXPECT_EQ(Bytes(SymbolFolder + "eins.png"), "geliefert");
    EXPECT_EQ(Bytes(PatternFolder + "eins.png"), "geliefert");
}

TEST(ZentralFonts, StyleListHasTheFacesOfTheFamily)
{
    TStringList L;
    // Needs the Liberation Serif family installed on the test machine; an unknown family gives
    // just one entry, as below.
    FillFontStyleList(QStringLiteral("Liberation Serif"), &L);
    ASSERT_EQ(L.Count(), 4);
    EXPECT_EQ(L.Strings(0), "Standard");
    EXPECT_EQ(L.Strings(1), "Fett");
    // The object slot carries a plain number cast to a pointer, here 3 for entry 3, so it must not
    // be dereferenced or deleted.
    EXPECT_EQ(reinterpret_cast<intptr_t>(L.Objects(3)), 3);
    // The same list is used again: the four old entries are replaced by the single fallback style.
    FillFontStyleList(QStringLiteral("Keine solche Schrift"), &L);
    ASSERT_EQ(L.Count(), 1);
    EXPECT_EQ(L.Strings(0), "Standard");
}

TEST(ZentralColors, ContrastBackgroundByWeightedGrey)
{
    struct Case {
        uint32_t Color, Expected;
    };
    // The limit lies between grey 0xBF (191), which gets white, and 0xC0 (192), which gets mid
    // grey. The yellow entry has alpha 0 and still yields an opaque result, so the alpha of the
    // input plays no part.
    const Case Cases[] = {
        {0xFFC0C0C0, 0xFF808080}, {0xFFBFBFBF, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFF808080},
        {0xFF000000, 0xFFFFFFFF}, {0x00FFFF00, 0xFF808080}, // 0.3*255+0.6*255 = 229.5
        {0xFF0000FF, 0xFFFFFFFF},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ContrastBackgroundARGB(C.Color), C.Expected) << std::hex << C.Color;

    QWidget Panel;
    QPalette Pal = Panel.palette();
    Pal.setColor(QPalette::WindowText, Qt::white);
    Panel.setPalette(Pal);
    // Takes the panel's text colour from its palette and sets the window colour to match: white
    // text gets the grey, black text gets white.
    SetPanelContrastColor(&Panel);
    EXPECT_EQ(Panel.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    Pal.setColor(QPalette::WindowText, Qt::black);
    Panel.setPalette(Pal);
    SetPanelContrastColor(&Panel);
    EXPECT_EQ(Panel.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
}

TEST(ZentralColors, StandardColorPositions)
{
    EXPECT_EQ(ColorEntryIndex(0x000000), 0);
    EXPECT_EQ(ColorEntryIndex(0x1FFFFFFF), 16);
    EXPECT_EQ(ColorEntryIndex(0xFF000008), 17);
    // A colour that is not in the list gives -1, so a caller must check before using the result as
    // an index.
    EXPECT_EQ(ColorEntryIndex(0x123456), -1);
}

TEST(ZentralGeometry, ArcFromChordHeight)
{
    float Radius = 0, Angle = 0;
    // Height 1 over chord 4: radius = (1*1 + 2*2) / (2*1) = 2.5, the returned distance from centre
    // to chord is 2.5 - 1 = 1.5, and the angle is 2*asin(2/2.5) = 106.26 degrees.
    EXPECT_FLOAT_EQ(ArcFromChordHeight(1, 4, Radius, Angle), 1.5f);
    EXPECT_FLOAT_EQ(Radius, 2.5f);
    EXPECT_NEAR(Angle, 106.26, 0.01);
    // A half circle, and a flat arc that has no circle at all.
    EXPECT_NEAR(ArcFromChordHeight(2, 4, Radius, Angle), 0.0f, 1e-6);
    EXPECT_NEAR(Angle, 180.0, 1e-3);
    // Height 0 would divide by zero in the radius formula. The call returns 0 and must leave no
    // NaN in the two outputs.
    EXPECT_EQ(ArcFromChordHeight(0, 4, Radius, Angle), 0.0f);
    EXPECT_FALSE(std::isnan(Angle) || std::isnan(Radius));
}

TEST(ZentralScramble, SameLengthRepeatableAndTextDependent)
{
    const QString A = ScrambleText(QStringLiteral("Geheim"));
    EXPECT_EQ(A.size(), 6);
    // The result depends on the text alone, with no random part, so two calls agree. Upper and
    // lower case count as different input.
    EXPECT_EQ(ScrambleText(QStringLiteral("Geheim")), A);
    EXPECT_NE(ScrambleText(QStringLiteral("geheim")), A);
    EXPECT_NE(A, "Geheim");
    // Qt treats null and empty strings as equal here, so this checks only that nothing is added to
    // an empty text.
    EXPECT_EQ(ScrambleText(QString()), QString());
}

TEST(ZentralDialogs, ExceptionArgumentsByClass)
{
    const QString Quit = QStringLiteral("Es wird empfohlen, das Programm zu beenden!");
    {
        const TExceptionAdvice A = ExceptionAdvice(EPrinter(QStringLiteral("Papierstau")));
        // The arguments fill the %s places of a dialog text, so their number matters: three for a
        // printer error, with the last present even when empty, and two for exhausted resources.
        ASSERT_EQ(A.Args.size(), 3);
        EXPECT_EQ(A.Args[1].toString(), "Papierstau");
        EXPECT_EQ(A.Args[2].toString(), QString());
        EXPECT_FALSE(A.Terminate);
    }
    {
        // The exception's own message picks the extra hint, so the wording here has to match the
        // one tested for in ExceptionAdvice.
        const TExceptionAdvice A = ExceptionAdvice(EPrinter(QStringLiteral("Ausgewählter Drucker ist ungültig")));
        EXPECT_TRUE(A.Args[2].toString().startsWith("\r\rVermutlich ist der ausgewählte Drucker"));
    }
    {
        const TExceptionAdvice A = ExceptionAdvice(EOutOfResources(QStringLiteral("Systemressourcen erschöpft")));
        ASSERT_EQ(A.Args.size(), 2);
        EXPECT_EQ(A.Args[0].toString(),
                  "Systemressourcen erschöpft\rGrund: Die in Windows verfügbaren Ressourcen sind erschöpft.");
    }
    {
        const TExceptionAdvice A = ExceptionAdvice(EOutOfMemory(QStringLiteral("voll")));
        EXPECT_EQ(A.Args[0].toString(), "voll\rGrund: Kein Arbeitsspeicher mehr verfügbar.");
        EXPECT_EQ(A.Args[1].toString(), Quit);
    }
    {
        const TExceptionAdvice A = ExceptionAdvice(EOSErrorCode(QStringLiteral("Parameter falsch"), 87));
        EXPECT_TRUE(A.Terminate);
        EXPECT_TRUE(A.Args[1].toString().startsWith("\rDie System-Ressourcen sind erschöpft!"));
        EXPECT_TRUE(A.Args[1].toString().endsWith("\r\rDas Programm wird automatisch beendet!"));
        // Without an error code only the closing sentence remains, without the leading line
        // breaks.
        const TExceptionAdvice B = ExceptionAdvice(EOSError(QStringLiteral("x")));
        EXPECT_EQ(B.Args[1].toString(), "Das Programm wird automatisch beendet!");
    }
    {
        // A file not written: no advice to end the program; for a full disk, what to do.
        const EFileWriteError Full(QStringLiteral("/x/a.tgl"), ENOSPC, true);
        const TExceptionAdvice A = ExceptionAdvice(Full);
        EXPECT_EQ(A.Args[0].toString(), Full.Message());
        EXPECT_EQ(A.Args[1].toString(), "Geben Sie Speicherplatz frei oder wählen Sie einen anderen Ort.");
        EXPECT_FALSE(A.Terminate);
        // Same class, other errno: only the full disk has advice, and the argument stays present
        // but empty.
        EXPECT_EQ(ExceptionAdvice(EFileWriteError(QStringLiteral("/x/a.tgl"), EACCES, true)).Args[1].toString(),
                  QString());
    }
    {
        const TExceptionAdvice A = ExceptionAdvice(EConvertError(QStringLiteral("Fehler")));
        EXPECT_EQ(A.Args[0].toString(), "Fehler");
        EXPECT_EQ(A.Args[1].toString(), Quit);
    }
    TExtDialog Dlg;
    Dlg.Info = QStringList{QStringLiteral("Drucker %s: %s%s")};
    // The template has no x, so a single x in the result shows that the message is inserted once
    // and the other two arguments do not repeat it.
    EXPECT_EQ(Dlg.FormatInfo(ExceptionAdvice(EPrinter(QStringLiteral("x"))).Args).count(u'x'), 1);
    Dlg.Info = QStringList{QStringLiteral("%d")};
    // A %d place given a text raises an error instead of printing something.
    EXPECT_THROW(Dlg.FormatInfo({QStringLiteral("Text")}), EConvertError);
}

TEST(ZentralDrawing, ErrorBoxIsRedCrossAndLeavesSharedBrushRed)
{
    QImage Img(200, 120, QImage::Format_ARGB32);
    Img.fill(Qt::white);
    {
        // The block ends the graphics object before the pixels of its image are read.
        TMyGraphics G(&Img, false, true);
        TGPFontInfo Font(QStringLiteral("DejaVu Sans"), 10, 0xFF000000);
        DrawErrorBox(&G, &Font, TGPRectF(40, 30, 120, 60), QStringLiteral("Fehler"));
    }
    // The box starts at x = 40 and its middle height is 30 + 60/2 = 60, so this pixel lies 10 to
    // the left of the rectangle passed in. The loose limits allow for smoothed edges.
    const QColor Corner = Img.pixelColor(30, 60); // left edge of the grown box
    EXPECT_GT(Corner.red(), 200);
    EXPECT_LT(Corner.green(), 60);
    EXPECT_EQ(Img.pixelColor(5, 5), QColor(Qt::white));
    // The brush is shared and keeps the red after the call, so other drawing code has to set its
    // own colour first.
    ARGB C = 0;
    SharedBrush()->GetColor(&C);
    EXPECT_EQ(C, 0xFFFF0000u);
}

TEST(ZentralStartUp, FixesFoldersCopiesSharedFilesAndRegistersResources)
{
    const QString SavedUserDataDir = UserDataDir;
    // Test mode moves the standard paths away from the user's real data, and the cached folders
    // are dropped so that they are worked out anew. Both must come before the removal below.
    QStandardPaths::setTestModeEnabled(true);
    ResetCachedFolders();
    QTemporaryDir Tmp;
    const QString Shared = Tmp.path() + "/KLT/Gemeinsame Dateien/Füllmuster/";
    QDir().mkpath(Shared);
    QFile F(Shared + "muster.txt");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.close();
    QDir(CommonAppDataPath() + "Gemeinsame Dateien").removeRecursively(); // a first run

    InitZentral(Tmp.path());
    // A fixed number that has to be changed here together with the one in the settings unit.
    EXPECT_EQ(LayoutSubVersion, 37);
    EXPECT_EQ(SharedFilesFolder, Tmp.path() + "/KLT/Gemeinsame Dateien/");
    EXPECT_EQ(PatternFolder, CommonFilesFolder + "Füllmuster/");
    EXPECT_EQ(TextureFolder, PatternFolder + "Texturen/");
    EXPECT_EQ(OptionsFileName, LocalDataFolder + "TGA.opt");
    EXPECT_TRUE(QFile::exists(PatternFolder + "muster.txt"));
    EXPECT_TRUE(QDir(CommonDocFilesFolder).exists());
    EXPECT_TRUE(QDir(UserDataDir).exists());
    for (int32_t Id : {202, 209, 301, 324})
        EXPECT_TRUE(HasScreenCursor(Id)) << Id;
    ASSERT_NE(SymbolFontList, nullptr);
    ASSERT_NE(UsedFontList, nullptr);
    EXPECT_EQ(ClipboardFormatMimeType(FieldClipboardFormat), "application/x-kalto-vxm-field");
    for (TGPBitmap* B : FontKindBitmaps)
        ASSERT_NE(B, nullptr);

    QFont Font(QStringLiteral("Liberation Sans"));
    RegisterUsedFont(Font);
    // Registering the same font twice must leave one entry.
    RegisterUsedFont(Font);
    EXPECT_EQ(UsedFontList->Count(), 1);

    DoneZentral();
    EXPECT_EQ(SymbolFontList, nullptr);
    // Removed while test mode is still on, since the path would otherwise be the real one. Then
    // the cache is dropped, so that no test path outlives the mode.
    QDir(CommonAppDataPath()).removeRecursively();
    ResetCachedFolders();
    QStandardPaths::setTestModeEnabled(false);
    UserDataDir = SavedUserDataDir;
}
