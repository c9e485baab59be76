#include "app/AppException.h"
#include "app/ProgramParts.h"
#include "app/ProgramStart.h"
#include "app/QtTranslations.h"
#include "app/StartParameter.h"
#include "app/Willkommen.h"
#include "app/ZentralDM.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/ShellServices.h"
#include "app/online/GalleryHooks.h"
#include "app/online/ServerWait.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ImageInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "pictures/gallery/BilderGalerie.h"
#include "pictures/gallery/BilderGalerieDlg.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/printing/PrintService.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/editor/EditorMenus.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/StdImages.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/dialogs/Texte.h"
#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/controls/panels/ColorDlg.h"
#include "variables/Seriendruck.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QDir>

#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit of the user's session makes a write fail with a message of ours instead of ending
    // the program with the document unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    TTagoraApplication app(argc, argv);
    // The picture format of layout files: its plugin lies beside the program in the build tree, and under
    // the prefix the program was installed to where Qt's own plugins lie under theirs.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../" TAGORA_QT_PLUGINS));
    QApplication::setApplicationName(QStringLiteral("Kalto's Tagora Pro"));
    UseGermanLocale();
    InstallQtTranslations();
    InstallDialogButtonPictures();
    // Every dialog opens inside the screen's work area and uses the room there is before it scrolls.
    InstallWindowPlacement();
    // The print service is asked on workers, the window answering all the while: the printers at start, and
    // each question of a print job behind a wait the person can end.
    ReadSharedPrintersInBackground();
    PrintServiceWait = [](const QString& Msg, const std::function<void()>& Task) {
        return RunServerTask(QApplication::activeWindow(), Msg, [&Task](TServerWaitProgress&) { Task(); });
    };
    TFrmWillkommen splash;
    splash.show();
    splash.repaint();
    QApplication::processEvents();
    // Everything a layout file may hold must be known before the first file is read.
    RegisterProgramFonts();
    RegisterProgramParts();
    // Qt has taken its own options out of argv.
    const QStringList arguments = WithAbsoluteFileParameter(DecodedArguments(argc, argv), QDir::currentPath());
    InitProgramGlobals(QCoreApplication::applicationFilePath(), arguments.mid(1));
    LayoutPreviewHandler = ReadLayoutThumbnail;
    StartShellServices();
    LoadColorSetFile(ColorSetFileName());
    InitHintTexts();
    InitHelpViewer();
    CreateGlobalUndoRedo();
    InitShapeEngine();
    InitPolygonEditor();
    // A picture taken from a mail-merge field loads the file its field names in the current record.
    MergePictureHook = [](const QString& Feld, const QString& Verz) { return SeriendruckInfo().GetBitmap(Feld, Verz); };
    // The picture dialog reaches the open dialogs and, through the gallery, the maker's server.
    InstallPictureHooks();
    int exitCode = 0;
    // Ended before its window ever showed, the program did not start: said by its exit code too, unless
    // the user ended it (the update's setup was started).
    bool endAsked = false;
    TerminateProgram = [&endAsked] {
        endAsked = true;
        QCoreApplication::exit(0);
    };
    {
        TFrmMain window;
        // Dialogs open over it, on its monitor, and take it as their owner.
        SetMainForm(&window);
        TDMZentral dataModule(&window);
        window.OnHideSplash = [&splash] { splash.HideAnimated(); };
        // The window shows itself in the second start-up step, after the command line was read; a message
        // closed before it shows does not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        window.StartIdleSteps(arguments);
        exitCode = app.exec();
        if (exitCode == 0 && !window.WasVisible() && !endAsked)
            exitCode = 1;
    }
    DonePictureDialog();
    DoneBilderGalerie();
    FreeGalleryIndex();
    DonePolygonEditor();
    DoneShapeEngine();
    DoneShellServices();
    FreeGlobalUndoRedo();
    // The settings are written once; what could not be written is said before the program ends.
    const QStringList nichtGespeichert = SaveProgramSettings();
    if (!nichtGespeichert.isEmpty())
        ShowNotSaved(nullptr, nichtGespeichert);
    DoneProgramGlobals();
    return exitCode;
}
