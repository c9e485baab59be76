#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "platform/gdiplus/FontSetup.h"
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
    QMainWindow window;
    // Program name with its grave accent, then the version text.
    window.setWindowTitle(QString::fromUtf8("Kalto\u0060s Tagora Pro 5.09"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
