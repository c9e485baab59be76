#include "app/StartParameter.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/mainwindow/FrmMain.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/FontSetup.h"
#include "variables/LayoutDienste.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/dialogs/Texte.h"
#include "ui/controls/panels/ColorDlg.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Everything a layout file may hold must be known before the first file is read.
    RegisterProgramFonts();
    RegisterFeldFlaeche();
    RegisterFeldGruppe();
    RegisterFeldGrafik();
    RegisterFeldText();
    RegisterFeldSammel();
    RegisterFeldNotizen();
    RegisterFeldVarText();
    RegisterFeldTabelle();
    RegisterSeitenHilfen();
    RegisterLayoutDienste();
    InitEtikettenModul(ProgrammEtikettenOrdner());
    LayoutPreviewHandler = ReadLayoutThumbnail;
    // One millimetre per arrow key unless the options say otherwise.
    MoveSizeStep = 10;
    if (GlobalOptionen && !OptionsFileName.isEmpty())
        GlobalOptionen->ReadOptions(OptionsFileName);
    LoadColorSetFile(ColorSetFileName());
    InitHintTexts();
    InitHelpViewer();
    CreateGlobalUndoRedo();
    int exitCode = 0;
    {
        TFrmMain window;
        window.OpenStartFile(FileParameter(app.arguments()));
        window.show();
        exitCode = app.exec();
    }
    FreeGlobalUndoRedo();
    DoneEtikettenModul();
    SaveColorSetFile(ColorSetFileName());
    return exitCode;
}
