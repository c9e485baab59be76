/*
 * Lets the user edit a field's formatted text, with its variables and functions, directly in the
 * form text object that the field hands over. SetInfos must bind a field first; until then the
 * handlers that need one return early. Tool bar clicks go to the attributes of the editor's
 * current range, and selection changes come back through UpdateButtons, which redraws the tool bar
 * from those attributes. The editor also reports the marked variable or function, and these two
 * pointers decide whether an insertion adds a part or changes the marked one. FUpdating is set
 * while code fills the controls, so that their signals are not taken for user input.
 */
#include "ui/properties/dialogs/TGA_Frame_ObjVarText.h"

#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/text/FeldVarText.h"
#include "text/formatted/MyFormCaret.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/SchriftenDlg.h"
#include "ui/properties/dialogs/SerDruckLeiste.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"
#include "ui/properties/frames/FormatLeiste.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/Seriendruck.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString VarAutoTextEinfuegen = QStringLiteral("AutoText-Feld einfügen ...");
const QString VarAutoTextAendern = QStringLiteral("AutoText-Feld ändern ...");
// Sizes from the size box, picked or typed, are cut to this: 72 becomes 48.
constexpr float GroessterSchriftgrad = 48;

// SDFieldClick acts on the result: 1 replaces the marked variable, 2 inserts in front of it, and
// anything else leaves the text as it is. The order of the buttons here and the cases there belong
// together.
int32_t FrageVarErsetzen(const QString& NeuerName, const QString& AlterName)
{
    TExtDialog dlg(QApplication::activeWindow());
    dlg.Title = QStringLiteral("Variable ersetzen?");
    dlg.DialogType = mtConfirmation;
    dlg.Info = {QStringLiteral("Soll die ausgewählte Variable \"%1\"").arg(NeuerName),
                QStringLiteral("die markierte Variable \"%1\" ersetzen").arg(AlterName),
                QStringLiteral("oder VOR dieser eingefügt werden?")};
    dlg.AddButton(QStringLiteral("Ersetzen"), true, -1, -1);
    dlg.AddButton(QStringLiteral("Einfügen"), true, -1, -1);
    dlg.AddButton(QStringLiteral("Abbrechen"), true, -1, -1);
    dlg.SetBtnSystem({});
    return dlg.Execute();
}

// A selection that is neither wholly on nor wholly off is shown as undecided, so the button does
// not claim a state that holds for only part of the text.
void ZeigeZustand(TFormatKnopf* Knopf, TBoolState State)
{
    if (State == bsIndefinite)
        Knopf->SetUndecided(true);
    else
        Knopf->ShowDown(State == bsTrue);
}

} // namespace

// The question can be exchanged for another function with the same results. If it is set empty,
// SDFieldClick behaves as if the user had cancelled.
std::function<int32_t(const QString&, const QString&)> TFraObjVarText::DlgVarErsetzen = FrageVarErsetzen;

TFraObjVarText::TFraObjVarText(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 18);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = new TKalPanel(this);
    ToolBar1->SetBevelOuter(bvNone);
    auto* leiste = new QHBoxLayout(ToolBar1);
    leiste->setContentsMargins(0, 0, 0, 0);
    leiste->setSpacing(1);
    TBFett = FormatKnopf(ToolBar1, leiste, "tagora-font-bold", QStringLiteral("Fett"), 1);
    TBKursiv = FormatKnopf(ToolBar1, leiste, "tagora-font-italic", QStringLiteral("Kursiv"), 2);
    TBUnterstr = FormatKnopf(ToolBar1, leiste, "tagora-font-underline", QStringLiteral("Unterstrichen"), 3);
    TBGrossBuchstb = FormatKnopf(ToolBar1, leiste, "tagora-font-uppercase", QStringLiteral("Großbuchstaben"), 4);
    TBKapitaelchen = FormatKnopf(ToolBar1, leiste, "tagora-font-smallcaps", QStringLiteral("Kapitälchen"), 5);
    TBFarbe = FormatKnopf(ToolBar1, leiste, "tagora-font-color", QStringLiteral("Schriftfarbe"));
    TBHgFarbe = FormatKnopf(ToolBar1, leiste, "tagora-font-highlight", QStringLiteral("Hervorheben"));
    TBSchrift = FormatKnopf(ToolBar1, leiste, "tagora-font-choose", QStringLiteral("Schrift/Zeichen"));
    CBSize = new TSchriftgradBox(ToolBar1, 4, true);
    leiste->addWidget(CBSize);
    TBBereichSchrift = FormatKnopf(ToolBar1, leiste, "tagora-font-reset",
                                   QStringLiteral("Auf Standardformatierung\nzurücksetzen"));
    leiste->addSpacing(6);
    TBLinks = FormatKnopf(ToolBar1, leiste, "tagora-justify-left", QStringLiteral("Linksbündig"), 6);
    TBZentriert = FormatKnopf(ToolBar1, leiste, "tagora-justify-center", QStringLiteral("Zentriert"), 6);
    TBRechts = FormatKnopf(ToolBar1, leiste, "tagora-justify-right", QStringLiteral("Rechtsbündig"), 6);
    TBBlock = FormatKnopf(ToolBar1, leiste, "tagora-justify-fill", QStringLiteral("Blocksatz"), 6);
    leiste->addSpacing(6);
    TBSonderzeichen = FormatKnopf(ToolBar1, leiste, "tagora-char-insert", QStringLiteral("Sonderzeichen einfügen ..."));
    TBSymbol = FormatKnopf(ToolBar1, leiste, "tagora-char-symbol", QStringLiteral("Symbol einfügen ..."));
    TBTrennstelle = FormatKnopf(ToolBar1, leiste, "tagora-char-hyphen", QString());
    TBTrennstelle->setAccessibleName(QStringLiteral("Trennstelle"));
    leiste->addStretch(1);
    haupt->addWidget(ToolBar1);

    TextEdit = new TMyFormTextEdit(this);
    TextEdit->setAccessibleName(QStringLiteral("Variabler Text"));
    TextEdit->SetNoSourceText(QStringLiteral("Es muss zunächst eine Seriendruck-Datenquelle ausgewählt werden "
                                             "und mind. 1 Datensatz vorhanden sein!"));
    haupt->addWidget(TextEdit, 1);
    CBSize->Editor = TextEdit;

    auto* unten = new QHBoxLayout;
    LbVertAusrichtung = new QLabel(QStringLiteral("Vert. Textausrichtung:"), this);
    unten->addWidget(LbVertAusrichtung);
    CBVertAusrichtung = new QComboBox(this);
    CBVertAusrichtung->setAccessibleName(QStringLiteral("Vert. Textausrichtung:"));
    LbVertAusrichtung->setBuddy(CBVertAusrichtung);
    if (CBVertAusrichtung->count() == 0) {
        // The alignment value travels as item data. SetInfos and AlignmentChanged go by that data
        // and not by the position, so the items may be reordered without changing what is stored.
        CBVertAusrichtung->addItem(QStringLiteral("Oben"), int(StringAlignmentNear));
        CBVertAusrichtung->addItem(QStringLiteral("Mitte"), int(StringAlignmentCenter));
        CBVertAusrichtung->addItem(QStringLiteral("Unten"), int(StringAlignmentFar));
    }
    unten->addWidget(CBVertAusrichtung);
    unten->addStretch(1);
    BtnAutoText = new TImgButton(this);
    BtnAutoText->SetCaption(VarAutoTextEinfuegen);
    BtnAutoText->SetVisible(true);
    unten->addWidget(BtnAutoText);
    haupt->addLayout(unten);

    auto* serien = new QHBoxLayout;
    PnSerDruck1 = new TKalPanel(this);
    PnSerDruck1->SetBevelOuter(bvNone);
    auto* einfuegen = new QHBoxLayout(PnSerDruck1);
    einfuegen->setContentsMargins(0, 0, 0, 0);
    BtnSerInsert = new TImgButton(PnSerDruck1);
    BtnSerInsert->SetCaption(QStringLiteral("Seriendruckfeld"));
    PMFields = new QMenu(BtnSerInsert);
    BtnSerInsert->SetDropDownMenu(PMFields);
    einfuegen->addWidget(BtnSerInsert);
    serien->addWidget(PnSerDruck1);
    TBSerDruck2 = new TSerDruckLeiste(this);
    TBSerDruck2->Editor = TextEdit;
    serien->addWidget(TBSerDruck2);
    serien->addStretch(1);
    haupt->addLayout(serien);

    // Each handler captures its button by value, because b names a different button in the next
    // round.
    for (TFormatKnopf* b : {TBFett, TBKursiv, TBUnterstr, TBGrossBuchstb, TBKapitaelchen})
        b->OnClick = [this, b](TObject*) { StyleClick(b); };
    for (TFormatKnopf* b : {TBLinks, TBZentriert, TBRechts, TBBlock}) {
        // A paragraph has some alignment at all times, so a click on the pressed button must not
        // release it and leave all four up.
        b->SetAllowAllUp(false);
        b->OnClick = [this, b](TObject*) { JustifyClick(b); };
    }
    TBFarbe->OnClick = [this](TObject*) { ColorClick(false); };
    TBHgFarbe->OnClick = [this](TObject*) { ColorClick(true); };
    TBSchrift->OnClick = [this](TObject*) { SchriftClick(); };
    // The defaults can change each state the tool bar shows, so the buttons are read back from the
    // range afterwards.
    TBBereichSchrift->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        TextEdit->RangeTextAttributes()->SetDefault();
        TextEdit->Update();
        UpdateButtons();
    };
    TBSonderzeichen->OnClick = [this](TObject*) { SonderzeichenClick(false); };
    TBSymbol->OnClick = [this](TObject*) { SonderzeichenClick(true); };
    TBTrennstelle->OnClick = [this](TObject*) {
        if (!FUpdating && FFeld)
            TextEdit->InsertText(QString(QChar(MftSoftHyphen)));
    };
    // A picked item is read as a whole number, with 8 standing in for one that does not parse, and
    // is cut at 48. Typed text takes the other path, which accepts fractions and refuses what is
    // no number.
    CBSize->OnApply = [this](const QString& Text, bool ItemChosen) {
        if (!ItemChosen) {
            ApplyTypedSize(Text);
            return;
        }
        bool ok = false;
        const int32_t size = Text.trimmed().toInt(&ok);
        ApplySize(std::min(ok ? float(size) : 8.0f, GroessterSchriftgrad));
    };
    // Connected after the items are in, because adding the first item to an empty box already
    // moves the current index from -1 to 0.
    QObject::connect(CBVertAusrichtung, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     [this](int) { AlignmentChanged(); });
    BtnAutoText->OnClick = [this](TObject*) { AutoTextClick(); };

    TextEdit->OnChange = [this](TObject*) { DoTextChanged(); };
    TextEdit->OnSelChange = [this](TObject*) { UpdateButtons(); };
    // The frame does not own the marked part; it belongs to the text being edited. SDFieldClick
    // reads nil as no variable marked.
    TextEdit->OnVarSelected = [this](TObject*, TMyFormTextVariable* Part) { FVarPart = Part; };
    // The caption follows the marked function, so the button announces what AutoTextClick will do:
    // change that function, or insert a new one when Part is nil.
    TextEdit->OnFuncSelected = [this](TObject*, TMyFormTextFunction* Part) {
        FFuncPart = Part;
        BtnAutoText->SetCaption(Part ? VarAutoTextAendern : VarAutoTextEinfuegen);
    };
    // Without a bound field IsFuncText keeps the value the editor passed in.
    TextEdit->OnFuncTextOK = [this](TObject* Sender, const QString& FuncText, bool& IsFuncText) {
        if (FFeld)
            FFeld->CheckFunctionText(Sender, FuncText, IsFuncText);
    };

    TBSerDruck2->Bound = [this] { return FFeld != nullptr && !FUpdating; };
    // FFeld is used here without a test, so this relies on the bar reporting a move only while
    // Bound returns true.
    TBSerDruck2->OnMoved = [this](bool) {
        FFeld->ResetTextChars();
        DoTextChanged();
        DoSDChanged();
    };
    TBSerDruck2->OnEditMode = [this](TObject*) {
        DoTextChanged();
        DoSDChanged();
    };
    TBSerDruck2->OnDatenBearbeitet = [this](TObject*) {
        DoTextChanged();
        DoSDChanged();
    };
}

TFraObjVarText::~TFraObjVarText() = default;

// ---------------------------------------------------------------- filling

void TFraObjVarText::SetInfos(TFeldVarText* Feld, TFraSchrift* FraSchrift)
{
    {
        // Filling the editor and the alignment box fires their change signals. With the flag set,
        // these neither write back into the field nor reach the host.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FFeld = Feld;
        FFraSchrift = FraSchrift;
        // Both pointers refer to parts of the previously bound text and must not survive the
        // change to another field.
        FVarPart = nullptr;
        FFuncPart = nullptr;
        BtnAutoText->SetCaption(VarAutoTextEinfuegen);
        // Feld must not be nil: it is used here without a test, unlike FFeld in the handlers.
        TextEdit->SetEditSize(Feld->Width(), Feld->Height());
        TextEdit->SetFormText(Feld->VarText());
        // findData gives -1 for an alignment that has no item; the maximum turns that into 0, the
        // first item, instead of an empty box.
        CBVertAusrichtung->setCurrentIndex(std::max(0, CBVertAusrichtung->findData(int(Feld->AlignmentV()))));
        UpdateSeriendruck();
    }
    UpdateButtons();
}

// To be called again when the data source changes, since the field menu and the enabled states are
// derived from it here and not kept in step otherwise.
void TFraObjVarText::UpdateSeriendruck()
{
    if (!FFeld)
        return;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateFieldMenu(PMFields, [this](int32_t idx) { SDFieldClick(idx); });
    // Without a record there is nothing a variable could show: no editing, no functions.
    const bool datensaetze = sd.RecordCount() > 0;
    BtnAutoText->SetEnabled(datensaetze);
    TextEdit->SetNoSource(!datensaetze);
    // Inserting needs data fields, while stepping needs records that pass the filter. With 5
    // records and a filter that lets none through, the text stays editable and fields can be
    // inserted, but the navigator is off.
    PnSerDruck1->SetEnabled(datensaetze && sd.FieldCount() > 0);
    TBSerDruck2->SetEnabled(datensaetze && sd.FilteredCount() > 0);
    TBSerDruck2->ShowState();
    TBSerDruck2->UpdateSDButtons();
}

// ---------------------------------------------------------------- reports

void TFraObjVarText::DoTextChanged()
{
    // Changes made while the controls are being filled are not reported.
    if (FUpdating || !FFeld)
        return;
    // Comes before the report, so that a host reading the field in its handler does not meet
    // characters derived from the text before the change.
    FFeld->ResetTextChars();
    if (OnTextChanged)
        OnTextChanged(this);
}

void TFraObjVarText::DoSDChanged()
{
    if (!FUpdating && OnSDChanged)
        OnSDChanged(this);
}

void TFraObjVarText::UpdateButtons()
{
    if (!FFeld)
        return;
    // The rollback restores the former value and not simply false. If the editor reports a
    // selection change while SetInfos is filling it, the flag is therefore still set when this
    // method returns.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TMyFormTextAttributes* a = TextEdit->RangeTextAttributes();
    ZeigeZustand(TBFett, a->Bold());
    ZeigeZustand(TBKursiv, a->Italic());
    ZeigeZustand(TBGrossBuchstb, a->Uppercase());
    ZeigeZustand(TBKapitaelchen, a->SmallCaps());
    // Underlining has more than two states: differing kinds show as undecided, and any single kind
    // other than none shows as pressed.
    if (a->Underline() == mftuDifferent)
        TBUnterstr->SetUndecided(true);
    else
        TBUnterstr->ShowDown(a->Underline() != mftuNone);
    const float size = a->FontSize();
    // A size that is not finite or is 0 stands for no common size and leaves the box empty.
    // Otherwise one decimal is shown with a comma: 10.5 gives "10,5" and 12 gives "12,0".
    CBSize->ShowText(std::isfinite(size) && size != 0 ? QString::number(double(size), 'f', 1).replace(u'.', u',')
                                                      : QString());
    const TBTJustification j = TextEdit->RangeParaAttributes()->Justification();
    // The order must match the numeric values of TBTJustification, because the loop compares the
    // index with the value: the button at index i is pressed when the value is i. btjustHard
    // matches no button and makes all four undecided.
    TFormatKnopf* const knoepfe[] = {TBLinks, TBZentriert, TBRechts, TBBlock};
    for (int32_t i = 0; i < 4; ++i) {
        TFormatKnopf* k = knoepfe[i];
        if (j == btjustHard)
            k->SetUndecided(true);
        else
            k->ShowDown(int32_t(j) == i);
    }
}

// ---------------------------------------------------------------- tool bar

void TFraObjVarText::StyleClick(TFormatKnopf* Knopf)
{
    // The click settles a mixed state. From here Down() alone decides, so a partly bold selection
    // becomes wholly bold or wholly not bold.
    Knopf->SetUndecided(false);
    if (FUpdating || !FFeld)
        return;
    TMyFormTextAttributes* a = TextEdit->RangeTextAttributes();
    const TBoolState state = Knopf->Down() ? bsTrue : bsFalse;
    if (Knopf == TBFett)
        a->ApplyBold(state);
    else if (Knopf == TBKursiv)
        a->ApplyItalic(state);
    else if (Knopf == TBUnterstr)
        a->ApplyUnderline(Knopf->Down() ? mftuSingle : mftuNone);
    else if (Knopf == TBGrossBuchstb)
        a->ApplyUppercase(state);
    else if (Knopf == TBKapitaelchen)
        a->ApplySmallCaps(state);
    TextEdit->Update();
}

void TFraObjVarText::JustifyClick(TFormatKnopf* Knopf)
{
    if (FUpdating || !FFeld)
        return;
    // UpdateButtons may have marked all four as undecided, so a click on one has to clear the
    // other three as well.
    for (TFormatKnopf* k : {TBLinks, TBZentriert, TBRechts, TBBlock})
        k->SetUndecided(false);
    const TBTJustification j = Knopf == TBZentriert ? btjustCenter
        : Knopf == TBRechts                         ? btjustRight
        : Knopf == TBBlock                          ? btjustFull
                                                    : btjustLeft;
    TextEdit->RangeParaAttributes()->ApplyJustification(j);
    TextEdit->Update();
}

void TFraObjVarText::ColorClick(bool Hintergrund)
{
    if (FUpdating || !FFeld)
        return;
    TMyFormTextAttributes* a = TextEdit->RangeTextAttributes();
    // The dialog starts from the range's present colour and changes this variable in place; if it
    // is cancelled, nothing is applied.
    ARGB farbe = Hintergrund ? a->BackColor() : a->FontColor();
    if (!TDlgColors::Execute(farbe))
        return;
    // Taken over in one step, as the selection's other attributes are.
    a->BeginUpdate();
    if (Hintergrund)
        a->ApplyBackColor(farbe);
    else
        a->ApplyFontColor(farbe);
    a->EndUpdate();
    TextEdit->Update();
}

void TFraObjVarText::SchriftClick()
{
    if (FUpdating || !FFeld)
        return;
    // The sample for the dialog is the selected text or, with nothing selected, the first line, so
    // the preview uses the user's own words where there are some.
    QString probe = TextEdit->SelText();
    if (probe.isEmpty())
        probe = TextEdit->FirstLineText();
    // The dialog works on the range's attributes object itself, so no values are copied back here;
    // only the views need refreshing.
    if (TDlgSchriften::Execute(QStringLiteral("Schrift auswählen:"), TextEdit->RangeTextAttributes(), probe)) {
        TextEdit->Update();
        UpdateButtons();
    }
    // The focus returns to the editor after a cancelled dialog too, so typing can go on at the
    // caret.
    TextEdit->setFocus(Qt::OtherFocusReason);
}

void TFraObjVarText::SonderzeichenClick(bool Symbole)
{
    if (FUpdating || !FFeld)
        return;
    if (TDlgSonderzeichen::Execute(TextEdit, Symbole) == 1) {
        UpdateButtons();
        DoTextChanged();
    }
    TextEdit->setFocus(Qt::OtherFocusReason);
}

void TFraObjVarText::ApplyTypedSize(const QString& Text)
{
    const QString number = NumEditLogic::TypedNumberText(Text, true);
    bool ok = false;
    // The decimal comma becomes a point because toFloat reads the C notation: "10,5" yields 10.5.
    // It also accepts words such as "inf" and "nan", hence the additional test for a finite value.
    const float size = QString(number).replace(u',', u'.').toFloat(&ok);
    if (!ok || !std::isfinite(size)) {
        // Nothing is applied for a text that is no size; the box shows the size the text has again.
        if (!Text.trimmed().isEmpty())
            RefuseNumberInput(CBSize, QStringLiteral("„%1“ ist kein Schriftgrad. Geben Sie eine Zahl wie 10 oder 10,5 ein.")
                                          .arg(Text.trimmed().left(30)));
        // A blank entry also ends here, without a message: the box just returns to the size of the
        // range.
        UpdateButtons();
        return;
    }
    if (size < 1) {
        UpdateButtons(); // no font of less than a point
        return;
    }
    // A typed 60 is applied as 48, and the box then shows "48,0" because ApplySize reads the size
    // back.
    ApplySize(std::min(size, GroessterSchriftgrad));
}

// Sets no limits of its own; the callers must have cut the size to the permitted range.
void TFraObjVarText::ApplySize(float Size)
{
    if (FUpdating || !FFeld)
        return;
    TextEdit->RangeTextAttributes()->ApplyFontSize(Size);
    TextEdit->Update();
    UpdateButtons();
}

void TFraObjVarText::AlignmentChanged()
{
    if (FUpdating || !FFeld)
        return;
    // Written into the field before the report, so the host already finds the new alignment there.
    FFeld->SetAlignmentV(StringAlignment(CBVertAusrichtung->currentData().toInt()));
    DoTextChanged();
}

// ---------------------------------------------------------------- variables and functions

void TFraObjVarText::AutoTextClick()
{
    if (!FFeld)
        return;
    // Runs on each way out from here on, cancelling included, and so also after the text has been
    // changed.
    const auto fokus = qScopeGuard([this] { TextEdit->setFocus(Qt::OtherFocusReason); });
    // Taken before the dialog opens, because OnFuncSelected may rewrite FFuncPart at any selection
    // change. The text offered and the part changed afterwards thus belong to the same function.
    TMyFormTextFunction* teil = FFuncPart;
    QString text = teil ? teil->FuncText() : QString();
    // A dialog set in ObjTextDialogs takes precedence over the plain input box. Both edit text in
    // place, and their result says whether to use it.
    const bool ok = ObjTextDialogs.AutoText
        ? ObjTextDialogs.AutoText(text)
        : InputTextDlg(QStringLiteral("AutoText-Feld"), QStringLiteral("Platzhalter:"), text, 300);
    if (!ok)
        return;
    // Done only after confirmation and before the text is touched; a document layout of another
    // class is passed over.
    if (auto* layout = dynamic_cast<TTGALayout*>(DocumentLayout()))
        layout->UpdateAktDelta();
    if (teil)
        TextEdit->ChangeFunction(teil, text);
    else
        TextEdit->InsertFunction(text);
}

// Puts a variable in front of the marked one by inserting it behind and swapping names. With "Ort"
// marked and "PLZ" chosen, the insertion gives Ort, PLZ and the swap gives PLZ, Ort. The marked
// part object stays first but now bears the new name.
void TFraObjVarText::InsertBefore(TMyFormTextVariable* Markiert, const QString& Name)
{
    // The old name is kept as a copy, since renaming the marked part overwrites it before the
    // second part receives it.
    const QString alt = Markiert->VarName();
    TextEdit->InsertVariable(Name);
    // The caret stands on the marked variable, so the new one lands behind it; the question promised
    // it in front: the two names change places.
    const TMyFormText* text = TextEdit->FormText();
    // The marked part is sought by its pointer and not by its name, as the same variable may occur
    // several times in the text.
    for (int32_t p = 0; p < text->ParaCount(); ++p) {
        const TMyFormTextParagraph* para = text->GetPara(p);
        const int32_t i = para->IndexOfPart(Markiert);
        if (i < 0)
            continue;
        auto* neu = i + 1 < para->PartsCount() ? dynamic_cast<TMyFormTextVariable*>(para->GetPart(i + 1)) : nullptr;
        // The swap happens only if the part directly behind is a variable with the new name.
        // Otherwise the insertion stays where the editor put it. Two equal names need no swap.
        if (neu && neu->VarName() == Name && alt != Name) {
            TextEdit->ChangeVarName(Markiert, Name);
            TextEdit->ChangeVarName(neu, alt);
        }
        // A part stands in one paragraph only, so the search ends with the first hit.
        return;
    }
}

void TFraObjVarText::SDFieldClick(int32_t FieldIdx)
{
    // The index comes from a menu built earlier, so it is checked against the present number of
    // fields before it is used.
    if (!FFeld || FieldIdx < 0 || FieldIdx >= SeriendruckInfo().FieldCount())
        return;
    const QString name = SeriendruckInfo().GetField(FieldIdx);
    // With a variable marked, the user decides between replacing it and inserting in front of it;
    // without one, the new variable goes in at the caret unasked.
    if (FVarPart) {
        switch (DlgVarErsetzen ? DlgVarErsetzen(name, FVarPart->VarName()) : 3) {
        case 1: TextEdit->ChangeVarName(FVarPart, name); break;
        case 2: InsertBefore(FVarPart, name); break;
        default: break;
        }
    } else {
        TextEdit->InsertVariable(name);
    }
    // Reached after a cancelled question as well, so the editor regains the focus in each of these
    // cases.
    TextEdit->setFocus(Qt::OtherFocusReason);
}
