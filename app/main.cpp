#include "app/StartParameter.h"
#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/FontSetup.h"
#include "variables/LayoutDienste.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/dialogs/Texte.h"
#include "ui/controls/panels/ColorDlg.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterProgramFonts();
    RegisterFeldFlaeche();
    RegisterFeldGruppe();
    RegisterFeldGrafik();
    RegisterFeldText();
    RegisterFeldSammel();
    RegisterFeldNotizen();
    RegisterFeldTabelle();
    RegisterSeitenHilfen();
    RegisterLayoutDienste();
    LayoutPreviewHandler = ReadLayoutThumbnail;
    LoadColorSetFile(ColorSetFileName());
    InitHintTexts();
    InitHelpViewer();
    QMainWindow window;
    // Program name with its grave accent, then the version text.
    window.setWindowTitle(QString::fromUtf8("Kalto\u0060s Tagora Pro 5.09"));
    window.resize(1024, 768);
    window.show();
    TFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TTGALayout layout;
    TLayoutDatei datei(&layout, &felder);
    datei.LayoutOrdner = LayoutPath;
    if (const QString name = FileParameter(app.arguments()); !name.isEmpty())
        datei.LoadLayout(name);
    const int exitCode = app.exec();
    SaveColorSetFile(ColorSetFileName());
    return exitCode;
}
