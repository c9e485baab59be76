/*
 * Checks which page a help request opens, what happens when no help is found, and how compiled
 * help paths and viewers are chosen. Temporary directories play the help folder, and a replaced
 * OpenUrl records addresses instead of starting a browser. The test without help also uses the
 * global viewer, whose message is read and closed from a timer while its modal dialog is open.
 */
#include "ui/controls/dialogs/QVN_ViewerStuff.h"

#include "ui/controls/ExtDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

namespace {

// A failing ASSERT_TRUE leaves this function alone: the test is marked as failed, but its caller
// goes on.
void Touch(const QString& Name)
{
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

TEST(HelpViewer, OpensThePageOfTheContextOrTheStartPageAtItsAnchor)
{
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("index.htm")));
    Touch(dir.filePath(QStringLiteral("17.htm")));
    TQVN_Viewer viewer(QStringLiteral("Tagora"), dir.path());
    EXPECT_FALSE(viewer.NoViewer());
    EXPECT_EQ(viewer.AppName(), QStringLiteral("Tagora"));
    QList<QUrl> opened;
    viewer.OpenUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    // Context 17 has its own page, 17.htm. Context 0 has none and opens index.htm at the anchor
    // ctx0; a keyword becomes the anchor itself. HELP_QUIT opens nothing, hence three addresses
    // for four requests.
    EXPECT_TRUE(viewer.ShowHelp(HELP_CONTEXT, 17));
    EXPECT_TRUE(viewer.ShowHelp(HELP_CONTEXT, 0));
    EXPECT_TRUE(viewer.ShowHelp(HELP_KEY, QStringLiteral("Etiketten drucken")));
    EXPECT_FALSE(viewer.ShowHelp(HELP_QUIT, 0));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("17.htm"))));
    EXPECT_EQ(opened[1].toLocalFile(), dir.filePath(QStringLiteral("index.htm")));
    EXPECT_EQ(opened[1].fragment(), QStringLiteral("ctx0"));
    EXPECT_EQ(opened[2].fragment(), QStringLiteral("Etiketten drucken"));

    // A desktop that cannot open the page is no success.
    viewer.OpenUrl = [](const QUrl&) { return false; };
    EXPECT_FALSE(viewer.ShowTopic(17));
}

TEST(HelpViewer, WithoutHelpEveryRequestFailsAndTheUserIsTold)
{
    QTemporaryDir dir;
    TQVN_Viewer viewer(QStringLiteral("Tagora"), dir.path());
    EXPECT_TRUE(viewer.NoViewer());
    EXPECT_TRUE(viewer.AppName().isEmpty());
    bool opened = false;
    // The handler would report success, so a false result comes from the viewer and not from the
    // desktop.
    viewer.OpenUrl = [&](const QUrl&) { return opened = true; };
    EXPECT_FALSE(viewer.ShowHelp(HELP_CONTEXT, 17));
    EXPECT_FALSE(viewer.ShowKeyword(QStringLiteral("x")));
    EXPECT_FALSE(opened);

    // With help installed, the call below would open a page instead of showing the message.
    if (!GlobalHelpViewer()->NoViewer())
        GTEST_SKIP() << "help is installed on this machine";
    QString caption;
    QString text;
    // Queued before the blocking call, this runs inside the dialog's own event loop; done() then
    // lets ShowProgramHelp return.
    QTimer::singleShot(0, [&] {
        if (auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget())) {
            caption = w->windowTitle();
            text = w->InfoText();
            w->done(mrOk);
        }
    });
    EXPECT_FALSE(ShowProgramHelp(17));
    EXPECT_EQ(caption, QStringLiteral("Hilfe anzeigen ..."));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(GlobalHelpViewer()->ViewerPath()))) << text.toStdString();
}

TEST(HelpViewer, CompiledHelpPathsAndViewerChoice)
{
    // Blanks around the file name are trimmed, and .htm is added just where the page lacks it.
    EXPECT_EQ(HtmlHelpTopicPath(QStringLiteral(" x.chm "), QStringLiteral("start")),
              QStringLiteral("x.chm::/start.htm"));
    EXPECT_EQ(HtmlHelpTopicPath(QStringLiteral("x.chm"), QStringLiteral("page.htm")),
              QStringLiteral("x.chm::/page.htm"));
    // The table of contents prefers QvnCtrl and falls back to the first entry; a keyword takes the
    // first entry even when QvnCtrl is offered.
    EXPECT_EQ(HelpSelectTableOfContents({QStringLiteral("WinHelp"), QStringLiteral("QvnCtrl")}), 1);
    EXPECT_EQ(HelpSelectTableOfContents({QStringLiteral("WinHelp")}), 0);
    EXPECT_EQ(HelpSelectKeyword({QStringLiteral("WinHelp"), QStringLiteral("QvnCtrl")}), 0);
}
