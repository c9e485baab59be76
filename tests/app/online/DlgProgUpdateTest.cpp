#include "OnlineTestSupport.h"

#include "app/online/DlgProgUpdate.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses the first button of the next message box once it opens; Seen gets its text.
void Confirm(QString* Seen, int Tries = 200)
{
    QTimer::singleShot(20, [Seen, Tries] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w) {
            if (Tries > 0)
                Confirm(Seen, Tries - 1);
            return;
        }
        *Seen = w->InfoText();
        w->Buttons().first()->click();
    });
}

TTestResponse UpdateFolder(const QByteArray& Target)
{
    const QByteArray folder = ServerKeys::UpdatePath().toLatin1() + "TGX/";
    if (Target == folder + "TGX-Updates_10.02.txt")
        return TTestResponse::Ok("<p>Neu in 10.02</p>");
    if (Target == folder + "KalTagoraPro_10.02_Setup_x64.exe")
        return TTestResponse::Ok(QByteArray(2048, 'S'));
    if (Target == folder + "KalTagoraPro_10.03_Setup_x64.exe")
        return TTestResponse::Misbehave(TTestResponse::Truncated, QByteArray(4096, 'S'));
    return TTestResponse::NotFound();
}

} // namespace

TEST(DlgProgUpdate, VersionTextIsSplitAtThePointNotByPosition)
{
    TDlgProgUpdate dlg;
    EXPECT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    EXPECT_EQ(dlg.FNewMajor, 10);
    EXPECT_EQ(dlg.FNewMinor, 2);
    EXPECT_EQ(dlg.FLbText->text(), QStringLiteral("Es ist eine neue Version (10.02) dieses Programms verfügbar!"));
    for (const char* refused : {"5.", "x.10", "5.1x", "", "5"})
        EXPECT_FALSE(dlg.Prepare(QString::fromLatin1(refused))) << refused;
}

TEST(DlgProgUpdate, DownloadSaysTheSetupCannotRunHereAndNamesItsFolder)
{
    TServerScope scope(UpdateFolder);
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.02")));
    dlg.LoadNotesPage();
    EXPECT_TRUE(dlg.WebBrowser->toHtml().contains(QStringLiteral("Neu in 10.02")));
    QString seen;
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_EQ(dlg.result(), 7); // the program goes on
    const QString folder = QDir::toNativeSeparators(scope.Path(QStringLiteral("Downloads")));
    EXPECT_TRUE(seen.contains(QStringLiteral("KalTagoraPro_10.02_Setup_x64.exe"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(folder)) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("nicht automatisch gestartet")));
    EXPECT_EQ(QFileInfo(scope.Path(QStringLiteral("Downloads/KalTagoraPro_10.02_Setup_x64.exe"))).size(), 2048);

    dlg.CBAutoSetup->setChecked(false);
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_TRUE(seen.contains(QStringLiteral("wurde ohne Fehler beendet.")));
}

TEST(DlgProgUpdate, BrokenDownloadShowsTheGermanReasonAndLeavesNoFile)
{
    TServerScope scope(UpdateFolder);
    TDlgProgUpdate dlg;
    ASSERT_TRUE(dlg.Prepare(QStringLiteral("10.03")));
    dlg.setResult(0);
    QString seen;
    Confirm(&seen);
    dlg.BtnUpdateClick();
    EXPECT_EQ(dlg.result(), 0); // stays open
    EXPECT_TRUE(seen.contains(QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:")));
    EXPECT_TRUE(seen.contains(QStringLiteral("vorzeitig beendet"))) << seen.toStdString();
    EXPECT_EQ(QDir(scope.Path(QStringLiteral("Downloads"))).entryList(QDir::Files), QStringList());
}

TEST(DlgProgUpdate, SettingsShowTheLastSearchAndStoreTheChoice)
{
    const TDateTime today = Date();
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(0), QStringLiteral("Noch nie"));
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(today + 0.5), QStringLiteral("Heute"));
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(today - 1), QStringLiteral("Gestern"));
    EXPECT_EQ(TDlgProgUpdateEinst::LastSearchText(EncodeDate(2020, 3, 4)), QStringLiteral("04.03.2020"));

    TServerScope scope([](const QByteArray&) { return TTestResponse::NotFound(); });
    scope.options.FUpdIntervall = uiUnbekannt;
    TDlgProgUpdateEinst dlg;
    dlg.Load();
    EXPECT_EQ(dlg.RGIntervall->ItemIndex(), -1);
    dlg.RGIntervall->Items[2]->click();
    dlg.Store();
    EXPECT_EQ(scope.options.FUpdIntervall, uiWoechtlich);
    TDlgProgUpdateStart start;
    EXPECT_EQ(start.RGIntervall->ItemIndex(), 1);
    start.Store();
    EXPECT_EQ(scope.options.FUpdIntervall, uiTaeglich);
}
