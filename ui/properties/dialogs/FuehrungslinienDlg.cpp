/*
 * Runs a dialog that edits a page's guide lines in place and can put them back. Start binds the
 * lines, clones them and fills the controls; Finish then either hands the clone to the undo list
 * or assigns it back, so the two belong in a pair around the display. Control handlers write
 * straight into the bound objects and call Repaint, while FUpdating and FLineUpdating keep values
 * set by the code from being taken for input. Editing one line is an inner transaction with its
 * own copy and its own pair of buttons, and its result counts as a change only once accepted.
 */
#include "ui/properties/dialogs/FuehrungslinienDlg.h"

#include "foundation/settings/Zentral.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The step follows the precision: inputs with two decimals, such as the pivot, move by 0.1, those
// with one decimal, such as the angle, by 1.
TFloatInput* LinienEingabe(QWidget* Parent, double Min, double Max, int32_t Precision)
{
    auto* input = new TFloatInput(Parent);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetPrecision(Precision);
    input->SetIncrement(Precision >= 2 ? 0.1 : 1.0);
    return input;
}

// The colour dialog works on a copy of the colour, which is written back only when it reports a
// change; the alpha value is handed to it directly.
TKalColorBox* FarbBox(QWidget* Parent)
{
    auto* box = new TKalColorBox(Parent);
    box->setMinimumSize(90, 30);
    box->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    return box;
}

// Converts tenths of a millimetre for display: 125 becomes "12.50 mm".
QString Mm(float Zehntel) { return Format(QStringLiteral("%.02f mm"), {double(Zehntel) / 10}); }

} // namespace

// Builds the controls first and connects them afterwards. No lines are bound until Start, so the
// handlers check for a null FAktFLinien or FAktLinie before they write.
TDlgFuehrungslinien::TDlgFuehrungslinien(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgFuehrungslinien"));
    setWindowTitle(QStringLiteral("Führungslinien bearbeiten:"));
    auto* haupt = new QVBoxLayout(this);

    GBAllgemein = new QGroupBox(QStringLiteral("Allgemeine Angaben:"), this);
    auto* a = new QGridLayout(GBAllgemein);
    CBFarbe = FarbBox(GBAllgemein);
    CBAktFarbe = FarbBox(GBAllgemein);
    CBBerFarbe = FarbBox(GBAllgemein);
    int zeile = 0;
    for (auto [text, box] : {std::pair{"Normale Linienfarbe:", CBFarbe}, std::pair{"Ausgewählte Linie:", CBAktFarbe},
                             std::pair{"Berührte Linie:", CBBerFarbe}}) {
        a->addWidget(new QLabel(QString::fromUtf8(text), GBAllgemein), zeile, 0);
        // The row number advances only here, after the label has used it, so label and box share a
        // row. The next label takes row 3 and the three check boxes rows 4 to 6.
        a->addWidget(box, zeile++, 1);
    }
    a->addWidget(new QLabel(QStringLiteral("Abstand, ab dem die Führungslinien ein Objekt \"einfangen\":"), GBAllgemein),
                 zeile, 0);
    FIFangDelta = LinienEingabe(GBAllgemein, 0, 10, 1);
    a->addLayout(InputWithUnit(FIFangDelta, QStringLiteral("mm")), zeile++, 1);
    CBEinfangen = new QCheckBox(QStringLiteral("Objekte \"einfangen\""), GBAllgemein);
    CBObjRastPunkt = new QCheckBox(QStringLiteral("Einrastpunkte der Objekte beim \"Einfangen\" verwenden"), GBAllgemein);
    CBSichtbar = new QCheckBox(QStringLiteral("Führungslinien anzeigen"), GBAllgemein);
    for (QCheckBox* cb : {CBEinfangen, CBObjRastPunkt, CBSichtbar})
        a->addWidget(cb, zeile++, 0, 1, 2);
    haupt->addWidget(GBAllgemein);

    auto* mitte = new QHBoxLayout;
    auto* liste = new QVBoxLayout;
    LblLinien = new QLabel(QStringLiteral("Vorhandene Führungslinien:"), this);
    LBLinien = new QListWidget(this);
    // Sorting makes a row's number differ from the line's index in the page's list, so each item
    // carries a pointer to its line and is looked up by that.
    LBLinien->setSortingEnabled(true);
    LBLinien->setAccessibleName(QStringLiteral("Vorhandene Führungslinien"));
    LblLinien->setBuddy(LBLinien);
    liste->addWidget(LblLinien);
    liste->addWidget(LBLinien);
    auto* linienKnoepfe = new QHBoxLayout;
    BtnNeueLinie = new QPushButton(QStringLiteral("Neue Linie"), this);
    BtnLinieBearbeiten = new QPushButton(QStringLiteral("Linie bearbeiten"), this);
    BtnLinieBearbeiten->setProperty("HelpContext", 112);
    BtnLinieLoeschen = new QPushButton(QStringLiteral("Linie löschen"), this);
    for (QPushButton* b : {BtnNeueLinie, BtnLinieBearbeiten, BtnLinieLoeschen})
        linienKnoepfe->addWidget(b);
    liste->addLayout(linienKnoepfe);
    mitte->addLayout(liste);

    GBLinie = new QGroupBox(QStringLiteral("Ausgewählte Führungslinie:"), this);
    auto* l = new QGridLayout(GBLinie);
    l->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), GBLinie), 0, 0);
    TxtName = new QLabel(GBLinie);
    l->addWidget(TxtName, 0, 1, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Horizontal"), GBLinie), 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Vertikal"), GBLinie), 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Drehpunkt:"), GBLinie), 2, 0);
    // 1000 is only a starting limit for both pivot inputs; ShowAll replaces it with the size of
    // the output area.
    FIDrehPosX = LinienEingabe(GBLinie, 0, 1000, 2);
    FIDrehPosY = LinienEingabe(GBLinie, 0, 1000, 2);
    l->addLayout(InputWithUnit(FIDrehPosX, QStringLiteral("mm")), 2, 1);
    l->addLayout(InputWithUnit(FIDrehPosY, QStringLiteral("mm")), 2, 2);
    l->addWidget(new QLabel(QStringLiteral("Linienanfang:"), GBLinie), 3, 0);
    TxtStartX = new QLabel(GBLinie);
    TxtStartY = new QLabel(GBLinie);
    l->addWidget(TxtStartX, 3, 1);
    l->addWidget(TxtStartY, 3, 2);
    l->addWidget(new QLabel(QStringLiteral("Linienende:"), GBLinie), 4, 0);
    TxtEndeX = new QLabel(GBLinie);
    TxtEndeY = new QLabel(GBLinie);
    l->addWidget(TxtEndeX, 4, 1);
    l->addWidget(TxtEndeY, 4, 2);
    l->addWidget(new QLabel(QStringLiteral("Drehung in °:"), GBLinie), 5, 0);
    // The range spans 180 degrees, which covers every direction a line can have: 170 degrees, for
    // example, is the same direction as -10.
    FIDrehung = LinienEingabe(GBLinie, -45, 135, 1);
    l->addWidget(FIDrehung, 5, 1);
    CBLinieSichtbar = new QCheckBox(QStringLiteral("Sichtbar"), GBLinie);
    CBLinieEinfangen = new QCheckBox(QStringLiteral("Fängt Objekte ein"), GBLinie);
    CBLinieSichtbar->setAccessibleName(QStringLiteral("Linie sichtbar"));
    l->addWidget(CBLinieSichtbar, 6, 1);
    l->addWidget(CBLinieEinfangen, 6, 2);
    BtnHorizontal = new QPushButton(QStringLiteral("Horizontal"), GBLinie);
    BtnVertikal = new QPushButton(QStringLiteral("Vertikal"), GBLinie);
    l->addWidget(BtnHorizontal, 7, 1);
    l->addWidget(BtnVertikal, 7, 2);
    BtnLinieOK = new QPushButton(QStringLiteral("Übernehmen"), GBLinie);
    BtnLinieCancel = new QPushButton(QStringLiteral("Verwerfen"), GBLinie);
    BtnLinieOK->setAccessibleName(QStringLiteral("Linie übernehmen"));
    BtnLinieCancel->setAccessibleName(QStringLiteral("Linie verwerfen"));
    l->addWidget(BtnLinieOK, 8, 1);
    l->addWidget(BtnLinieCancel, 8, 2);
    mitte->addWidget(GBLinie);
    haupt->addLayout(mitte);

    auto* unten = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnCancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    unten->addStretch();
    for (QPushButton* b : {BtnOK, BtnCancel, BtnHilfe}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // whichever has the focus. With this off here and below, BtnOK stays the one default
        // button.
        b->setAutoDefault(false);
        unten->addWidget(b);
    }
    for (QPushButton* b : {BtnNeueLinie, BtnLinieBearbeiten, BtnLinieLoeschen, BtnHorizontal, BtnVertikal,
                           BtnLinieOK, BtnLinieCancel})
        b->setAutoDefault(false);
    BtnOK->setDefault(true);
    // Nothing has changed yet; SetChanged enables the button later.
    BtnOK->setEnabled(false);
    haupt->addLayout(unten);

    DlgLoeschen = std::make_unique<TExtDialog>(this);
    DlgLoeschen->Title = QStringLiteral("Löschen?");
    DlgLoeschen->DialogType = mtConfirmation;
    // The %s is filled with the line's name by ExecuteParams when the question is asked.
    DlgLoeschen->Info = {QStringLiteral("Soll die Führungslinie"), QStringLiteral("\"%s\""),
                         QStringLiteral("wirklich gelöscht werden?")};
    DlgLoeschen->SetBtnSystem({mbYes, mbNo});
    DlgLoeschen->SetBtnDefault(2);
    DlgVerwerfen = std::make_unique<TExtDialog>(this);
    DlgVerwerfen->Title = QStringLiteral("Änderungen verwerfen?");
    DlgVerwerfen->DialogType = mtConfirmation;
    DlgVerwerfen->Info = {QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")};
    DlgVerwerfen->SetBtnSystem({mbYes, mbNo});
    for (auto [w, name] : {std::pair<QWidget*, const char*>{CBFarbe, "CBFarbe"}, {CBAktFarbe, "CBAktFarbe"},
                           {CBBerFarbe, "CBBerFarbe"}, {FIFangDelta, "FIFangDelta"}, {FIDrehPosX, "FIDrehPosX"},
                           {FIDrehPosY, "FIDrehPosY"}, {FIDrehung, "FIDrehung"}, {LBLinien, "LBLinien"}})
        w->setObjectName(QString::fromLatin1(name));
    // One message serves all four inputs. It must exist before the loop below, because the
    // handlers are given its raw pointer, and the dialog keeps ownership.
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    for (TFloatInput* input : {FIFangDelta, FIDrehPosX, FIDrehPosY, FIDrehung})
        input->OnRangeError = RangeErrorHandler(MsgRangeError.get());

    // ---- general settings
    auto allgemein = [this](auto Apply) {
        // Wraps a setter for the page-wide settings: it does nothing while ShowAll fills the
        // controls or before Start, and marks the page as changed afterwards.
        return [this, Apply] {
            if (FUpdating || !FAktFLinien)
                return;
            Apply();
            SetChanged();
        };
    };
    // The check boxes use clicked, which Qt sends only for user action, so setChecked in ShowAll
    // or BtnLinieOKClick does not get here.
    connect(CBEinfangen, &QCheckBox::clicked, this, allgemein([this] { FAktFLinien->Einfangen = CBEinfangen->isChecked(); }));
    connect(CBObjRastPunkt, &QCheckBox::clicked, this,
            allgemein([this] { FAktFLinien->ObjRastPunkt = CBObjRastPunkt->isChecked(); }));
    connect(CBSichtbar, &QCheckBox::clicked, this, allgemein([this] {
                FAktFLinien->Sichtbar = CBSichtbar->isChecked();
                Repaint();
            }));
    // Leaving the input reports its value again: only a different one is a change.
    FIFangDelta->OnChangeValue = [this, apply = allgemein([this] {
                                      FAktFLinien->FangDelta = float(std::lround(FIFangDelta->Value() * 10));
                                  })](TObject*) {
        // Both sides are whole tenths of a millimetre, so an input of 2.5 mm compares as 25 with
        // the stored 25 and is no change.
        if (FAktFLinien && float(std::lround(FIFangDelta->Value() * 10)) != FAktFLinien->FangDelta)
            apply();
    };
    for (auto [box, ziel] : {std::pair{CBFarbe, &TFuehrungslinien::Farbe}, std::pair{CBAktFarbe, &TFuehrungslinien::AktFarbe},
                             std::pair{CBBerFarbe, &TFuehrungslinien::BerFarbe}})
        box->OnChanged = [this, box, ziel, apply = allgemein([] {})](TObject*) {
            // The guard is repeated here because the colour is stored before apply runs its own
            // check. The empty setter given to allgemein leaves apply only the marking as changed.
            if (FUpdating || !FAktFLinien)
                return;
            FAktFLinien->*ziel = box->GetGPColor();
            Repaint();
            apply();
        };

    // ---- the list and its buttons
    connect(LBLinien, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
        // FillList and SelectInList move the current item themselves and set FUpdating for that;
        // their callers show the line explicitly. Item is null when the list loses its current
        // row.
        if (FUpdating || FLineEditing || !Item)
            return;
        ShowLinie(static_cast<TFuehrungslinie*>(Item->data(Qt::UserRole).value<void*>()));
    });
    connect(LBLinien, &QListWidget::itemDoubleClicked, this, [this] {
        if (FAktLinie && !FLineEditing)
            BtnLinieBearbeitenClick();
    });
    connect(BtnNeueLinie, &QPushButton::clicked, this, [this] { BtnNeueLinieClick(); });
    connect(BtnLinieBearbeiten, &QPushButton::clicked, this, [this] { BtnLinieBearbeitenClick(); });
    connect(BtnLinieLoeschen, &QPushButton::clicked, this, [this] { BtnLinieLoeschenClick(); });

    // ---- the line group
    auto linie = [this](auto Apply) {
        // Wraps a setter for the line's numeric values. FLineUpdating is set while ShowLinie
        // writes the inputs, so a displayed, rounded value does not flow back into the line.
        return [this, Apply](TObject*) {
            if (FLineUpdating || !FAktLinie)
                return;
            Apply();
            LineValueChanged();
        };
    };
    // Millimetres become tenths, 12.5 mm giving 125. The angle below is stored in degrees without
    // scaling.
    FIDrehPosX->OnChangeValue = linie([this] { FAktLinie->SetDrehPosX(float(FIDrehPosX->Value() * 10)); });
    FIDrehPosY->OnChangeValue = linie([this] { FAktLinie->SetDrehPosY(float(FIDrehPosY->Value() * 10)); });
    FIDrehung->OnChangeValue = linie([this] { FAktLinie->SetDrehung(float(FIDrehung->Value())); });
    connect(BtnHorizontal, &QPushButton::clicked, this, [this] { BtnHorizontalClick(); });
    connect(BtnVertikal, &QPushButton::clicked, this, [this] { BtnVertikalClick(); });
    connect(CBLinieSichtbar, &QCheckBox::clicked, this, [this] {
        if (FLineUpdating || !FAktLinie)
            return;
        // Visibility does not move the line, so the recalculation in LineValueChanged is skipped
        // and only the drawing is refreshed.
        FAktLinie->SetSichtbar(CBLinieSichtbar->isChecked());
        SetLineChanged();
        Repaint();
    });
    connect(CBLinieEinfangen, &QCheckBox::clicked, this, [this] {
        if (FLineUpdating || !FAktLinie)
            return;
        FAktLinie->SetEinfangen(CBLinieEinfangen->isChecked());
        SetLineChanged();
    });
    connect(BtnLinieOK, &QPushButton::clicked, this, [this] { BtnLinieOKClick(); });
    connect(BtnLinieCancel, &QPushButton::clicked, this, [this] { BtnLinieCancelClick(); });

    // 6 is the one result that Finish treats as acceptance.
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(6); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnHilfe, &QPushButton::clicked, this, [] { ShowProgramHelp(112); });
    // Sets the resting state: the line group is disabled, and with no line shown yet so are the
    // buttons for editing and deleting one.
    SetLineEditing(false);
}

TDlgFuehrungslinien::~TDlgFuehrungslinien() = default;

// Returns false without opening anything when there are no lines to edit. RegionCentre stays unset
// on this path, so a first line starts in the middle of the output area.
bool TDlgFuehrungslinien::Execute(TFuehrungslinien* FLinien, int32_t SeitenID, std::function<void()> Repaint,
                                  QWidget* Parent)
{
    if (!FLinien)
        return false;
    TDlgFuehrungslinien dlg(Parent);
    dlg.OnRepaint = std::move(Repaint);
    dlg.Start(FLinien);
    return dlg.Finish(dlg.exec(), SeitenID);
}

// FLinien is edited directly and not owned, so it must outlive the call to Finish. The clone has
// to be taken before any control can change it.
void TDlgFuehrungslinien::Start(TFuehrungslinien* FLinien)
{
    FAktFLinien = FLinien;
    FOldFLinien.reset(FLinien->Clone());
    FChanged = false;
    ShowAll();
}

bool TDlgFuehrungslinien::Finish(int32_t ModalResult, int32_t SeitenID)
{
    // A line still under edit (the window closed from outside) counts as discarded.
    if (FLineEditing)
        BtnLinieCancelClick();
    // An open line edit has been undone by now, so neither the undo step nor the restored state
    // contains a half-edited line.
    const bool ok = ModalResult == 6;
    if (ok) {
        // The undo step gets the state from before the dialog. FOldFLinien keeps ownership and is
        // freed only at the end, after its last use.
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoGuidelines(SeitenID, FOldFLinien.get(), true);
        LayoutModified = true;
    } else {
        FAktFLinien->Assign(FOldFLinien.get());
        // The line positions are worked out again for the output area after the old values are
        // back.
        FAktFLinien->UpdatePosition(FAktFLinien->OutRect());
        if (FChanged)
            Repaint();
    }
    // The pointer leads into the page's list, whose lines may just have been replaced, so it must
    // not be kept.
    FAktLinie = nullptr;
    FOldFLinien.reset();
    return ok;
}

// ---------------------------------------------------------------- showing

void TDlgFuehrungslinien::ShowAll()
{
    // While this is set, the handlers ignore what the following calls trigger; otherwise merely
    // showing the dialog could mark the page as changed.
    FUpdating = true;
    try {
        CBFarbe->SetGPColor(FAktFLinien->Farbe);
        CBAktFarbe->SetGPColor(FAktFLinien->AktFarbe);
        CBBerFarbe->SetGPColor(FAktFLinien->BerFarbe);
        FIFangDelta->ApplyValue(FAktFLinien->FangDelta / 10.0);
        CBEinfangen->setChecked(FAktFLinien->Einfangen);
        CBObjRastPunkt->setChecked(FAktFLinien->ObjRastPunkt);
        CBSichtbar->setChecked(FAktFLinien->Sichtbar);
        const TGPRectF& out = FAktFLinien->OutRect();
        // The pivot may lie anywhere in the output area: a width of 2100 tenths gives a limit of
        // 210 mm. A negative size gives 0.
        FIDrehPosX->SetMax(std::max(0.0, double(out.Width) / 10));
        FIDrehPosY->SetMax(std::max(0.0, double(out.Height) / 10));
        FillList();
        if (TFuehrungslinie* akt = FAktFLinien->AktLinie()) {
            // Selecting the row does not show the line, because the list's handler is blocked by
            // FUpdating, so ShowLinie is called as well.
            SelectInList(akt);
            ShowLinie(akt);
        } else {
            ShowNoLinie();
        }
    } catch (...) {
        // The flag must be cleared before the exception goes on, or the dialog would ignore all
        // later input to the general settings.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDlgFuehrungslinien::FillList()
{
    // The earlier value is restored at the end instead of false, since ShowAll calls this while
    // its own FUpdating is still needed.
    const bool alt = FUpdating;
    FUpdating = true;
    LBLinien->clear();
    for (int32_t i = 0; i < FAktFLinien->Count(); ++i) {
        TFuehrungslinie* linie = FAktFLinien->Linie(i);
        auto* item = new QListWidgetItem(linie->Name());
        // The item holds a plain pointer to the page's line, so the list has to be refilled
        // whenever a line is deleted. Refilling also picks up changed names and loses the
        // selection, which callers set again.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(linie)));
        LBLinien->addItem(item);
    }
    FUpdating = alt;
}

void TDlgFuehrungslinien::SelectInList(const TFuehrungslinie* Linie)
{
    const bool alt = FUpdating;
    FUpdating = true;
    // Clearing first means that a null Linie, or one not in the list, leaves no row selected.
    LBLinien->setCurrentItem(nullptr);
    for (int i = 0; i < LBLinien->count(); ++i)
        if (LBLinien->item(i)->data(Qt::UserRole).value<void*>() == Linie)
            LBLinien->setCurrentRow(i);
    FUpdating = alt;
}

// Needs a current line, and end points already brought up to date by UpdatePosition, because it
// only copies them into the labels.
void TDlgFuehrungslinien::ShowLinePosition()
{
    TxtName->setText(FAktLinie->Name());
    TxtStartX->setText(Mm(FAktLinie->StartX()));
    TxtStartY->setText(Mm(FAktLinie->StartY()));
    TxtEndeX->setText(Mm(FAktLinie->EndeX()));
    TxtEndeY->setText(Mm(FAktLinie->EndeY()));
}

void TDlgFuehrungslinien::ShowLinie(TFuehrungslinie* Linie)
{
    // Null is a normal case: discarding a new line when none was shown before ends here.
    if (!Linie) {
        ShowNoLinie();
        return;
    }
    // Keeps the input handlers from treating the values written below as edits of the line.
    FLineUpdating = true;
    FAktFLinien->ActivateLine(Linie->ID());
    FAktLinie = Linie;
    ShowLinePosition();
    FIDrehPosX->ApplyValue(Linie->DrehPosX() / 10.0);
    FIDrehPosY->ApplyValue(Linie->DrehPosY() / 10.0);
    FIDrehung->ApplyValue(Linie->Drehung());
    CBLinieSichtbar->setCheckState(Linie->Sichtbar() ? Qt::Checked : Qt::Unchecked);
    CBLinieEinfangen->setCheckState(Linie->Einfangen() ? Qt::Checked : Qt::Unchecked);
    // These two are enabled regardless of line editing, so a caller that starts an edit must call
    // SetLineEditing(true) afterwards.
    BtnLinieBearbeiten->setEnabled(true);
    BtnLinieLoeschen->setEnabled(true);
    FLineUpdating = false;
    Repaint();
}

void TDlgFuehrungslinien::ShowNoLinie()
{
    FLineUpdating = true;
    FAktLinie = nullptr;
    FAktFLinien->ClearAktLinie();
    for (QLabel* t : {TxtName, TxtStartX, TxtStartY, TxtEndeX, TxtEndeY})
        t->clear();
    for (TFloatInput* input : {FIDrehPosX, FIDrehPosY, FIDrehung})
        input->SetText(QString());
    for (QCheckBox* cb : {CBLinieSichtbar, CBLinieEinfangen}) {
        // With no line there is neither yes nor no to show, so the boxes take the third state.
        // SetLineEditing(true) switches it off again.
        cb->setTristate(true);
        cb->setCheckState(Qt::PartiallyChecked);
    }
    BtnLinieBearbeiten->setEnabled(false);
    BtnLinieLoeschen->setEnabled(false);
    FLineUpdating = false;
    Repaint();
}

// ---------------------------------------------------------------- states

void TDlgFuehrungslinien::SetLineEditing(bool On)
{
    FLineEditing = On;
    for (QWidget* w : std::initializer_list<QWidget*>{GBAllgemein, LblLinien, LBLinien, BtnNeueLinie, BtnLinieBearbeiten,
                                                       BtnLinieLoeschen, BtnOK, BtnCancel, BtnHilfe})
        w->setEnabled(!On);
    GBLinie->setEnabled(On);
    if (!On) {
        // The loop above has just enabled these two as well, so they are set again according to
        // whether there is a line to work on.
        BtnLinieBearbeiten->setEnabled(FAktLinie != nullptr);
        BtnLinieLoeschen->setEnabled(FAktLinie != nullptr);
    } else {
        // During an edit a click must toggle between on and off only, as the line stores a plain
        // yes or no.
        for (QCheckBox* cb : {CBLinieSichtbar, CBLinieEinfangen})
            cb->setTristate(false);
    }
    UpdateLineButtons();
    // Comes after the loop, which would otherwise leave the button enabled on an unchanged page.
    BtnOK->setEnabled(!On && FChanged);
}

void TDlgFuehrungslinien::UpdateLineButtons()
{
    // The state of the group stands for line editing. The direction buttons are offered only if
    // they would turn the line: at 0 degrees "Horizontal" is disabled.
    const bool on = GBLinie->isEnabled();
    BtnLinieOK->setEnabled(on && FLineChanged);
    BtnHorizontal->setEnabled(on && FAktLinie && !FAktLinie->IstHorizontal());
    BtnVertikal->setEnabled(on && FAktLinie && !FAktLinie->IstVertikal());
}

void TDlgFuehrungslinien::SetChanged()
{
    FChanged = true;
    // BtnCancel is disabled exactly while a line is edited, so its state tells whether the page
    // can be accepted now.
    BtnOK->setEnabled(BtnCancel->isEnabled());
}

void TDlgFuehrungslinien::SetLineChanged()
{
    // FChanged is left alone here; only BtnLinieOKClick passes the change on to the page, so a
    // discarded edit does not count.
    FLineChanged = true;
    BtnLinieOK->setEnabled(GBLinie->isEnabled());
}

void TDlgFuehrungslinien::Repaint()
{
    if (OnRepaint)
        OnRepaint();
}

// ---------------------------------------------------------------- line editing

void TDlgFuehrungslinien::AfterLineEdit()
{
    // Must run before ShowLinePosition, which reads the end points calculated here.
    FAktLinie->UpdatePosition(FAktFLinien->OutRect());
    ShowLinePosition();
    UpdateLineButtons();
}

void TDlgFuehrungslinien::LineValueChanged()
{
    AfterLineEdit();
    SetLineChanged();
    Repaint();
}

void TDlgFuehrungslinien::BtnHorizontalClick()
{
    if (!FAktLinie || !FLineEditing)
        return;
    // The input is updated silently and the line is then set directly, so the change is processed
    // once, by the call at the end.
    FLineUpdating = true;
    FIDrehung->ApplyValue(0);
    FLineUpdating = false;
    FAktLinie->SetDrehung(0);
    LineValueChanged();
}

void TDlgFuehrungslinien::BtnVertikalClick()
{
    if (!FAktLinie || !FLineEditing)
        return;
    FLineUpdating = true;
    FIDrehung->ApplyValue(90);
    FLineUpdating = false;
    FAktLinie->SetDrehung(90);
    LineValueChanged();
}

void TDlgFuehrungslinien::BtnLinieBearbeitenClick()
{
    if (!FAktLinie || FLineEditing)
        return;
    FNeueLinie = false;
    // Set before SetLineEditing, which reads it to keep BtnLinieOK disabled until something is
    // changed.
    FLineChanged = false;
    FVorherLinie = nullptr;
    // Edits go straight into the page's line, so its old values must be copied before the controls
    // are released.
    FOldLinie = std::make_unique<TFuehrungslinie>(FAktLinie);
    SetLineEditing(true);
}

void TDlgFuehrungslinien::BtnNeueLinieClick()
{
    if (FLineEditing)
        return;
    FNeueLinie = true;
    // A new line counts as changed from the start, so it can be accepted without touching any
    // value.
    FLineChanged = true;
    FOldLinie.reset();
    FVorherLinie = FAktLinie;
    float x = 0, y = 0, winkel = 0;
    // The new line is a copy of the shown one, shifted by 10 tenths, that is 1 mm, so that it does
    // not cover it. From pivot (500, 300) a horizontal line goes to (500, 310), a vertical one to
    // (510, 300) and a slanted one to (510, 310).
    if (FAktLinie) {
        x = FAktLinie->DrehPosX();
        y = FAktLinie->DrehPosY();
        winkel = FAktLinie->Drehung();
        if (!FAktLinie->IstVertikal())
            y += 10; // horizontal and slanted lines move down
        if (!FAktLinie->IstHorizontal())
            x += 10; // vertical and slanted lines move right
    } else if (!RegionCentre || !RegionCentre(x, y)) {
        // Used when RegionCentre is unset or returns false: an area of 2100 by 2970 gives (1050,
        // 1485). The angle stays 0, so the line is horizontal.
        const TGPRectF& out = FAktFLinien->OutRect();
        x = out.Width / 2;
        y = out.Height / 2;
    }
    auto* neu = FVorherLinie ? new TFuehrungslinie(FVorherLinie) : new TFuehrungslinie(FAktFLinien, x, y, winkel);
    neu->SetOwner(FAktFLinien);
    // Needed for the copy, which starts with the pivot of the line it was made from.
    neu->SetDrehPosX(x);
    neu->SetDrehPosY(y);
    neu->UpdatePosition(FAktFLinien->OutRect());
    // The line joins the page's list at once so that it is drawn during the edit; discarding
    // removes it with DelLinie. The list box shows it only after acceptance.
    FAktFLinien->AddLinie(neu, true);
    // Has to come before SetLineEditing(true), since ShowLinie enables the edit and delete buttons
    // that the edit must disable.
    ShowLinie(neu);
    SetLineEditing(true);
    Repaint();
}

void TDlgFuehrungslinien::BtnLinieOKClick()
{
    if (!FLineEditing || !FAktLinie)
        return;
    // Ends the edit first, so that SetChanged below finds BtnCancel enabled and can enable BtnOK.
    SetLineEditing(false);
    FillList();
    if (FNeueLinie) {
        SelectInList(FAktLinie);
        // A visible new line would not appear while guide lines are switched off for the page, so
        // they are switched on. setChecked does not send clicked, hence the separate assignment.
        if (FAktLinie->Sichtbar() && !CBSichtbar->isChecked()) {
            CBSichtbar->setChecked(true);
            FAktFLinien->Sichtbar = true;
        }
    } else {
        SelectInList(FAktLinie);
    }
    // Only a copy is dropped; the line shown before a new one stays in the page's list.
    FOldLinie.reset();
    FVorherLinie = nullptr;
    FNeueLinie = false;
    SetChanged();
    Repaint();
}

void TDlgFuehrungslinien::BtnLinieCancelClick()
{
    if (!FLineEditing)
        return;
    SetLineEditing(false);
    if (FNeueLinie) {
        // Null if no line was shown before; SelectInList and ShowLinie both accept that.
        TFuehrungslinie* vorher = FVorherLinie;
        FAktFLinien->DelLinie(FAktLinie->ID());
        // Cleared right after the deletion, before anything below could use the deleted line.
        FAktLinie = nullptr;
        FillList();
        SelectInList(vorher);
        ShowLinie(vorher);
    } else if (FLineChanged && FOldLinie && FAktLinie) {
        // The values are copied back into the same object, so pointers to the line stay valid. An
        // unchanged line needs none of this.
        FAktLinie->Assign(FOldLinie.get());
        FAktLinie->UpdatePosition(FAktFLinien->OutRect());
        FillList();
        SelectInList(FAktLinie);
        ShowLinie(FAktLinie);
    }
    FOldLinie.reset();
    FVorherLinie = nullptr;
    FNeueLinie = false;
    FLineChanged = false;
    UpdateLineButtons();
    Repaint();
}

void TDlgFuehrungslinien::BtnLinieLoeschenClick()
{
    if (!FAktLinie || FLineEditing)
        return;
    if (DlgLoeschen->ExecuteParams({FAktLinie->Name()}) != mrYes)
        return;
    FAktFLinien->DelLinie(FAktLinie->ID());
    // The deleted line must be forgotten before the list is rebuilt. No neighbour is chosen in its
    // place, and ShowNoLinie does the repainting.
    FAktLinie = nullptr;
    FillList();
    ShowNoLinie();
    SetChanged();
}

bool TDlgFuehrungslinien::BtnCancelClick()
{
    // This also covers Escape and the window's close button: while a line is edited the button is
    // disabled and they have no effect.
    if (!BtnCancel->isEnabled())
        return false;
    // An unchanged page closes without a question; after a change any answer but yes keeps the
    // dialog open.
    if (FChanged && DlgVerwerfen->Execute() != mrYes)
        return false;
    done(7);
    return true;
}

void TDlgFuehrungslinien::reject()
{
    // Escape takes the way of "Verwerfen"; during line editing it does nothing.
    BtnCancelClick();
}

void TDlgFuehrungslinien::closeEvent(QCloseEvent* Event)
{
    // The event itself never closes the window. BtnCancelClick ends the dialog through done, so
    // answering no leaves it open.
    Event->ignore();
    BtnCancelClick();
}
