/*
 * Wires the graphic-text commands into the main window's actions and field hooks. The draw command
 * looks at the font pool on each click and either arms drawing or offers the font management
 * dialog through AskNoGraphicFont. The field's dialog, the question about a font that was not
 * found and the font editor are handed over as functions without captures; RemoveGraphicTextHooks
 * clears the last two again.
 */
#include "app/mainwindow/GraphicTextCommands.h"

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "foundation/settings/Basics.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"
#include "ui/properties/dialogs/GraphicFontsVerwDlg.h"
#include "ui/properties/dialogs/GrafikTextDlg.h"
#include "ui/properties/frames/FraObjGrafikText.h"

#include <QApplication>

bool AskNoGraphicFont()
{
    TExtDialog dlg(QApplication::activeWindow());
    dlg.Title = QStringLiteral("Keine Grafikschriften gefunden!");
    dlg.DialogType = mtError;
    dlg.Info = {QStringLiteral("Das Grafik-Textfeld zeigt Texte auf Basis einer ausgewählten Grafikschrift."),
                QStringLiteral("Es wurden auf diesem Rechner aber keine Grafikschriften gefunden!"), QString(),
                QStringLiteral("Das Grafik-Textfeld kann nur verwendet werden, wenn zuvor mindestens"),
                QStringLiteral("eine Grafikschrift definiert wurde. Weitere Informationen dazu finden Sie"),
                QStringLiteral("in der Programm-Hilfe.")};
    dlg.AddButton(QStringLiteral("Schließen"), true, -1, -1);
    dlg.AddButton(QStringLiteral("Neue Grafikschrift ..."), true, -1, -1);
    dlg.SetBtnSystem({});
    // Custom buttons count from 1 in the order they were added, so 2 is "Neue Grafikschrift ...".
    return dlg.Execute() == 2;
}

void InstallGraphicTextCommands(TMainActions& Actions, std::function<void()> Arm)
{
    Actions.Handle(QStringLiteral("AcFelderGrafikText"), [Arm] {
        if (GraphicFontsPool().Count() > 0) {
            Arm();
            return;
        }
        // Drawing is not armed after the dialog, even if a font was made there; the user picks the
        // command again.
        if (AskNoGraphicFont())
            TDlgGraphicsFontVerw::Execute();
    });
    Actions.Handle(QStringLiteral("AcVerwGraphicFonts"), [] { TDlgGraphicsFontVerw::Execute(); });
    RegisterFieldDialog(ftGrafikText, [](TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex) {
        // A field of another class gives null here, and the result is false without a dialog.
        auto* feld = dynamic_cast<TFeldGrafikText*>(Feld);
        return feld && TDlgFeldGrafikText::Execute(feld, Preview, PageIndex);
    });
    MissingGraphicFontHook() = [](const QString& Name, const QString& Text) {
        return TDlgGraphicFont::Execute(Name, Text);
    };
    EditGraphicFontHook() = [](TGraphicFont* Font, bool) { return TDlgGraphicFonts::Execute(Font); };
}

void RemoveGraphicTextHooks()
{
    MissingGraphicFontHook() = nullptr;
    EditGraphicFontHook() = nullptr;
}

void FillGraphicTextPageMenu(QMenu* Menu) { TDlgFeldGrafikText::FillPageMenu(Menu); }
