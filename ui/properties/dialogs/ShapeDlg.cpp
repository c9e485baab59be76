/*
 * Edits a shape field through one kept dialog with a page for each group of properties. The
 * constructor builds the frames and wires their callbacks once; ShowFeld then loads the current
 * field into them. The handlers work on FOrgFeld, the field held by the base class, and report
 * edits through Changed or ChangedInput. The remaining overrides supply what the base class needs
 * for this kind of field: its state, a second shape object, text flushing and placement.
 */
#include "ui/properties/dialogs/ShapeDlg.h"

#include "fields/graphic/FeldShape.h"
#include "fields/text/ui/FraTextInfos.h"
#include "foundation/settings/Basics.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraRahmen.h"
#include "ui/properties/frames/FraSchatten.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraShape.h"
#include "ui/properties/frames/FraText.h"
#include "platform/vcl/Timer.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {

// One state object for the whole run, created on the first call; State() hands out a reference to
// it, so changes persist between openings.
TFeldDialogState& ShapeDlgState()
{
    static TFeldDialogState state;
    return state;
}

// Used both when the text frame is built and at each ShowFeld, so the two places cannot drift
// apart.
const QString& ShapeTextPrompt()
{
    static const QString prompt = QStringLiteral("Geben Sie hier den Text ein,\nder innerhalb des Shapes erscheinen soll.");
    return prompt;
}


} // namespace

// Runs once per dialog, not once per field. The handlers therefore capture only this and read the
// field when they fire; capturing a field pointer here would tie them to the first shape edited.
TDlgFeldShape::TDlgFeldShape(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Shapes:"));
    setProperty("HelpContext", 88);
    TSOuterForm = AddPage(QStringLiteral("Äußere Form"), 16, 42);
    TSTextSchrift = AddPage(QStringLiteral("Text + Schrift"), 270, 44);
    TSTextFormat = AddPage(QStringLiteral("Textformatierung"), 273, 62);
    TSSchriftEffekte = AddPage(QStringLiteral("Schrifteffekte"), 271, 0);
    TSRahmenFuellung = AddPage(QStringLiteral("Rahmen + Füllung"), 269, 0);
    TSSchatten = AddPage(QStringLiteral("Formschatten"), 274, 255);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Shapes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 113);

    FraObjShape = PageFrame<TFraObjShape>(TSOuterForm, true);
    FraObjShape->OnShapeChanged = [this](TObject*) { Changed(); };

    {
        // This page carries two frames, so a plain container holds them. The stretch of 1 gives
        // spare height to the text frame, while the font frame gets none.
        auto* innen = new QWidget;
        auto* l = new QVBoxLayout(innen);
        l->setContentsMargins(0, 0, 0, 0);
        FraText = new TFraText(innen);
        l->addWidget(FraText, 1);
        FraSchrift = new TFraSchrift(innen);
        l->addWidget(FraSchrift);
        ScrollingPage(TSTextSchrift, innen);
    }
    FraText->MmText->SetPrompt(ShapeTextPrompt());
    FraText->OnChange = [this](TObject*) { Changed(); };

    FraTextInfos = PageFrame<TFraTextInfos>(TSTextFormat, true);

    FraSchriftEffekte = PageFrame<TFraSchriftEffekte>(TSSchriftEffekte, true);
    // Needs all three frames, so it has to follow the creation of the last one.
    WireTextFrames(FraSchrift, FraTextInfos, FraSchriftEffekte);

    FraRahmenFuellung = new TFraRahmenFuellung;
    ScrollingPage(TSRahmenFuellung, FraRahmenFuellung);
    // A border change also invalidates the shape's paths and its laid-out text, so both are reset
    // before Changed announces the edit. The fill and rotation handlers below only announce it.
    FraRahmenFuellung->OnChangeRahmen = [this](TObject*) {
        FOrgFeld->ResetPaths();
        FOrgFeld->ResetTextChars();
        Changed();
    };
    FraRahmenFuellung->OnChangeFuellung = [this](TObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](TObject*) { Changed(); };

    FraSchatten = PageFrame<TFraSchatten>(TSSchatten, false);
    FraSchatten->OnChange = [this](TObject*) { Changed(); };

    FraLageGroesse = PageFrame<TFraLageGroesse>(TSLageGroesse, true);
    WirePosition(FraLageGroesse, true);
    // The inherited font is recalculated after a change of range and passed to the font frame,
    // which would otherwise keep showing the font from the last ShowFeld.
    FraLageGroesse->OnBereichChanged = [this](TObject*) {
        FraSchrift->UpdateParentFont(OrgFeld()->CalcParentFontInfo());
        Changed();
    };

    FraEinrastpunkt = PageFrame<TFraEinrastpunkt>(TSEinrastpunkt, false);
    // Reports through ChangedInput, unlike the other handlers wired here, which call Changed.
    FraEinrastpunkt->OnChanged = [this](TObject*) { ChangedInput(); };

    TwoLineTabs({{TSLageGroesse, "Lage + Größe\ndes Shapes"},
                 {TSRahmenFuellung, "Rahmen +\nFüllung"},
                 {TSTextSchrift, "Text +\nSchrift"}});
    resize(740, 560);
}

TDlgFeldShape::~TDlgFeldShape() = default;

TDlgFeldShape* TDlgFeldShape::Instance()
{
    // QPointer turns null when the dialog is deleted, for instance together with its parent, the
    // main form, so no dangling pointer stays behind in the static.
    static QPointer<TDlgFeldShape> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldShape(MainForm()); });
}

bool TDlgFeldShape::Execute(TFeldShape* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldShape::FillPageMenu(QMenu* MenuItem) { Instance()->FillOwnPageMenu(MenuItem); }

TFeldDialogState& TDlgFeldShape::State() { return ShapeDlgState(); }

// Creates an object of the same concrete type as the edited field and passes its ownership to the
// caller.
std::unique_ptr<TFeldBasis> TDlgFeldShape::CreateOldFeld()
{
    return std::make_unique<TFeldShape>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is unchecked. It holds because Execute accepts nothing but a TFeldShape; a new way of
// setting FOrgFeld has to keep to that type.
TFeldShape* TDlgFeldShape::OrgFeld() const { return static_cast<TFeldShape*>(FOrgFeld); }

// Loads every frame from the current field, since the kept dialog still shows the values of the
// previous one. A frame added to the constructor needs its call here too.
void TDlgFeldShape::ShowFeld()
{
    TFeldShape* feld = OrgFeld();
    FraObjShape->SetInfos(feld);
    FraText->SetInfos(feld, FraSchrift, FraTextInfos, ShapeTextPrompt());
    // The font frame receives the field's own font and the inherited one along with the flag that
    // chooses between them.
    FraSchrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), feld->Text(),
                         QStringLiteral("Objektschrift auswählen:"));
    FraSchriftEffekte->SetInfos(feld->SchriftInfo());
    // The four text directions are combined into one bit mask, one bit for each.
    FraTextInfos->SetInfos(feld->TextInfo(), TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) |
                                                 TextRichtungBit(trFormFuellung) | TextRichtungBit(trDeformiert));
    // The call above passes only the text settings, so the text itself is handed over separately.
    FraTextInfos->TextChanged(feld->Text());
    FraRahmenFuellung->SetFeld(feld);
    FraSchatten->SetInfos(feld->Schatten());
    FraEinrastpunkt->SetFeld(feld);
    FraLageGroesse->SetFeld(feld, QString(), false);
}

// Drops the laid-out characters, so that none made from the discarded edits outlive the restored
// values.
void TDlgFeldShape::FeldRestored() { FOrgFeld->ResetTextChars(); }

// Only the text frame is flushed here.
void TDlgFeldShape::FlushInput() { FlushText(FraText); }

void TDlgFeldShape::PlaceFirst() { PositionForm(this, poAppCenter); }
