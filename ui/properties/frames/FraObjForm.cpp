/*
 * Edits the shape of a TFeldForm: a list offers the kinds of form, and a stack below it shows the
 * page with the inputs for the chosen kind. SetInfos binds a field and fills the controls, and
 * ShowFormArt picks the page, both there and after a choice in the list. In the other direction
 * the handlers write straight into the field, for the most part through Edit, and Report then
 * resets what the field derives from its shape and tells the host. FUpdating keeps values set by
 * code from counting as edits. The frames for text and for position and size are borrowed from the
 * host and may be null.
 */
#include "ui/properties/frames/FraObjForm.h"

#include "drawing/gdiplus/GPExtPen.h"
#include "drawing/gdiplus/Makers.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/text/ui/FraTextInfos.h"
#include "foundation/styles/StyleTypes.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraPolygon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The texts of the base side of parallelograms and trapezia; the blanks of the second leave room
// for the percent input, which sits on them.
const QString& BlankLead()
{
    // Must stay equal to the beginning of the texts set on LbBasisLaenge, as its width decides
    // where the percent input starts.
    static const QString lead = QStringLiteral("von ");
    return lead;
}

// Pages are brought up by pointer and not by number, so the order in which they are added is free.
QWidget* NewPage(QStackedWidget* Pages)
{
    auto* page = new QWidget(Pages);
    Pages->addWidget(page);
    return page;
}

// Name is meant for screen readers, since the words around the input are separate labels.
TIntInput* PercentInput(QWidget* Parent, int32_t Min, int32_t Max, const QString& Name)
{
    auto* ii = new TIntInput(Parent);
    ii->SetAutoRange(false);
    ii->SetMin(Min);
    ii->SetMax(Max);
    ii->setAccessibleName(Name);
    return ii;
}

// Limits and step are in millimetres with one decimal. The field counts in tenths, so the handlers
// multiply by ten and SetInfos divides: 0.1 mm here is 1 there.
TFloatInput* MmInput(QWidget* Parent, double Min, double Max, double Step, const QString& Name)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(1);
    fi->SetAutoRange(false);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(Step);
    fi->setAccessibleName(Name);
    return fi;
}

// A row of captions and controls, left aligned.
QHBoxLayout* Row(QVBoxLayout* Into)
{
    auto* row = new QHBoxLayout;
    Into->addLayout(row);
    return row;
}

// Only lays the parts out; Input must already have been made as a child of Parent. An empty Unit
// adds no label.
void Labelled(QHBoxLayout* Row, QWidget* Parent, const QString& Caption, QWidget* Input, const QString& Unit = {})
{
    auto* lb = new QLabel(Caption, Parent);
    lb->setBuddy(Input);
    Row->addWidget(lb);
    Row->addWidget(Input);
    if (!Unit.isEmpty())
        Row->addWidget(new QLabel(Unit, Parent));
}

} // namespace

// Hands out a reference to one static function, so assigning to the result replaces the dialog for
// all frames of this kind. False means that no colour was chosen, and the callers then leave the
// field alone.
std::function<bool(TColor&)>& TFraObjForm::AskColor()
{
    static std::function<bool(TColor&)> ask = [](TColor& Color) { return TDlgColors::Execute(Color, false); };
    return ask;
}

// The counterpart for colours with transparency: the ruled lines have an alpha value, the two
// border colours do not.
std::function<bool(ARGB&)>& TFraObjForm::AskAlphaColor()
{
    static std::function<bool(ARGB&)> ask = [](ARGB& Color) { return TDlgColors::Execute(Color); };
    return ask;
}

// Builds the pages first and connects the handlers last, so that nothing entered while building
// can reach them. Until SetInfos binds a field, the handlers have nothing to write to and return.
TFraObjForm::TFraObjForm(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    {
        auto* row = Row(haupt);
        CBFormType = new TDataComboBox(this);
        CBFormType->SetStyle(csDropDownList);
        CBFormType->SetDropDownCount(24);
        CBFormType->setAccessibleName(QStringLiteral("Art der Form"));
        // The kind travels as the entry's data; ShowFormArt reads it back from there, so the list
        // can be in any order.
        for (const auto& [caption, typ] : FormTypeList())
            CBFormType->AddData(caption, intptr_t(typ));
        Labelled(row, this, QStringLiteral("Art der Form:"), CBFormType);
        row->addStretch(1);
    }
    PCFormArt = new QStackedWidget(this);
    haupt->addWidget(PCFormArt);

    // ---- the simple forms
    TSSimply = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSSimply);
        l->setContentsMargins(0, 0, 0, 0);
        FraRundungen = new TFraRundungen(TSSimply);
        l->addWidget(FraRundungen);
        CBGleichseitig = new TMyCheckBox(TSSimply);
        CBGleichseitig->setText(QStringLiteral("Alle Seiten sind gleich lang"));
        l->addWidget(CBGleichseitig);
        CBAlteForm = new TMyCheckBox(TSSimply);
        CBAlteForm->setText(QStringLiteral("Alte Form (wie in Vorgängerversion) ausgeben"));
        l->addWidget(CBAlteForm);
        l->addStretch(1);
    }

    // ---- polygons and stars
    TSPolygon = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSPolygon);
        l->setContentsMargins(0, 0, 0, 0);
        FraPolygonInfos = new TFraPolygonInfos(TSPolygon);
        l->addWidget(FraPolygonInfos);
        l->addStretch(1);
    }

    // ---- crosses
    TSKreuz = NewPage(PCFormArt);
    {
        // The page is filled by BuildKreuzInputs; its pointers are copied into members, because
        // the handlers and SetInfos use them later.
        const TKreuzInputs kreuz = BuildKreuzInputs(TSKreuz, false);
        RBKrRelativ = kreuz.RBKrRelativ;
        RBKrFest = kreuz.RBKrFest;
        PnKrRelativ = kreuz.PnKrRelativ;
        PnKrFest = kreuz.PnKrFest;
        IIKrRelativ = kreuz.IIKrRelativ;
        FIKrFest = kreuz.FIKrFest;
    }

    // ---- parallelograms and trapezia
    TSParalell = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSParalell);
        l->setContentsMargins(0, 0, 0, 0);
        LbBasisseite = new QLabel(QStringLiteral("Die Basisseite hat eine Länge"), TSParalell);
        l->addWidget(LbBasisseite);
        LbBasisLaenge = new QLabel(QStringLiteral("von                      % der entsprechenden Feldseite."), TSParalell);
        IIRelBasis = PercentInput(LbBasisLaenge, 0, 100, QStringLiteral("Länge der Gegenseite in Prozent"));
        LbBasisseite->setBuddy(IIRelBasis);
        // The input covers the blanks after "von ".
        const QFontMetrics fm(LbBasisLaenge->font());
        const int x = fm.horizontalAdvance(BlankLead());
        // As wide as 21 blanks, but at least 56 pixels, so that a font with narrow blanks still
        // leaves room for the number.
        const int breite = std::max(fm.horizontalAdvance(QString(21, QLatin1Char(' '))), 56);
        const int hoehe = IIRelBasis->sizeHint().height();
        // The input is a child of the label and in no layout, so the label itself has to reserve
        // the room. If it were lower than the input, the input would be cut off at the label's
        // edge.
        LbBasisLaenge->setMinimumHeight(hoehe);
        LbBasisLaenge->setMinimumWidth(fm.horizontalAdvance(LbBasisLaenge->text()) + 8);
        IIRelBasis->setGeometry(x, 0, breite, hoehe);
        l->addWidget(LbBasisLaenge);
        auto* gb = new TKalGroupBox(TSParalell);
        gb->SetCaption(QStringLiteral("Drehung:"));
        auto* d = new QHBoxLayout(gb);
        RBDeg0 = new QRadioButton(QStringLiteral("Keine"), gb);
        RBDeg90 = new QRadioButton(QStringLiteral("90° "), gb);
        RBDeg180 = new QRadioButton(QStringLiteral("180°"), gb);
        RBDeg270 = new QRadioButton(QStringLiteral("−90°"), gb);
        for (QRadioButton* rb : {RBDeg0, RBDeg90, RBDeg180, RBDeg270})
            d->addWidget(rb);
        d->addStretch(1);
        l->addWidget(gb);
        l->addStretch(1);
    }

    // ---- raised and sunken boards
    TSRahmen = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSRahmen);
        l->setContentsMargins(0, 0, 0, 0);
        {
            auto* row = Row(l);
            FIRahmenBreite = MmInput(TSRahmen, 0, 30, 0.1, QStringLiteral("Rahmenbreite"));
            Labelled(row, TSRahmen, QStringLiteral("Rahmenbreite:"), FIRahmenBreite, QStringLiteral("mm"));
            row->addStretch(1);
        }
        auto* gb = new TKalGroupBox(TSRahmen);
        gb->SetCaption(QStringLiteral("Rahmenfüllung:"));
        auto* g = new QGridLayout(gb);
        RBRaAuto = new QRadioButton(QStringLiteral("Automatisch"), gb);
        RBRaAngabe = new QRadioButton(QStringLiteral("wie angegeben:"), gb);
        g->addWidget(RBRaAuto, 0, 0);
        g->addWidget(RBRaAngabe, 1, 0);
        // Both colour boxes sit in one panel, so that choosing the automatic fill disables them
        // together.
        PnRaAngabe = new TKalPanel(gb);
        auto* a = new QGridLayout(PnRaAngabe);
        a->setContentsMargins(0, 0, 0, 0);
        CBRahmenHell = new TKalColorBox(PnRaAngabe);
        CBRahmenHell->setAccessibleName(QStringLiteral("Helle Seite"));
        CBRahmenDunkel = new TKalColorBox(PnRaAngabe);
        CBRahmenDunkel->setAccessibleName(QStringLiteral("Dunkle Seite"));
        a->addWidget(new QLabel(QStringLiteral("Helle Seite:"), PnRaAngabe), 0, 0);
        a->addWidget(CBRahmenHell, 0, 1);
        a->addWidget(new QLabel(QStringLiteral("Dunkle Seite:"), PnRaAngabe), 1, 0);
        a->addWidget(CBRahmenDunkel, 1, 1);
        a->setColumnStretch(1, 1);
        for (TKalColorBox* box : {CBRahmenHell, CBRahmenDunkel})
            box->setMinimumSize(120, 30);
        g->addWidget(PnRaAngabe, 2, 0, 1, 2);
        // The border's fill and the ruled lines side by side.
        auto* nebeneinander = new QHBoxLayout;
        l->addLayout(nebeneinander);
        nebeneinander->addWidget(gb, 1);
        CPTafelLinien = new TKalCheckPanel(TSRahmen);
        CPTafelLinien->SetCaption(QStringLiteral("Linien:"));
        auto* t = new QGridLayout(CPTafelLinien);
        t->setContentsMargins(4, 19, 4, 4);
        FITLDicke = MmInput(CPTafelLinien, 0.1, 10, 0.1, QStringLiteral("Dicke der Linien"));
        auto* lbDicke = new QLabel(QStringLiteral("Dicke: "), CPTafelLinien);
        lbDicke->setBuddy(FITLDicke);
        t->addWidget(lbDicke, 0, 0);
        auto* dicke = new QHBoxLayout;
        dicke->addWidget(FITLDicke);
        dicke->addWidget(new QLabel(QStringLiteral("mm"), CPTafelLinien));
        dicke->addStretch(1);
        t->addLayout(dicke, 0, 1);
        CBTLFarbe = new TKalColorBox(CPTafelLinien);
        CBTLFarbe->setAccessibleName(QStringLiteral("Farbe der Linien"));
        CBTLFarbe->setMinimumHeight(30);
        t->addWidget(new QLabel(QStringLiteral("Farbe:"), CPTafelLinien), 1, 0);
        t->addWidget(CBTLFarbe, 1, 1);
        CBTLStil = new TDataComboBox(CPTafelLinien);
        CBTLStil->SetStyle(csOwnerDrawFixed);
        CBTLStil->setAccessibleName(QStringLiteral("Stil der Linien"));
        // The position in this list is used as the DashStyle value when drawing, storing and
        // showing, so the order must follow that enumeration, from solid as 0 to dash-dot-dot as
        // 4.
        for (const char* s : {"DashStyleSolid", "DashStyleDash", "DashStyleDot", "DashStyleDashDot", "DashStyleDashDotDot"})
            CBTLStil->Items()->Add(QString::fromLatin1(s));
        CBTLStil->setMinimumWidth(90);
        CBTLStil->OnDrawItem = [this](TObject*, int32_t Index, const TRect& R, TOwnerDrawState, QPainter* Canvas) {
            // A negative index stands for no entry, so there is no style to draw.
            if (Index < 0)
                return;
            // Black while the list is on, grey while it is off.
            DrawDashStyleSample(Canvas, ::DashStyle(Index), R, CBTLStil->isEnabled());
        };
        auto* lbStil = new QLabel(QStringLiteral("Stil:"), CPTafelLinien);
        lbStil->setBuddy(CBTLStil);
        t->addWidget(lbStil, 2, 0);
        t->addWidget(CBTLStil, 2, 1);
        t->setColumnStretch(1, 1);
        nebeneinander->addWidget(CPTafelLinien, 1);
        l->addStretch(1);
    }

    // ---- the diagonal stripe
    TSStreifen = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSStreifen);
        l->setContentsMargins(0, 0, 0, 0);
        auto* row = Row(l);
        IIDStrHoehe = PercentInput(TSStreifen, 0, 100, QStringLiteral("Streifenhöhe"));
        Labelled(row, TSStreifen, QStringLiteral("Streifenhöhe von"), IIDStrHoehe,
                 QStringLiteral("% der kleinsten Seitenlänge."));
        row->addStretch(1);
        auto* gb = new TKalGroupBox(TSStreifen);
        gb->SetCaption(QStringLiteral("Position:"));
        auto* g = new QGridLayout(gb);
        RBDStrObenLinks = new QRadioButton(QStringLiteral("Oben-links"), gb);
        RBDStrObenRechts = new QRadioButton(QStringLiteral("Oben-rechts"), gb);
        RBDStrUntenLinks = new QRadioButton(QStringLiteral("Unten-links"), gb);
        RBDStrUntenRechts = new QRadioButton(QStringLiteral("Unten-rechts"), gb);
        g->addWidget(RBDStrObenLinks, 0, 0);
        g->addWidget(RBDStrObenRechts, 0, 1);
        g->addWidget(RBDStrUntenLinks, 1, 0);
        g->addWidget(RBDStrUntenRechts, 1, 1);
        l->addWidget(gb);
        l->addStretch(1);
    }

    // ---- cushions and cylinders
    TSKissen = NewPage(PCFormArt);
    {
        auto* l = new QVBoxLayout(TSKissen);
        l->setContentsMargins(0, 0, 0, 0);
        FraBuchtung = new TFraBuchtung(TSKissen);
        l->addWidget(FraBuchtung);
        l->addStretch(1);
    }

    // Needs all pages to be in the stack; ShowFormArt repeats it after each change of page.
    FitPages();

    // ---- what the controls write
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    // The handler gets the bare pointer while the frame keeps the dialog. One dialog thus serves
    // all inputs, those of the three sub-frames included.
    const TInputRangeError range = RangeErrorHandler(MsgRangeError.get());
    for (TIntInput* ii : {IIKrRelativ, IIRelBasis, IIDStrHoehe})
        ii->OnRangeError = range;
    for (TFloatInput* fi : {FIKrFest, FIRahmenBreite, FITLDicke})
        fi->OnRangeError = range;
    FraRundungen->SetOnRangeError(range);
    FraPolygonInfos->SetOnRangeError(range);
    FraBuchtung->SetOnRangeError(range);
    // The sub-frames have written themselves.
    for (TNotifyEvent* e : {&FraRundungen->OnChange, &FraPolygonInfos->OnChange, &FraBuchtung->OnChange})
        *e = [this](TObject*) {
            // Report does not check for a field itself, so this has to be done before it is
            // called.
            if (!FUpdating && FFeld)
                Report();
        };

    CBFormType->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // This also stores the chosen kind in the field, so it has to come before the report.
        ShowFormArt();
        Report();
    };
    CBAlteForm->OnClick = [this](TObject*) {
        Edit([this] { FFeld->RahmenForm()->SetAlt6Eck(CBAlteForm->Checked()); });
    };
    CBGleichseitig->OnClick = [this](TObject*) {
        Edit([this] {
            const bool gleich = CBGleichseitig->Checked();
            FFeld->SetGleichseitig(gleich);
            // The width is the measure for equal sides: a field of 500 by 300 becomes 500 by 500.
            // Switching equal sides off leaves the height as it is.
            if (gleich)
                FFeld->SetHeight(FFeld->Width());
            // Comes before the update of the position frame, which reads the state of its height
            // row to work out the automatic size.
            SetHoeheEnabled(!gleich);
            if (FFraLageGroesse)
                FFraLageGroesse->Update();
        });
    };
    IIKrRelativ->OnChangeValue = [this](TObject*) {
        // Crosses end at 45 percent, so 60 would be stored as 45. The same relative value serves
        // parallelograms and trapezia, where up to 100 is allowed.
        Edit([this] { FFeld->RahmenForm()->FormInfos().SetRelValue(std::min(IIKrRelativ->Value(), 45)); });
    };
    FIKrFest->OnChangeValue = [this](TObject*) {
        // The fixed measure of a cross is kept in RundungA, in tenths of a millimetre: 2.5 mm is
        // stored as 25. Whoever changes the meaning of that value for rounded forms changes
        // crosses too.
        Edit([this] { FFeld->RahmenForm()->Rundungen().SetRundungA(float(FIKrFest->Value() * 10.0)); });
    };
    // The panels follow the buttons, so that just the input belonging to the chosen kind of
    // measure can be used. Which one counts is stored in the field as the relative flag.
    const auto kreuzArt = [this](bool Relativ) {
        if (FUpdating || !FFeld)
            return;
        PnKrRelativ->SetEnabled(RBKrRelativ->isChecked());
        PnKrFest->SetEnabled(RBKrFest->isChecked());
        FFeld->RahmenForm()->FormInfos().SetRelativ(Relativ);
        Report();
    };
    // Qt emits clicked for the user's clicks but not for setChecked, so filling the buttons in
    // SetInfos does not lead here.
    connect(RBKrRelativ, &QRadioButton::clicked, this, [kreuzArt] { kreuzArt(true); });
    connect(RBKrFest, &QRadioButton::clicked, this, [kreuzArt] { kreuzArt(false); });
    IIRelBasis->OnChangeValue = [this](TObject*) {
        Edit([this] { FFeld->RahmenForm()->FormInfos().SetRelValue(std::min(IIRelBasis->Value(), 100)); });
    };
    // The angle stored is the full one: the button labelled −90° writes 270.
    for (auto [rb, grad] : {std::pair{RBDeg0, 0}, std::pair{RBDeg90, 90}, std::pair{RBDeg180, 180}, std::pair{RBDeg270, 270}})
        connect(rb, &QRadioButton::clicked, this,
                [this, grad] { Edit([this, grad] { FFeld->RahmenForm()->FormInfos().SetDrehung(float(grad)); }); });
    FIRahmenBreite->OnChangeValue = [this](TObject*) {
        Edit([this] { FFeld->SetRahmenBreite(float(FIRahmenBreite->Value() * 10.0)); });
    };
    CPTafelLinien->OnChecked = [this](TObject*) { Edit([this] { FFeld->SetTafelLinien(CPTafelLinien->Checked()); }); };
    FITLDicke->OnChangeValue = [this](TObject*) { Edit([this] { FFeld->SetTLDicke(float(FITLDicke->Value() * 10.0)); }); };
    IIDStrHoehe->OnChangeValue = [this](TObject*) {
        Edit([this] { FFeld->SetDStrHoehe(std::min(IIDStrHoehe->Value(), 100)); });
    };
    for (auto [rb, pos] : {std::pair{RBDStrObenLinks, fdspObenLinks}, std::pair{RBDStrObenRechts, fdspObenRechts},
                           std::pair{RBDStrUntenLinks, fdspUntenLinks}, std::pair{RBDStrUntenRechts, fdspUntenRechts}})
        connect(rb, &QRadioButton::clicked, this, [this, pos] { Edit([this, pos] { FFeld->SetDStrPosition(pos); }); });
    // Passes false, so that the text characters are not reset: this choice concerns only how the
    // border is filled, not the room for the text.
    const auto rahmenArt = [this](bool Auto) {
        Edit(
            [this, Auto] {
                FFeld->SetRahmenAuto(Auto);
                PnRaAngabe->SetEnabled(!Auto);
            },
            false);
    };
    connect(RBRaAuto, &QRadioButton::clicked, this, [rahmenArt] { rahmenArt(true); });
    connect(RBRaAngabe, &QRadioButton::clicked, this, [rahmenArt] { rahmenArt(false); });
    CBTLStil->OnSelect = [this](TObject*) {
        // Without a selection the index is -1; it is raised to 0, the solid line.
        Edit([this] { FFeld->SetTLStil(::DashStyle(std::max(CBTLStil->ItemIndex(), 0))); }, false);
    };
    // The colour buttons are the user's only.
    const auto frameColour = [this](TKalColorBox* Box, void (TFeldForm::*Set)(TColor)) {
        Box->OnBtnClick = [this, Set](TObject*, uint32_t& Color, uint8_t&, bool& Changed) {
            TColor c = Color;
            Changed = FFeld && AskColor()(c);
            if (!Changed)
                return;
            Color = c;
            (FFeld->*Set)(c);
            Report(false);
        };
    };
    frameColour(CBRahmenHell, &TFeldForm::SetRahmenHell);
    frameColour(CBRahmenDunkel, &TFeldForm::SetRahmenDunkel);
    CBTLFarbe->OnBtnClick = [this](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // The box keeps colour and alpha apart while dialog and field use one ARGB value, so they
        // are joined here and split again below. The alpha is the top byte: 0x80FF0000 shifted
        // right by 24 gives 0x80, that is 128.
        ARGB c = RGBToARGB(Alpha, Color);
        Changed = FFeld && AskAlphaColor()(c);
        if (!Changed)
            return;
        Alpha = uint8_t(c >> 24);
        Color = ARGBToColor(c);
        FFeld->SetTLFarbe(c);
        Report(false);
    };
}

TFraObjForm::~TFraObjForm() = default;

// A stacked widget asks for the size of its largest page, but a page with the Ignored policy
// counts as nothing, so only the current one is measured. It must therefore run after the page has
// been switched; updateGeometry then makes the surrounding layout ask again.
void TFraObjForm::FitPages()
{
    // The frame is as high as the page shown, not as the highest page.
    for (int i = 0; i < PCFormArt->count(); ++i) {
        QWidget* page = PCFormArt->widget(i);
        const auto policy = page == PCFormArt->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        page->setSizePolicy(policy, policy);
    }
    PCFormArt->updateGeometry();
}

// The common path of the handlers. Write runs at once and only with a field bound and no update
// going on, so it may use FFeld unchecked; the report follows when the new value is in place.
void TFraObjForm::Edit(const std::function<void()>& Write, bool TextLayout)
{
    if (FUpdating || !FFeld)
        return;
    Write();
    Report(TextLayout);
}

// Needs a bound field. The paths are reset before the host is told, so that a redraw from
// OnFormChanged already works with the new shape. TextLayout false spares the text characters when
// a change affects colour or line style only.
void TFraObjForm::Report(bool TextLayout)
{
    FFeld->ResetPaths();
    if (TextLayout)
        FFeld->ResetTextChars();
    if (OnFormChanged)
        OnFormChanged(this);
}

// Passes the state on to the position frame, which takes a disabled height row as the sign for
// equal sides. Without that frame there is nothing to do.
void TFraObjForm::SetHoeheEnabled(bool Value)
{
    if (FFraLageGroesse)
        FFraLageGroesse->SetHoeheEnabled(Value);
}

// Feld must not be null, as it is used at once; the other two may be. All three are only
// remembered, so they have to outlive their use here or be replaced by another call.
void TFraObjForm::SetInfos(TFeldForm* Feld, TFraTextInfos* FraTextInfos, TFraLageGroesse* FraLageGroesse)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    FFraTextInfos = FraTextInfos;
    FFraLageGroesse = FraLageGroesse;
    TRahmenForm* form = Feld->RahmenForm();
    // A kind the list does not offer (a stored 3D star) selects nothing and stays as it is.
    CBFormType->SelectByData(intptr_t(Feld->FormTyp()));
    CBGleichseitig->SetChecked(Feld->Gleichseitig());
    CBAlteForm->SetChecked(form->Alt6EckForm());
    SetHoeheEnabled(!Feld->Gleichseitig());
    FraRundungen->SetInfos(&form->Rundungen(), Feld->FormTyp() == ftRoundRect);
    FraPolygonInfos->SetInfos(&form->FormInfos(), Feld->FormTyp());
    FraBuchtung->SetInfos(&form->Buchtungen(), false, false);
    FIKrFest->SetValue(form->Rundungen().RundungA() / 10.0);
    FIRahmenBreite->SetValue(Feld->RahmenBreite() / 10.0);
    (Feld->RahmenAuto() ? RBRaAuto : RBRaAngabe)->setChecked(true);
    PnRaAngabe->SetEnabled(!Feld->RahmenAuto());
    CBRahmenHell->SetInnerColor(Feld->RahmenHell());
    CBRahmenDunkel->SetInnerColor(Feld->RahmenDunkel());
    (form->FormInfos().Relativ() ? RBKrRelativ : RBKrFest)->setChecked(true);
    IIDStrHoehe->SetValue(Feld->DStrHoehe());
    // The order follows the values of the position enumeration, since the stored position is the
    // index. The check below keeps a larger stored value from reaching past the array; the buttons
    // then stay as they were.
    QRadioButton* const positionen[] = {RBDStrObenLinks, RBDStrObenRechts, RBDStrUntenLinks, RBDStrUntenRechts};
    if (Feld->DStrPosition() <= fdspUntenRechts)
        positionen[Feld->DStrPosition()]->setChecked(true);
    // Both states are read from the buttons, so this has to follow their setting above.
    PnKrRelativ->SetEnabled(RBKrRelativ->isChecked());
    PnKrFest->SetEnabled(RBKrFest->isChecked());
    // Reads the selected kind and the box for equal sides, so both must have been filled before.
    ShowFormArt();
    CPTafelLinien->SetChecked(Feld->TafelLinien());
    FITLDicke->SetValue(Feld->TLDicke() / 10.0);
    CBTLFarbe->SetGPColor(Feld->TLFarbe());
    CBTLStil->SetItemIndex(int32_t(Feld->TLStil()));
}

// The quadrant is used directly as the index, 2 for the button of 180°, so it has to lie between 0
// and 3.
void TFraObjForm::ShowDrehung()
{
    QRadioButton* const knoepfe[] = {RBDeg0, RBDeg90, RBDeg180, RBDeg270};
    knoepfe[FFeld->RahmenForm()->WinkelQuadrant()]->setChecked(true);
}

// Works in both directions: a kind selected in the list is first taken into the field, then page,
// inputs and help context are set up for the kind the field now has. With nothing selected the
// field's own kind decides. Needs a bound field.
void TFraObjForm::ShowFormArt()
{
    // SetInfos calls this with the flag already on and goes on filling controls afterwards.
    // Restoring the earlier value instead of clearing it keeps those last steps from counting as
    // edits.
    const bool updating = FUpdating;
    FUpdating = true;
    auto fertig = qScopeGuard([this, updating] { FUpdating = updating; });
    TRahmenForm* form = FFeld->RahmenForm();
    if (CBFormType->ItemIndex() >= 0) {
        const auto typ = TFormTyp(CBFormType->SelectedData());
        // Written only if it differs, so merely showing a field does not set its kind anew.
        if (typ != FFeld->FormTyp())
            FFeld->SetFormTyp(typ);
    }
    const TFormTyp typ = FFeld->FormTyp();
    const bool gleich = CBGleichseitig->Checked();
    // For the kinds on the simple page. They offer equal sides, so the height row follows that
    // box, whereas the helper below opens the height row regardless of it.
    const auto einfach = [&](bool Rundung, bool AlteForm, int32_t Hilfe) {
        PCFormArt->setCurrentWidget(TSSimply);
        FraRundungen->setVisible(Rundung);
        CBAlteForm->setVisible(AlteForm);
        SetHoeheEnabled(!gleich);
        FHelpContext = Hilfe;
    };
    // A Hilfe of 0 leaves the help context of the form shown before in place.
    const auto seite = [&](QWidget* Page, int32_t Hilfe) {
        PCFormArt->setCurrentWidget(Page);
        SetHoeheEnabled(true);
        if (Hilfe > 0)
            FHelpContext = Hilfe;
    };
    switch (typ) {
    case ftRechteck:
    case ftOval:
    case ftEllipse:
    case ftRaute: einfach(false, false, 18); break;
    case ftSechseckH:
    case ftSechseckV: einfach(false, true, 18); break;
    // Rounded rectangle and octagon share the corner inputs; the flag passed to ChangeTyp tells
    // them apart, true for the rectangle.
    case ftRoundRect:
        einfach(true, false, 21);
        FraRundungen->ChangeTyp(true);
        break;
    case ftAchteck:
        einfach(true, false, 14);
        FraRundungen->ChangeTyp(false);
        break;
    case ftPolygon:
    case ftStern:
    case ftSternPoly:
    case ftSternAbger:
    case ftSternKonkav:
    case ftSternWeihn:
    case ftStern3D: {
        // The 3D star has no entry, so its number stays 0 and the help context is not changed.
        constexpr std::pair<TFormTyp, int32_t> hilfen[] = {{ftPolygon, 32},     {ftStern, 36},       {ftSternPoly, 33},
                                                           {ftSternAbger, 201}, {ftSternKonkav, 203}, {ftSternWeihn, 205}};
        int32_t hilfe = 0;
        for (const auto& [t, h] : hilfen)
            if (t == typ)
                hilfe = h;
        seite(TSPolygon, hilfe);
        FraPolygonInfos->ChangeTyp(typ);
        break;
    }
    case ftKreuz1:
    case ftKreuz2:
    case ftKreuz3:
        seite(TSKreuz, typ == ftKreuz1 ? 28 : typ == ftKreuz2 ? 29 : 27);
        // The stored value may come from a form that allows up to 100, so it is limited for the
        // display: 80 is shown as 45. As the update flag is on, the field keeps its 80 until the
        // user edits the input.
        IIKrRelativ->SetValue(std::clamp(form->FormInfos().RelValue(), 0, 45));
        break;
    case ftParallel:
    case ftTrapez:
        seite(TSParalell, typ == ftParallel ? 30 : 39);
        // Only the wording changes with the kind. The input is not moved, so both texts must begin
        // with the same lead and the same run of blanks.
        if (typ == ftParallel) {
            LbBasisseite->setText(QStringLiteral("Die Basisseite hat eine Länge"));
            LbBasisLaenge->setText(QStringLiteral("von                      % der entsprechenden Feldseite."));
        } else {
            LbBasisseite->setText(QStringLiteral("Die der Basisseite gegenüberliegende Seite hat eine Länge"));
            LbBasisLaenge->setText(QStringLiteral("von                      % der Basisseite."));
        }
        ShowDrehung();
        // The input of this page takes the whole range, so a value entered for a cross appears
        // here unchanged.
        IIRelBasis->SetValue(std::clamp(form->FormInfos().RelValue(), 0, 100));
        break;
    case ftErhTafel:
    case ftVertTafel: seite(TSRahmen, typ == ftErhTafel ? 37 : 38); break;
    case ftDiagStreifen:
        PCFormArt->setCurrentWidget(TSStreifen);
        FHelpContext = 39;
        break;
    case ftKissen:
    case ftZylinder: seite(TSKissen, 0); break;
    }
    FitPages();
    if (OnHelpContext)
        OnHelpContext(this, FHelpContext);
    // The text frame is told on each run, even if the kind is the same as before. The diagonal
    // stripe hands over a set of three text directions, joined bit by bit; every other kind hands
    // over the empty set, which replaces that of a stripe shown earlier.
    if (FFraTextInfos)
        FFraTextInfos->FormChanged(typ == ftDiagStreifen ? TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen) |
                                                               TextRichtungBit(trFormFuellung)
                                                         : TTextRichtungen{});
}
