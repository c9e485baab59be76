/*
 * Gives the table pages their common wiring between controls and the bound table. SetInfos stores
 * the table and lets the derived page fill its controls under a guard; the factory methods build
 * controls whose handlers do nothing while that guard is set or no table is bound. Otherwise a
 * handler first calls the page's Write function and then Report, so that a listener to OnChanged
 * already finds the new value in the table.
 */
#include "fields/table/ui/TabFrame.h"

#include "drawing/gdiplus/GPExtPen.h"
#include "fields/table/FeldTabelle.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QGridLayout>
#include <QLabel>

std::unique_ptr<TExtDialog> MakeLoeschenDialog(QWidget* Owner, const QString& Title)
{
    auto dlg = std::make_unique<TExtDialog>(Owner);
    dlg->Title = Title;
    dlg->DialogType = mtConfirmation;
    // The placeholders stay in the text for the caller, who supplies word, number and word when
    // the dialog is run.
    dlg->Info = {QStringLiteral("Soll die %s %d %s "), QStringLiteral("wirklich gelöscht werden?")};
    dlg->SetBtnSystem({mbYes, mbNo});
    return dlg;
}

TTabFrame::TTabFrame(QWidget* Owner) : TCustomControlBase(Owner)
{
    MsgRangeError = std::make_unique<TExtDialog>(this);
    MsgRangeError->Title = QStringLiteral("Fehlerhafter Wert!");
    MsgRangeError->DialogType = mtInformation;
    MsgRangeError->Info = {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")};
    MsgRangeError->SetBtnSystem({mbOK});
}

TTabFrame::~TTabFrame() = default;

// The pointer is null, yet a shared_ptr still runs its deleter, and that ends the guard. The
// earlier value is restored instead of false, so a nested guard does not lift the outer one. The
// caller must keep the result in a variable, and it must not outlive the frame.
std::shared_ptr<void> TTabFrame::Filling()
{
    const bool vorher = FUpdating;
    FUpdating = true;
    return std::shared_ptr<void>(nullptr, [this, vorher](void*) { FUpdating = vorher; });
}

// The table is only referenced, not owned. Null unbinds it: the controls keep what they show, but
// their handlers stop at the FFeld test. A table that is destroyed must be unbound or replaced
// first.
void TTabFrame::SetInfos(TFeldTabelle* Feld)
{
    FFeld = Feld;
    if (!FFeld)
        return;
    const auto guard = Filling();
    ShowInfos();
}

void TTabFrame::Report()
{
    if (OnChanged)
        OnChanged(this);
}

bool TTabFrame::DarfWachsen(int64_t Zeilen, int64_t Spalten)
{
    if (TabelleImRahmen(Zeilen, Spalten))
        return true;
    ZuGross();
    return false;
}

void TTabFrame::ZuGross()
{
    TExtDialog msg(this);
    msg.Title = QStringLiteral("Tabelle zu groß");
    msg.DialogType = mtInformation;
    msg.Info = {TabellenRahmenText(), QStringLiteral("Die Änderung wurde nicht übernommen.")};
    msg.SetBtnSystem({mbOK});
    msg.Execute();
}

TFloatInput* TTabFrame::Input(QWidget* Parent, double Min, double Max, double Increment, int32_t Precision,
                              std::function<void(double)> Write, bool QuietWhileFilling)
{
    auto* input = new TFloatInput(Parent);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetIncrement(Increment);
    input->SetPrecision(Precision);
    input->SetAutoRange(false);
    input->OnRangeError = [this](TObject*, const QString& min, const QString& max, const QString&) {
        MsgRangeError->ExecuteParams({min, max});
    };
    // Text changes are passed on whether or not the number is in range; only OnChangeValue below
    // checks that and writes.
    input->OnChangeText = [this, QuietWhileFilling](TObject*) {
        if ((!QuietWhileFilling || !FUpdating) && OnInputChanged)
            OnInputChanged(this);
    };
    input->OnChangeValue = [this, input, Write = std::move(Write)](TObject*) {
        // A value outside the range is never taken (the input reports it on leaving).
        if (FUpdating || !FFeld || input->Value() < input->Min() || input->Value() > input->Max())
            return;
        Write(input->Value());
        Report();
    };
    return input;
}

TMyCheckBox* TTabFrame::Check(QWidget* Parent, const QString& Caption, std::function<void(bool)> Write)
{
    auto* cb = new TMyCheckBox(Parent);
    cb->setText(Caption);
    cb->OnClick = [this, cb, Write = std::move(Write)](TObject*) {
        if (FUpdating || !FFeld)
            return;
        Write(cb->Checked());
        Report();
    };
    return cb;
}

TMyRadioButton* TTabFrame::Radio(QWidget* Parent, const QString& Caption, std::function<void()> Write)
{
    auto* rb = new TMyRadioButton(Parent);
    rb->setText(Caption);
    // The isChecked test lets only the button now chosen write, so a click that leaves it
    // unchecked changes nothing.
    rb->OnClick = [this, rb, Write = std::move(Write)](TObject*) {
        if (FUpdating || !FFeld || !rb->isChecked())
            return;
        Write();
        Report();
    };
    return rb;
}

TKalColorBox* TTabFrame::ColorBox(QWidget* Parent, const QString& Name, std::function<void(uint32_t)> Write)
{
    auto* box = new TKalColorBox(Parent);
    // As high as the rows of the table pages: the button follows the box.
    box->setMinimumWidth(80);
    box->setFixedHeight(26);
    box->setAccessibleName(Name);
    // The dialog works on a TColor, so the colour goes through a local copy and is taken back only
    // if the dialog reports a change.
    box->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    box->OnChanged = [this, box, Write = std::move(Write)](TObject*) {
        if (FUpdating || !FFeld)
            return;
        Write(box->GetGPColor());
        Report();
    };
    return box;
}

TDataComboBox* TTabFrame::DashStyleList(QWidget* Parent, const QString& Name, std::function<void(int32_t)> Write)
{
    auto* list = new TDataComboBox(Parent);
    list->SetStyle(csOwnerDrawFixed);
    list->setAccessibleName(Name);
    // The order is that of the DashStyle values 0 to 4, because the item index is used as the
    // style both for drawing and in Write. The texts are not seen; OnDrawItem paints a sample
    // line.
    for (const char* s : {"DashStyleSolid", "DashStyleDash", "DashStyleDot", "DashStyleDashDot", "DashStyleDashDotDot"})
        list->Items()->Add(QString::fromLatin1(s));
    list->setMinimumWidth(90);
    list->OnDrawItem = [](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state, QPainter* canvas) {
        DrawDashStyleSample(canvas, DashStyle(index), rect, state.testFlag(odSelected));
    };
    list->OnSelect = [this, list, Write = std::move(Write)](TObject*) {
        if (FUpdating || !FFeld)
            return;
        Write(list->ItemIndex());
        Report();
    };
    return list;
}

void TTabFrame::AddRow(QGridLayout* Grid, int32_t Row, const QString& Caption, QWidget* Control, const QString& Unit)
{
    auto* label = new QLabel(Caption, Control->parentWidget());
    label->setBuddy(Control);
    Grid->addWidget(label, Row, 0);
    Grid->addWidget(Control, Row, 1);
    if (!Unit.isEmpty())
        Grid->addWidget(new QLabel(Unit, Control->parentWidget()), Row, 2);
    // A name set earlier wins. Otherwise the caption serves without its colon: "Liniendicke:"
    // becomes "Liniendicke".
    if (Control->accessibleName().isEmpty())
        Control->setAccessibleName(QString(Caption).remove(u':').trimmed());
}
