/*
 * Checks the program-wide basics that depend on their surroundings: screen resolution, start-up
 * folders, check boxes, window placement and grid painting. Much of this state is global, so
 * PPIGuard and StartUpFixture save it when constructed and put it back after the test. The
 * start-up tests run InitBasics with a temporary program path while Qt's standard paths are in
 * test mode.
 */
#include "foundation/settings/Basics.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Restoring goes through SetScreenPPI and not the variable, because that call also updates
// DpiScaling. Being in a destructor, it runs on an early return as well.
struct PPIGuard {
    int32_t Saved = ScreenPPI;
    ~PPIGuard() { SetScreenPPI(Saved); }
};

struct StartUpFixture : ::testing::Test {
    QTemporaryDir Tmp;
    // The start-up sets program-wide state that other tests read.
    QString Saved[6] = {ProgramName, ProgramFolder, UserDataDir, LocalAppDataDir, DocumentsDir, TempDir};
    bool SavedDebug = DebugMode;
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
    void TearDown() override
    {
        // DoneBasics runs while the paths are still in test mode, and the folder cache is reset
        // only once that mode is off. The saved values come last so that no earlier step can
        // overwrite them.
        DoneBasics();
        QStandardPaths::setTestModeEnabled(false);
        ResetCachedFolders();
        ProgramName = Saved[0];
        ProgramFolder = Saved[1];
        UserDataDir = Saved[2];
        LocalAppDataDir = Saved[3];
        DocumentsDir = Saved[4];
        TempDir = Saved[5];
        DebugMode = SavedDebug;
    }
    QString LogFile() const { return LocalCompanyDataPath() + "@DebugProt-" + CurrentUserName() + ".txt"; }
};

} // namespace

TEST(BasicsScaling, ScalesByMonitorResolutionRoundingHalvesAway)
{
    PPIGuard Guard;
    struct Case {
        // To and From are both expected from N, not a round trip: at 144 the factor is 1.5, so 15
        // gives 22.5 and thus 23 one way, and 10 the other.
        int32_t PPI, N, To, From;
    };
    const Case Cases[] = {
        {144, 10, 15, 7},  // 6.67 back
        {144, 15, 23, 10}, // 22.5 rounds up
        {144, 3, 5, 2},    // 4.5 and 2.0
        {144, -3, -5, -2}, {120, 5, 6, 4}, {96, 15, 15, 15},
    };
    for (const Case& C : Cases) {
        SetScreenPPI(C.PPI);
        EXPECT_EQ(DpiScaling, C.PPI != 96);
        EXPECT_EQ(ScaleToDpi(C.N), C.To) << C.PPI << " " << C.N;
        EXPECT_EQ(ScaleFromDpi(C.N), C.From) << C.PPI << " " << C.N;
    }
    SetScreenPPI(144);
    EXPECT_EQ(ScaleFromDpi(15), 10);
    const TRect R = ScaledRect(2, 4, 10, 20);
    EXPECT_EQ(R.Left, 3);
    EXPECT_EQ(R.Top, 6);
    EXPECT_EQ(R.Right, 15);
    EXPECT_EQ(R.Bottom, 30);
}

TEST_F(StartUpFixture, DebugSwitchCreatesEmptyLogInTheUsersDataFolder)
{
    const QString Program = Tmp.path() + "/Tagora.bin";
    // A log left by an earlier run would spoil the check that a start without the switch creates
    // none.
    QFile::remove(LogFile());
    InitBasics(Program, {QStringLiteral("Etikett.tgl")});
    EXPECT_FALSE(DebugMode);
    EXPECT_FALSE(QFile::exists(LogFile()));
    EXPECT_EQ(ProgramName, "Tagora");
    EXPECT_EQ(ProgramFolder, Tmp.path() + "/");

    QFile Old(LogFile());
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    // The old content lets the later size of 0 prove that the log was emptied. The switch counts
    // even in capitals and with a further letter behind it.
    Old.write("alt");
    Old.close();
    InitBasics(Program, {QStringLiteral("-DEBUGX")});
    EXPECT_TRUE(DebugMode);
    ASSERT_TRUE(QFile::exists(LogFile()));
    EXPECT_EQ(QFileInfo(LogFile()).size(), 0); // emptied
    EXPECT_FALSE(QFile::exists(Tmp.path() + "/@DebugProt-" + CurrentUserName() + ".txt"));
}

TEST_F(StartUpFixture, FoldersEndWithSlashAndExist)
{
    InitBasics(Tmp.path() + "/Tagora", {});
    for (const QString& Dir : {UserDataDir, LocalAppDataDir, DocumentsDir, TempDir, CommonAppDataPath(),
                               CommonDocumentsPath(), LocalCompanyDataPath()}) {
        EXPECT_TRUE(Dir.endsWith(u'/')) << Dir.toStdString();
        EXPECT_TRUE(QFileInfo(Dir).isDir()) << Dir.toStdString();
    }
    EXPECT_TRUE(UserDataDir.endsWith("/KaltoSoft/Tagora/"));
    EXPECT_TRUE(LocalCompanyDataPath().endsWith("/KaltoSoft/"));
    SetUserDataPath(QStringLiteral("Sub"));
    EXPECT_TRUE(UserDataDir.endsWith("/KaltoSoft/Tagora/Sub/"));
    EXPECT_FALSE(QFileInfo(UserDataDir).exists()); // not created here
    EXPECT_EQ(SpecialFolder(999), QString());
    for (int32_t Id = 98; Id <= 107; ++Id)
        EXPECT_TRUE(HasScreenCursor(Id)) << Id;
}

TEST(BasicsBoxes, LastCheckedBoxCannotBeUnchecked)
{
    struct Case {
        bool Checked[3];
        bool Enabled[3];
    };
    const Case Cases[] = {
        {{true, false, false}, {false, true, true}},
        {{false, false, true}, {true, true, false}},
        {{true, true, false}, {true, true, true}},
        {{false, false, false}, {true, true, true}},
    };
    for (const Case& C : Cases) {
        QCheckBox A, B, D;
        QCheckBox* Boxes[] = {&A, &B, &D};
        for (int I = 0; I < 3; ++I) {
            Boxes[I]->setChecked(C.Checked[I]);
            // Starting from the opposite state shows that a box is written even when it ends
            // enabled. A box ends disabled only when it is the sole checked one; with two or none
            // checked, all are enabled.
            Boxes[I]->setEnabled(!C.Enabled[I]); // every box must be set
        }
        KeepOneBoxChecked({&A, &B, &D});
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(Boxes[I]->isEnabled(), C.Enabled[I]) << I;
    }
}

TEST(BasicsForms, CentresOnMainFormOrFallsBackToScreen)
{
    QScreen* Screen = QGuiApplication::primaryScreen();
    ASSERT_NE(Screen, nullptr);
    const QRect S = Screen->geometry();
    QWidget Dlg;
    Dlg.resize(200, 100);

    SetMainForm(nullptr);
    Dlg.move(5, 5);
    PositionForm(&Dlg, poParentCenter); // no owner, no main form: screen
    EXPECT_EQ(Dlg.pos(), QPoint(S.left() + (S.width() - 200) / 2, S.top() + (S.height() - 100) / 2));

    QWidget Main;
    Main.setGeometry(100, 50, 400, 300);
    SetMainForm(&Main);
    PositionForm(&Dlg, poParentCenter); // no owner: main form
    // Half the spare room, (400 - 200) / 2 and (300 - 100) / 2, is added to the form's origin.
    EXPECT_EQ(Dlg.geometry().topLeft(), QPoint(100 + 100, 50 + 100));
    Dlg.move(1, 1);
    PositionForm(&Dlg, poDefault);
    EXPECT_EQ(Dlg.pos(), QPoint(1, 1));
    if (S.width() >= 700) {
        CenterOnMainForm(&Dlg);
        EXPECT_EQ(Dlg.geometry().topLeft(), QPoint(200, 150));
    }
    // Main is a local widget, so the global reference has to be cleared before it is destroyed.
    SetMainForm(nullptr);
}

TEST(BasicsGrid, CellBackgroundFollowsSelectionAndLeavesTextPen)
{
    QWidget Grid;
    QImage Img(60, 20, QImage::Format_ARGB32);
    // The image holds three cells of 20 pixels side by side. The transparent start makes an
    // unpainted cell recognisable by its alpha of 0.
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    DrawGridCellBackground(P, &Grid, QRect(0, 0, 20, 20), TGridDrawState());
    // The pen is left in the colour that fits the background, so the cell's text can be drawn
    // straight afterwards.
    EXPECT_EQ(P.pen().color(), Grid.palette().color(QPalette::Text));
    DrawGridCellBackground(P, &Grid, QRect(20, 0, 20, 20), gdSelected | gdFocused);
    EXPECT_EQ(P.pen().color(), Grid.palette().color(QPalette::HighlightedText));
    DrawGridCellBackground(P, &Grid, QRect(40, 0, 20, 20), gdFixed | gdPressed);
    EXPECT_EQ(P.brush().style(), Qt::NoBrush);
    P.end();
    EXPECT_EQ(Img.pixelColor(10, 10), Grid.palette().color(QPalette::Base));
    EXPECT_EQ(Img.pixelColor(30, 10), Grid.palette().color(QPalette::Highlight));
    EXPECT_NE(Img.pixelColor(50, 10).alpha(), 0); // the header look covers the fixed cell
}
