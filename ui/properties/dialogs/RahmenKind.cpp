// The decorative frame's parts: its dialog, the dialog's page menu and its windows in the dialog check
// (the dialog and the small editors of its strips and symbols), and the segment frame tool beside it.
#include "fields/graphic/FeldRahmen.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FarbenMusterDlg.h"
#include "ui/properties/dialogs/FeldRahmenDlg.h"
#include "ui/properties/dialogs/RahmenMusterDlg.h"
#include "ui/properties/dialogs/RahmenZeichenDlg.h"
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"

namespace {

template <class TWindow>
TFieldKindDialog PlainWindow(const char* Name)
{
    TFieldKindDialog entry;
    entry.Name = QString::fromLatin1(Name);
    entry.Build = [](TFelder*, QWidget*) { return BuildDialog<TWindow>(); };
    return entry;
}

} // namespace

void RegisterRahmenKind()
{
    RegisterFeldRahmen();
    TFieldKind& kind = DescribeFieldKind(ftDynRahmen);
    kind.Dialog = FieldDialogOf<TFeldRahmen, TDlgFeldRahmen>();
    kind.FillPageMenu = [](QMenu* Menu, const TFeldBasis*) { TDlgFeldRahmen::FillRahmenPageMenu(Menu); };
    // The symbol page is the tallest of the border kinds.
    kind.CatalogueDialogs = {FieldDialogEntry<TDlgFeldRahmen, TFeldRahmen>(
                                 "DlgFeldRahmen", 500, 350, [](TFeldRahmen* Feld) { Feld->SetRahmenType(rtSymbol); }),
                             PlainWindow<TDlgRahmenMuster>("DlgRahmenMuster"),
                             PlainWindow<TDlgFarbenMuster>("DlgFarbenMuster")};
    TFieldKindDialog zeichen;
    zeichen.Name = QStringLiteral("DlgRahmenZeichen");
    zeichen.Build = [](TFelder*, QWidget*) {
        auto dlg = std::make_unique<TDlgRahmenZeichen>();
        const TRSFontChar vorlage;
        dlg->Begin(&vorlage);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    };
    kind.CatalogueDialogs.push_back(std::move(zeichen));
    RegisterSegmentRahmen(kind);
}
