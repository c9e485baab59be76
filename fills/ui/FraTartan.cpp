/*
 * Edits one tartan band in place: what the user enters goes straight into the band or stripe
 * object bound by SetBand, and OnChange then tells the host. The stripe rows are a throwaway view,
 * deleted and built again from the band when stripes are added, moved or removed, so their
 * handlers can keep the stripe pointers and indices they were made with. Moving or deleting the
 * band itself is passed on with its index, because this frame does not know the neighbouring
 * bands.
 */
#include "fills/ui/FraTartan.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlgRows.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <cmath>

namespace {
// The limits and the step are in the unit the user sees; the callers convert to the unit of the
// band or stripe on reading and writing.
TFloatInput* Number(QWidget* Parent, const QString& Name, double Min, double Max, int32_t Precision, double Step)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(Precision);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(Step);
    SetAccessibleFieldName(fi, Name);
    return fi;
}

TImgSpeedBtn* Knopf(QWidget* Parent, const QString& Caption, const QString& Name, const QString& Hint)
{
    auto* b = new TImgSpeedBtn(Parent);
    b->SetCaption(Caption);
    b->setAccessibleName(Name);
    b->setToolTip(Hint);
    b->setFixedSize(ScaleToDpi(26), ScaleToDpi(26));
    return b;
}

// Rounds to three decimals before narrowing to float: 12.34567 becomes 12.346.
float Rounded(double Value) { return float(std::round(Value * 1000) / 1000); }
} // namespace

TFraFuellungTartanBand::TFraFuellungTartanBand(QWidget* Parent) : QWidget(Parent)
{
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Grundfarbe:"), this), 0, 0);
    CBFarbe = new TKalColorBox(this);
    CBFarbe->setAccessibleName(QStringLiteral("Grundfarbe:"));
    CBFarbe->OnBtnClick = AskBoxColor;
    CBFarbe->setFixedSize(ScaleToDpi(80), ScaleToDpi(30));
    CBFarbe->OnChanged = [this](TObject*) {
        // SetBand fills the fields under FLoading. Without this test a value being loaded could be
        // written back in its rounded form and reported as an edit.
        if (FLoading || !FBand)
            return;
        FBand->SetColor(CBFarbe->GetGPColor());
        Changed();
    };
    l->addWidget(CBFarbe, 0, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Breite (mm):"), this), 1, 0);
    FIBreite = Number(this, QStringLiteral("Breite (mm):"), 5, 300, 1, 1);
    FIBreite->OnChangeValue = [this](TObject*) {
        if (FLoading || !FBand)
            return;
        // The band holds its width in tenths of a millimetre: 12.5 in the field is stored as 125.
        FBand->SetSize(Rounded(FIBreite->Value() * 10));
        Changed();
    };
    l->addWidget(FIBreite, 1, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Überlappung*:"), this), 2, 0);
    FIUeberlappung = Number(this, QStringLiteral("Überlappung*:"), 0, 40, 0, 1);
    FIUeberlappung->OnChangeValue = [this](TObject*) {
        if (FLoading || !FBand)
            return;
        // The band holds the overlap as a fraction of its width: 15 in the field is stored as
        // 0.15.
        FBand->SetOverlap(Rounded(FIUeberlappung->Value() / 100));
        Changed();
    };
    l->addWidget(FIUeberlappung, 2, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("* in % der Breite "), this), 3, 0, 1, 4);
    BtnMoveLeft = Knopf(this, QStringLiteral("◀"), QStringLiteral("Band nach links"),
                        QStringLiteral("Verschiebt dieses Band\num eine Position nach Links"));
    BtnDelete = Knopf(this, QStringLiteral("✕"), QStringLiteral("Band löschen"), QStringLiteral("Entfernt dieses Band"));
    BtnMoveRight = Knopf(this, QStringLiteral("▶"), QStringLiteral("Band nach rechts"),
                         QStringLiteral("Verschiebt dieses Band\num eine Position nach Rechts"));
    // The three handlers read FIndex at the click instead of capturing it, so they stay right
    // after SetBand has given the frame another place.
    BtnMoveLeft->OnClick = [this](TObject*) {
        if (OnLeftClick)
            OnLeftClick(FIndex);
    };
    BtnDelete->OnClick = [this](TObject*) {
        if (OnDeleteClick)
            OnDeleteClick(FIndex);
    };
    BtnMoveRight->OnClick = [this](TObject*) {
        if (OnRightClick)
            OnRightClick(FIndex);
    };
    l->addWidget(BtnMoveLeft, 4, 1);
    l->addWidget(BtnDelete, 4, 2);
    l->addWidget(BtnMoveRight, 4, 3);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    FStripes = new QWidget;
    FStripeGrid = new QGridLayout(FStripes);
    scroll->setWidget(FStripes);
    l->addWidget(scroll, 0, 4, 4, 1);
    BtnStripeAdd = new TImgButton(this);
    BtnStripeAdd->SetCaption(QStringLiteral("Weiteren Streifen hinzufügen"));
    BtnStripeAdd->OnClick = [this](TObject*) { AddStripeClick(); };
    l->addWidget(BtnStripeAdd, 4, 4, Qt::AlignLeft);
    l->setColumnStretch(4, 1);
    l->setRowStretch(3, 1);
}

// Binding the same band again leaves its three fields alone but refreshes the buttons and the
// stripe rows. A newly bound band must not be null, as its values are read at once. The frame does
// not own it.
void TFraFuellungTartanBand::SetBand(TPatternTartanBand* Band, int32_t Index, int32_t Bands)
{
    FIndex = Index;
    if (Band != FBand) {
        FBand = Band;
        FLoading = true;
        CBFarbe->SetGPColor(Band->Color());
        // Rounded to whole tenths before the division: a size of 123.4 becomes 123 and shows as
        // 12.3.
        FIBreite->SetValue(std::round(double(Band->Size())) / 10);
        FIUeberlappung->SetValue(std::round(double(Band->Overlap()) * 100));
        FLoading = false;
    }
    // Of three bands, index 0 can move only to the right and index 2 only to the left. A single
    // band cannot be deleted.
    BtnMoveLeft->setEnabled(Index > 0);
    BtnMoveRight->setEnabled(Index < Bands - 1);
    BtnDelete->setEnabled(Bands > 1);
    RebuildStripeFrames();
}

// Deletes the row widgets at once, so it must not run inside a handler of one of them; the row
// buttons therefore reach it through the queued call below.
void TFraFuellungTartanBand::RebuildStripeFrames()
{
    // takeAt hands over the layout item but leaves its widget alive, so both are deleted here. It
    // returns null once the grid is empty.
    while (QLayoutItem* item = FStripeGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!FBand)
        return;
    const int32_t count = FBand->Count();
    const auto head = [this](const QString& text, int32_t column) {
        FStripeGrid->addWidget(new QLabel(text, FStripes), 0, column);
    };
    head(QStringLiteral("Streifenfarbe:"), 0);
    head(QStringLiteral("-breite (mm):"), 1);
    head(QStringLiteral("Lage (%):"), 2);
    for (int32_t i = 0; i < count; ++i) {
        TPatternTartanStripe* stripe = FBand->GetStripe(i);
        // Row 0 holds the headings, so stripe 0 stands in row 1.
        const int32_t row = i + 1;
        auto* farbe = new TKalColorBox(FStripes);
        farbe->setAccessibleName(QStringLiteral("Farbe des %1. Streifens").arg(i + 1));
        farbe->OnBtnClick = AskBoxColor;
        farbe->setFixedSize(ScaleToDpi(80), ScaleToDpi(30));
        // In each row the value is set before the handler is attached, so loading reports no
        // change and needs no FLoading.
        farbe->SetGPColor(stripe->Color());
        farbe->OnChanged = [this, stripe, farbe](TObject*) {
            stripe->SetColor(farbe->GetGPColor());
            Changed();
        };
        FStripeGrid->addWidget(farbe, row, 0);
        TFloatInput* breite = Number(FStripes, QStringLiteral("Breite des %1. Streifens").arg(i + 1), 0.1, 50, 1, 0.1);
        breite->SetValue(std::round(double(stripe->Size())) / 10);
        breite->OnChangeValue = [this, stripe, breite](TObject*) {
            stripe->SetSize(Rounded(breite->Value() * 10));
            Changed();
        };
        FStripeGrid->addWidget(breite, row, 1);
        TFloatInput* pos = Number(FStripes, QStringLiteral("Lage des %1. Streifens").arg(i + 1), 0, 100, 0, 1);
        pos->SetValue(std::round(double(stripe->RelPos()) * 100));
        pos->OnChangeValue = [this, stripe, pos](TObject*) {
            stripe->SetRelPos(Rounded(pos->Value() / 100));
            Changed();
        };
        FStripeGrid->addWidget(pos, row, 2);
        // The moves are carried out later: the button that asks for them goes with the rows.
        const auto act = [this](std::function<void()> Do) {
            // Runs once control is back in the event loop. As the call is posted to this frame, Qt
            // drops it if the frame is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, Do] {
                    // The band changes before the rows are rebuilt, since the new rows take their
                    // indices and stripe pointers from its new order.
                    Do();
                    RebuildStripeFrames();
                    Changed();
                },
                Qt::QueuedConnection);
        };
        TImgSpeedBtn* up = Knopf(FStripes, QStringLiteral("▲"), QStringLiteral("Streifen %1 nach oben").arg(i + 1), StripeHintUp());
        // Disabled in the first row, where i - 1 would be -1.
        up->setEnabled(i > 0);
        up->OnClick = [this, act, i](TObject*) { act([this, i] { FBand->Exchange(i, i - 1); }); };
        TImgSpeedBtn* down = Knopf(FStripes, QStringLiteral("▼"), QStringLiteral("Streifen %1 nach unten").arg(i + 1), StripeHintDown());
        down->setEnabled(i < count - 1);
        down->OnClick = [this, act, i](TObject*) { act([this, i] { FBand->Exchange(i, i + 1); }); };
        TImgSpeedBtn* del = Knopf(FStripes, QStringLiteral("✕"), QStringLiteral("Streifen %1 löschen").arg(i + 1), StripeHintDelete());
        del->setEnabled(count > 1);
        del->OnClick = [this, act, i](TObject*) { act([this, i] { FBand->DeleteStripe(i); }); };
        FStripeGrid->addWidget(up, row, 3);
        FStripeGrid->addWidget(down, row, 4);
        FStripeGrid->addWidget(del, row, 5);
    }
    FStripeGrid->setRowStretch(count + 1, 1);
}

// A new stripe starts as a copy of the last one, or opaque white in a band without stripes. It is
// added even when the colour dialog is cancelled. The rows can be rebuilt directly here, because
// the add button is not one of them.
void TFraFuellungTartanBand::AddStripeClick()
{
    if (!FBand)
        return;
    auto* stripe = FBand->Count() > 0 ? new TPatternTartanStripe(FBand->GetStripe(FBand->Count() - 1))
                                      : new TPatternTartanStripe(ARGB(0xFFFFFFFFu));
    // The copy keeps its colour when the user cancels the colour dialog.
    TColor c = ARGBToColor(stripe->Color());
    // Alpha is the top byte, handled apart from the colour: 0x80FF0000 gives 0x80. RGBToARGB joins
    // the two again.
    uint8_t a = uint8_t(stripe->Color() >> 24);
    if (FillAskColor()(c, a))
        stripe->SetColor(RGBToARGB(a, c));
    FBand->AddStripe(stripe);
    RebuildStripeFrames();
    Changed();
}

void TFraFuellungTartanBand::Changed()
{
    if (OnChange)
        OnChange();
}
