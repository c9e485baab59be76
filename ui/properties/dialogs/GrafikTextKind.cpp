// The graphic-text field's parts: "Neuer Grafiktext" refused with a hint while no picture font is
// installed, "Grafikschriften ...", the dialog and page menu, the questions the field and its frame
// ask of the window (a replacement for a missing font, the font editor) and the picture-font windows
// of the dialog check.
#include "fields/graphictext/FeldGrafikText.h"
#include "foundation/settings/Basics.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/GrafikTextDlg.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"
#include "ui/properties/dialogs/GraphicFontsVerwDlg.h"
#include "ui/properties/frames/FraObjGrafikText.h"

#include <QApplication>

namespace {

// The hint shown by "Neuer Grafiktext" while the pool is empty; true when the user asked for a new font.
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
    return dlg.Execute() == 2;
}

// A window on a font of its own, which it keeps.
template <class TDialog>
TFieldKindDialog FontDialogEntry(const char* Name)
{
    TFieldKindDialog entry;
    entry.Name = QString::fromLatin1(Name);
    entry.Build = [](TFelder*, QWidget*) {
        auto font = std::make_shared<TGraphicFont>();
        auto dlg = std::make_unique<TDialog>();
        dlg->ShowFont(font.get());
        TBuiltDialog built;
        built.Window = std::move(dlg);
        built.Context = std::move(font);
        return built;
    };
    return entry;
}

} // namespace

void RegisterGrafikTextKind()
{
    RegisterFeldGrafikText();
    TFieldKind& kind = DescribeFieldKind(ftGrafikText);
    kind.MayArm = [] {
        if (GraphicFontsPool().Count() > 0)
            return true;
        if (AskNoGraphicFont())
            TDlgGraphicsFontVerw::Execute();
        return false;
    };
    kind.Dialog = FieldDialogOf<TFeldGrafikText, TDlgFeldGrafikText>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldGrafikText::FillPageMenu(Menu); };
    kind.Commands = {{QStringLiteral("AcVerwGraphicFonts"), [] { TDlgGraphicsFontVerw::Execute(); }}};
    kind.Install = [] {
        MissingGraphicFontHook() = [](const QString& Name, const QString& Text) {
            return TDlgGraphicFont::Execute(Name, Text);
        };
        EditGraphicFontHook() = [](TGraphicFont* Font, bool) { return TDlgGraphicFonts::Execute(Font); };
    };
    kind.Uninstall = [] {
        MissingGraphicFontHook() = nullptr;
        EditGraphicFontHook() = nullptr;
    };

    TFieldKindDialog verw;
    verw.Name = QStringLiteral("DlgGraphicsFontVerw");
    verw.Build = [](TFelder*, QWidget*) {
        TBuiltDialog built = BuildDialog<TDlgGraphicsFontVerw>();
        static_cast<TDlgGraphicsFontVerw*>(built.Window.get())->FillList(); // as the command opens it
        return built;
    };
    TFieldKindDialog ersatz;
    ersatz.Name = QStringLiteral("DlgGraphicFont");
    ersatz.Build = [](TFelder*, QWidget*) {
        TBuiltDialog built;
        built.Window = std::make_unique<TDlgGraphicFont>(nullptr, QStringLiteral("Kreide"),
                                                         QStringLiteral("Willkommen zum Sommerfest"));
        return built;
    };
    kind.CatalogueDialogs = {
        FieldDialogEntry<TDlgFeldGrafikText, TFeldGrafikText>(
            "DlgFeldGrafikText", 600, 300, [](TFeldGrafikText* Feld) { Feld->SetText(QStringLiteral("Grafiktext")); },
            DefaultMaxDialogSize),
        FontDialogEntry<TDlgGraphicFonts>("DlgGraphicFonts"),
        FontDialogEntry<TDlgGraphicsFontChars>("DlgGraphicsFontChars"),
        verw,
        ersatz,
    };
}
