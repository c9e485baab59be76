// Access to the program's help. Every help request (F1, help buttons, the help menu) goes to
// GlobalHelpViewer, which opens the installed help at the page of the help context (or the index at
// a keyword) through the desktop's handler for web pages. Without installed help every request
// returns false, and ShowProgramHelp tells the user where the help was looked for: a request never
// fails silently.
//
// Besides: the path rules of compiled help files ("x.chm::/page.htm") and the choice among several
// help viewers, kept for the help files the program refers to.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>

// The help-command protocol: a context number, a keyword, closing the viewer.
inline constexpr uint32_t HELP_CONTEXT = 1;
inline constexpr uint32_t HELP_QUIT = 2;
inline constexpr uint32_t HELP_KEY = 258;

class TQVN_Viewer : public TObject {
public:
    // Looks for the help under HelpFolder (default: "Hilfe/" beside the program, then the shared
    // data folders).
    explicit TQVN_Viewer(const QString& AppName, const QString& HelpFolder = QString());

    // The help's start page that was looked for; NoViewer when it does not exist.
    QString ViewerPath() const { return FViewerPath; }
    bool NoViewer() const { return FNoViewer; }
    QString AppName() const { return FAppName; }

    // Command 1 with a context number or 258 with a keyword; false without help, for another
    // command, or when the desktop could not open the page.
    bool ShowHelp(uint32_t Command, const QVariant& Data);
    bool ShowTopic(int32_t TopicNr);
    bool ShowKeyword(const QString& Keyword);
    void Shutdown() {}

    // The page of a context: "<n>.htm" in the help folder when it exists, else the start page at
    // the anchor "ctx<n>"; the start page at the keyword's anchor for a keyword.
    QUrl TopicUrl(int32_t TopicNr) const;
    QUrl KeywordUrl(const QString& Keyword) const;

    // Opens a page (replaceable; the default hands it to the desktop).
    std::function<bool(const QUrl& Url)> OpenUrl;

private:
    void LocateViewer(const QString& HelpFolder);
    QString FViewerPath;
    bool FNoViewer = true;
    QString FAppName;
};

// The program's help access (made on first use).
TQVN_Viewer* GlobalHelpViewer();
// Shows the help of a context; without installed help tells the user so ("Hilfe anzeigen ...")
// with the place the help was looked for. False when nothing was shown.
bool ShowProgramHelp(int32_t HelpContext);
// Makes the help buttons of the dialogs open the help through ShowProgramHelp.
void InitHelpViewer();

// ---------------------------------------------------------------- compiled help paths

// File "::/" topic, ".htm" added when the topic has no such extension: "x.chm::/start.htm".
QString HtmlHelpTopicPath(const QString& FileName, const QString& Topic);
// The help selector: a keyword goes to the first viewer; the table of contents to the last viewer
// named "QvnCtrl", else the first.
int32_t HelpSelectKeyword(const QStringList& Viewers);
int32_t HelpSelectTableOfContents(const QStringList& Viewers);
