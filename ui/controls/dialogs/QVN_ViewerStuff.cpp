/*
 * Finds the help's start page once, when the viewer is built, and turns a context number or
 * keyword into a local file address for OpenUrl. A request returns false when the start page was
 * not found or the opener fails. ShowProgramHelp adds a message for the user to this, and
 * InitHelpViewer registers it as the handler for help contexts. The functions at the end work on
 * strings alone: they build topic paths and choose among viewer names.
 */
#include "ui/controls/dialogs/QVN_ViewerStuff.h"

#include "foundation/settings/Basics.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QCoreApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariant>

#include <memory>

namespace {
const QString StartPage = QStringLiteral("index.htm");
} // namespace

TQVN_Viewer::TQVN_Viewer(const QString& AppName, const QString& HelpFolder)
{
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    LocateViewer(HelpFolder);
    if (!FNoViewer)
        FAppName = AppName;
}

void TQVN_Viewer::LocateViewer(const QString& HelpFolder)
{
    QStringList folders;
    // A given folder is the only place searched; the default places are not tried after it.
    if (!HelpFolder.isEmpty())
        folders << HelpFolder;
    else {
        const QString programFolder = !ProgramFolder.isEmpty() ? ProgramFolder : QCoreApplication::applicationDirPath();
        folders << QDir(programFolder).filePath(QStringLiteral("Hilfe"));
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            folders << QDir(data).filePath(QStringLiteral("tagora/Hilfe"));
    }
    // The first candidate stands until a page is found, so that a failed search still leaves a
    // path for the message of ShowProgramHelp.
    FViewerPath = QDir(folders.first()).filePath(StartPage);
    for (const QString& folder : folders) {
        const QString page = QDir(folder).filePath(StartPage);
        if (QFileInfo::exists(page)) {
            FViewerPath = page;
            break;
        }
    }
    FNoViewer = !QFileInfo::exists(FViewerPath);
}

QUrl TQVN_Viewer::TopicUrl(int32_t TopicNr) const
{
    // Topic 12 opens 12.htm beside the start page if that file exists, else index.htm at the
    // anchor ctx12.
    const QString page = QFileInfo(FViewerPath).dir().filePath(QString::number(TopicNr) + QStringLiteral(".htm"));
    if (QFileInfo::exists(page))
        return QUrl::fromLocalFile(page);
    QUrl url = QUrl::fromLocalFile(FViewerPath);
    url.setFragment(QStringLiteral("ctx") + QString::number(TopicNr));
    return url;
}

QUrl TQVN_Viewer::KeywordUrl(const QString& Keyword) const
{
    QUrl url = QUrl::fromLocalFile(FViewerPath);
    url.setFragment(Keyword);
    return url;
}

bool TQVN_Viewer::ShowHelp(uint32_t Command, const QVariant& Data)
{
    if (FNoViewer)
        return false;
    switch (Command) {
    case HELP_CONTEXT: return ShowTopic(Data.toInt());
    case HELP_KEY: return ShowKeyword(Data.toString());
    default: return false;
    }
}

// The tests in this order keep an empty OpenUrl from being called, which would throw
// std::bad_function_call.
bool TQVN_Viewer::ShowTopic(int32_t TopicNr) { return !FNoViewer && OpenUrl && OpenUrl(TopicUrl(TopicNr)); }

bool TQVN_Viewer::ShowKeyword(const QString& Keyword) { return !FNoViewer && OpenUrl && OpenUrl(KeywordUrl(Keyword)); }

TQVN_Viewer* GlobalHelpViewer()
{
    // The search runs on the first call only: help installed later is found after a restart of the
    // program, and the application name has to be set before.
    static const std::unique_ptr<TQVN_Viewer> viewer =
        std::make_unique<TQVN_Viewer>(QCoreApplication::applicationName());
    return viewer.get();
}

bool ShowProgramHelp(int32_t HelpContext)
{
    TQVN_Viewer* viewer = GlobalHelpViewer();
    if (viewer->ShowTopic(HelpContext))
        return true;
    TExtDialog dialog;
    dialog.Title = QStringLiteral("Hilfe anzeigen ...");
    dialog.DialogType = mtInformation;
    dialog.Info = {viewer->NoViewer() ? QStringLiteral("Die Hilfe ist nicht installiert. Erwartet wurde sie unter:")
                                      : QStringLiteral("Die Hilfe konnte nicht geöffnet werden:"),
                   QStringLiteral("%s")};
    dialog.ExecuteParams({QDir::toNativeSeparators(viewer->ViewerPath())});
    return false;
}

void InitHelpViewer()
{
    SetHelpContextHandler([](int32_t context) { ShowProgramHelp(context); });
}

QString HtmlHelpTopicPath(const QString& FileName, const QString& Topic)
{
    QString path = FileName.trimmed() + QStringLiteral("::/") + Topic.trimmed();
    // The suffix is that of the name after the last slash, so the extension of the help file
    // itself does not count; a topic start.HTM stays as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("htm"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".htm");
    return path;
}

int32_t HelpSelectKeyword(const QStringList&) { return 0; }

int32_t HelpSelectTableOfContents(const QStringList& Viewers)
{
    // Counts down so that the last match wins: QvnCtrl, Other, QvnCtrl gives 2. No match gives 0,
    // and so does an empty list.
    for (int32_t i = int32_t(Viewers.size()) - 1; i >= 0; --i)
        if (Viewers[i] == QLatin1String("QvnCtrl"))
            return i;
    return 0;
}
