#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "platform/gdiplus/FontSetup.h"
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
    RegisterFeldTabelle();
    RegisterSeitenHilfen();
    LoadColorSetFile(ColorSetFileName());
    InitHintTexts();
    InitHelpViewer();
    QMainWindow window;
    // Program name with its grave accent, then the version text.
    window.setWindowTitle(QString::fromUtf8("Kalto\u0060s Tagora Pro 5.09"));
    window.resize(1024, 768);
    window.show();
    const int exitCode = app.exec();
    SaveColorSetFile(ColorSetFileName());
    return exitCode;
}
