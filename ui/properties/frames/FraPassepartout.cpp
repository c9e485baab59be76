/*
 * Shows the values of a bound outline, size rule or mat field in input controls and writes a
 * user's edit straight back into that object. SetInfos keeps a plain pointer, which it does not
 * own, and fills the controls while FUpdating is set, so that the writing handlers return early.
 * Later an edit runs through a handler that converts the shown unit to the stored one, calls the
 * setter and then reports to the host. The two frames for a mat field nest a TFraPPInnerSize and
 * pass its reports on. The bound object must not be null and must outlive the binding.
 */
#include "ui/properties/frames/FraPassepartout.h"

#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FraFuellung3.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/LineStyleBox.h"
#include "pictures/ImageInfos.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraShape.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The range message of the passe-partout frames.
std::unique_ptr<TExtDialog> PPRangeMsg(QWidget* Owner)
{
    return MakeRangeErrorMsg(Owner, QStringLiteral("Der eingegebene Wert muss"));
}

// A page of the settings holding one frame.
template <class TFrame>
TFrame* PPPageFrame(QStackedWidget* Pages, QWidget*& Page)
{
    // The page goes back through the reference because ShowFormPage picks pages by pointer, not by
    // index; the order in which pages are added therefore does not matter. Page and frame belong
    // to their Qt parents, so nobody deletes them by hand.
    Page = new QWidget(Pages);
    Pages->addWidget(Page);
    auto* l = new QVBoxLayout(Page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* f = new TFrame(Page);
    l->addWidget(f);
    // The stretch takes the spare height, so a frame lower than its page stays at the top.
    l->addStretch(1);
    return f;
}

// A list whose longest item does not set the frame's width (the panel is narrow; a dialog widens it).
void PPNarrowCombo(QComboBox* Box)
{
    // With this policy the width follows the minimum length set below and not the items, so adding
    // a longer text later does not widen the panel.
    Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Box->setMinimumContentsLength(18);
}

// Sets Flag for the scope and restores what it was.
auto PPHold(bool& Flag)
{
    // Restoring the old value instead of plain false makes holds nest: SetInfos holds FUpdating
    // and calls ShowFormPage, which holds it again. The inner guard puts back true, and only the
    // outer one ends the quiet phase. The caller has to keep the result in a named variable, since
    // a discarded guard would restore the flag at once.
    const bool before = Flag;
    Flag = true;
    return qScopeGuard([&Flag, before] { Flag = before; });
}

} // namespace

// ---------------------------------------------------------------- one outline

TFraPPFormInfo::TFraPPFormInfo(QWidget* Owner) : TCustomControlBase(Owner)
{
    // The same number is the start value of FHelpContext; ShowFormPage later keeps the property
    // and the field in step.
    setProperty("HelpContext", 236);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);

    GBFormUmriss = new TKalGroupBox(this);
    GBFormUmriss->SetCaption(QStringLiteral("Umriss der Form:"));
    auto* umriss = new QVBoxLayout(GBFormUmriss);
    BGFormUmriss = new TBitmapGrid(GBFormUmriss);
    BGFormUmriss->setAccessibleName(QStringLiteral("Umriss der Form"));
    // The cell size also sets the smallest size of the picker. If scaling leaves 36 by 43 as they
    // are, that is 6 * 36 = 216 wide plus scroll bar and frame, and 3 * 43 + 21 = 150 high plus
    // frame; the integer division drops the half pixel of the cut row.
    const int32_t breite = ScaleToDpi(36);
    const int32_t hoehe = ScaleToDpi(43);
    BGFormUmriss->SetDefaultColWidth(breite);
    BGFormUmriss->SetDefaultRowHeight(hoehe);
    BGFormUmriss->SetColCount(6);
    // Six forms across and three and a half rows at least; beyond that the picker fills its page with
    // as many columns as fit.
    BGFormUmriss->setMinimumSize(6 * breite + BGFormUmriss->verticalScrollBar()->sizeHint().width() +
                                     2 * BGFormUmriss->frameWidth(),
                                 3 * hoehe + hoehe / 2 + 2 * BGFormUmriss->frameWidth());
    BGFormUmriss->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    BGFormUmriss->SetFitColumns(true);
    PassepartoutFormen()->FillBitmapGrid(BGFormUmriss);
    // Index counts from zero, so the first cell is announced as "Form 1".
    BGFormUmriss->CellName = [](intptr_t, int32_t Index) { return QStringLiteral("Form %1").arg(Index + 1); };
    // The data of a cell is the address of a TPassepartoutForm carried as an integer. A cell
    // without a form, or a form without a bitmap, is painted in the base colour so that no old
    // pixels stay behind.
    BGFormUmriss->OnDrawCell = [](TBitmapGrid* Grid, int32_t, int32_t, intptr_t Data, TRect& Rect, bool,
                                  QPainter* Canvas) {
        const auto* form = Data > 0 ? reinterpret_cast<const TPassepartoutForm*>(Data) : nullptr;
        if (form && form->Bitmap())
            Canvas->drawImage(Rect.ToQRect(), form->Bitmap()->QtImage());
        else
            Canvas->fillRect(Rect.ToQRect(), Grid->palette().base());
    };
    // Cells without a form are ignored, so a click beside the last form keeps the current one. The
    // form is set before ShowFormPage runs, because that method reads the type and the alter
    // values from the outline; the host is told last and finds outline and page in agreement.
    BGFormUmriss->OnSelectCell = [this](TBitmapGrid*, int32_t, int32_t, intptr_t Data) {
        if (FUpdating || !FInfos || Data <= 0)
            return;
        FInfos->SetPPForm(reinterpret_cast<TPassepartoutForm*>(Data));
        ShowFormPage();
        DoChanged();
    };
    umriss->addWidget(BGFormUmriss);
    haupt->addWidget(GBFormUmriss, 1);

    // The settings of the form kind, on pages without tabs.
    PCAngaben = new QStackedWidget(this);
    haupt->addWidget(PCAngaben);
    FraRundungen = PPPageFrame<TFraRundungen>(PCAngaben, TSRundungen);
    FraBuchtung = PPPageFrame<TFraBuchtung>(PCAngaben, TSBuchtungen);
    FraShapeInfos = PPPageFrame<TFraShape>(PCAngaben, TSShapeInfos);
    FraPolygonInfos = PPPageFrame<TFraPolygonInfos>(PCAngaben, TSPolygon);
    TSKreuz = new QWidget(PCAngaben);
    PCAngaben->addWidget(TSKreuz);
    {
        // The cross inputs come from a shared builder that returns them in a struct; the pointers
        // are copied into the members because the struct ends with this block. The start values
        // are set before the handlers are attached further down, so they reach neither an outline
        // nor the host.
        const TKreuzInputs kreuz = BuildKreuzInputs(TSKreuz, true);
        RBKrRelativ = kreuz.RBKrRelativ;
        RBKrFest = kreuz.RBKrFest;
        PnKrRelativ = kreuz.PnKrRelativ;
        PnKrFest = kreuz.PnKrFest;
        IIKrRelativ = kreuz.IIKrRelativ;
        FIKrFest = kreuz.FIKrFest;
        FIKrFest->SetValue(30.0);
        RBKrRelativ->setChecked(true);
        UpdateKreuzPanels();
    }
    haupt->addStretch(1);

    // The dialog has to exist before the handler is made, as the handler gets only its raw
    // pointer. The member owns the dialog and must keep it for as long as the inputs can report a
    // range error.
    MsgRangeError = PPRangeMsg(this);
    const TInputRangeError range = RangeErrorHandler(MsgRangeError.get());
    FraRundungen->SetOnRangeError(range);
    FraBuchtung->SetOnRangeError(range);
    FraPolygonInfos->SetOnRangeError(range);

    FraPolygonInfos->OnChange = [this](TObject*) { DoChanged(); };
    // The alter values reach the outline's own shape before the host hears of them.
    FraShapeInfos->OnChange = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->UpdateShape();
        DoChanged();
    };
    // The outline stores ten times the shown number: 30.0 in the input becomes 300. SetInfos
    // divides by ten again, so both places have to change together. The value lives in the
    // rounding settings, not in a field of its own for crosses.
    FIKrFest->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->Rundungen()->SetRundungA(float(FIKrFest->Value() * 10.0));
        DoChanged();
    };
    // The cap of 45 applies on the way in and, in ShowFormPage, on the way out; an entry of 50 is
    // stored as 45.
    IIKrRelativ->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->FormInfos()->SetRelValue(std::min(IIKrRelativ->Value(), 45));
        DoChanged();
    };
    // Hooked to clicked, which Qt emits for user action but not for setChecked; filling the radio
    // buttons in SetInfos therefore does not come through here. The lambda is copied into both
    // connections, since the local one ends with the constructor.
    const auto kreuzArt = [this](bool Relativ) {
        if (FUpdating || !FInfos)
            return;
        UpdateKreuzPanels();
        FInfos->FormInfos()->SetRelativ(Relativ);
        DoChanged();
    };
    connect(RBKrRelativ, &QRadioButton::clicked, this, [kreuzArt] { kreuzArt(true); });
    connect(RBKrFest, &QRadioButton::clicked, this, [kreuzArt] { kreuzArt(false); });
    // Until an outline is bound there is no page to show, and FormPage answers with nullptr.
    PCAngaben->hide();
}

// Defined here and not in the header, because the unique_ptr to TExtDialog needs the complete type
// for its deletion and the header only declares the class.
TFraPPFormInfo::~TFraPPFormInfo() = default;

// The roundings and the bulges get the host's handler directly and bypass DoChanged, so the host
// must not count on this frame being the sender. The polygon, the alter values, the cross inputs
// and the picker go through DoChanged, which reads FOnChanged at the time of the call.
void TFraPPFormInfo::SetOnChanged(const TNotifyEvent& Handler)
{
    FOnChanged = Handler;
    FraRundungen->OnChange = Handler;
    FraBuchtung->OnChange = Handler;
}

// FUpdating is not tested here; a handler that can fire while inputs are being filled has to test
// it before it calls.
void TFraPPFormInfo::DoChanged()
{
    if (FOnChanged)
        FOnChanged(this);
}

// Reads the radio buttons and not the outline, so it must run after they have been set.
void TFraPPFormInfo::UpdateKreuzPanels()
{
    PnKrFest->SetEnabled(RBKrFest->isChecked());
    PnKrRelativ->SetEnabled(RBKrRelativ->isChecked());
}

// Asks isHidden and not isVisible: a page counts as shown even while the window around it is not
// on screen yet, since only an explicit hide of the stack gives nullptr.
QWidget* TFraPPFormInfo::FormPage() const { return PCAngaben->isHidden() ? nullptr : PCAngaben->currentWidget(); }

// Binds the frame to an outline and fills all its settings, also those on pages not shown now, so
// that a later change of form finds them bound. The alter values are the exception: they depend on
// the form and are bound in ShowFormPage. FInfos has to be set before that call, which returns at
// once without it.
void TFraPPFormInfo::SetInfos(TPassepartoutInfo* Infos)
{
    auto fertig = PPHold(FUpdating);
    FInfos = Infos;
    // The picker is given the form's address, the same kind of value its cells carry as data. Any
    // selection event this causes is stopped by FUpdating.
    BGFormUmriss->SetValue(reinterpret_cast<intptr_t>(Infos->PPForm()));
    const TPassepartoutTyp typ = Infos->PPTyp();
    FraRundungen->SetInfos(Infos->Rundungen(), typ == pptRoundRect);
    FraBuchtung->SetInfos(Infos->Buchtungen(), false, false);
    FraPolygonInfos->SetInfos(Infos->FormInfos(), typ);
    FIKrFest->SetValue(double(Infos->Rundungen()->RundungA()) / 10.0);
    (Infos->FormInfos()->Relativ() ? RBKrRelativ : RBKrFest)->setChecked(true);
    UpdateKreuzPanels();
    ShowFormPage();
}

// Chooses the settings page from the type of the bound form, refreshes what depends on that type
// and fits the height of the stack. Runs after binding and after each pick in the grid. A type
// without settings leaves seite at nullptr, which hides the whole stack.
void TFraPPFormInfo::ShowFormPage()
{
    if (!FInfos)
        return;
    // Filling the page's inputs is no edit.
    auto fertig = PPHold(FUpdating);
    const TPassepartoutTyp typ = FInfos->PPTyp();
    // Rounded rectangle and octagon share one page; the flag tells the frame which of the two it
    // is serving. It is true for the rectangle only.
    FraRundungen->ChangeTyp(typ == pptRoundRect);
    QWidget* seite = nullptr;
    FHelpContext = 236;
    switch (typ) {
    case pptRoundRect:
    case pptAchteck: seite = TSRundungen; break;
    case pptPolygon:
    case pptSternPoly:
    case pptSternKonkav:
    case pptSternWeihn:
        seite = TSPolygon;
        FraPolygonInfos->ChangeTyp(typ);
        break;
    case pptKreuz1:
    case pptKreuz2:
    case pptKreuz3:
        seite = TSKreuz;
        // Only the display is capped: a stored 60 shows as 45, and because FUpdating is held the
        // outline keeps 60 until the user edits the input.
        IIKrRelativ->SetValue(std::min(FInfos->FormInfos()->RelValue(), 45));
        FHelpContext = typ == pptKreuz1 ? 28 : typ == pptKreuz2 ? 29 : 27;
        break;
    case pptKissen:
    case pptZylinder: seite = TSBuchtungen; break;
    case pptRectHKoncav:
    case pptRectVKoncav:
    case pptRectKoncav:
    case pptRectHKonvex:
    case pptRectVKonvex:
    case pptRectKonvex:
        seite = TSShapeInfos;
        // The alter values belong to the picked form, so this binding must be renewed whenever the
        // form changes, even if the page stays the same.
        FraShapeInfos->SetInfos(FInfos->ShapeInfos(), FInfos->PPForm()->GetAlterValues());
        break;
    default: break;
    }
    setProperty("HelpContext", FHelpContext);
    // The frame is as high as the page shown: the others do not count.
    for (int32_t i = 0; i < PCAngaben->count(); ++i) {
        // QStackedWidget takes its size hint from the largest page but skips pages whose policy is
        // Ignored. The policies must be reset on each change of page, or the stack would keep the
        // height of an earlier one.
        QWidget* w = PCAngaben->widget(i);
        const QSizePolicy::Policy p = w == seite ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        w->setSizePolicy(p, p);
    }
    if (seite)
        PCAngaben->setCurrentWidget(seite);
    PCAngaben->setVisible(seite != nullptr);
    PCAngaben->updateGeometry();
}

// ---------------------------------------------------------------- a size rule

TFraPPInnerSize::TFraPPInnerSize(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PCGroessenArt = new QTabWidget(this);
    PCGroessenArt->setAccessibleName(QStringLiteral("Art der Größe"));
    // The three tabs always show whole: the frame is never narrower than they are.
    PCGroessenArt->setUsesScrollButtons(false);
    PCGroessenArt->setElideMode(Qt::ElideNone);
    haupt->addWidget(PCGroessenArt);

    // Created without a parent; addTab hands the page to the tab widget, which then owns it. The
    // same holds for the two margin pages.
    TSRelativ = new QWidget;
    {
        auto* l = new QVBoxLayout(TSRelativ);
        l->addWidget(new QLabel(QStringLiteral("... ergibt sich aus der relativen Größe"), TSRelativ));
        auto* row = new QHBoxLayout;
        LbRelativ = new QLabel(QStringLiteral("der inneren zur äußeren Form:"), TSRelativ);
        row->addWidget(LbRelativ);
        FIRelativ = NewShapeInput(TSRelativ, 30, 100, QStringLiteral("Relative Größe"));
        FIRelativ->SetValue(30.0);
        LbRelativ->setBuddy(FIRelativ);
        row->addWidget(FIRelativ);
        row->addWidget(new QLabel(QStringLiteral("%"), TSRelativ));
        row->addStretch(1);
        l->addLayout(row);
        l->addStretch(1);
    }
    PCGroessenArt->addTab(TSRelativ, QStringLiteral("Relative Größe"));

    // The four margins around a panel that stands for the inner form.
    const auto abstaende = [](QWidget* Page, const QString& Caption, const QString& Einheit, double Max,
                              std::array<TFloatInput*, 4>& Inputs, TKalPanel*& Innen) {
        auto* l = new QVBoxLayout(Page);
        auto* gb = new TKalGroupBox(Page);
        gb->SetCaption(Caption);
        auto* g = new QGridLayout(gb);
        static constexpr const char* Seiten[4] = {"links", "oben", "rechts", "unten"};
        for (size_t i = 0; i < 4; ++i)
            Inputs[i] = NewShapeInput(gb, 0, Max,
                                     QStringLiteral("Abstand %1 (%2)").arg(QString::fromLatin1(Seiten[i]), Einheit));
        Innen = new TKalPanel(gb);
        Innen->SetBevelOuter(bvLowered);
        Innen->SetCaption(QStringLiteral("Innere Form"));
        Innen->setMinimumSize(ScaleToDpi(90), ScaleToDpi(36));
        g->addWidget(Inputs[1], 0, 1, Qt::AlignCenter);
        g->addWidget(Inputs[0], 1, 0, Qt::AlignVCenter);
        g->addWidget(Innen, 1, 1);
        g->addWidget(Inputs[2], 1, 2, Qt::AlignVCenter);
        g->addWidget(Inputs[3], 2, 1, Qt::AlignCenter);
        l->addWidget(gb);
        l->addStretch(1);
    };
    TSRelAbstand = new QWidget;
    abstaende(TSRelAbstand, QStringLiteral("Abstände (%):"), QStringLiteral("%"), 40, FIRelAbstand, PnRelInnereForm);
    PCGroessenArt->addTab(TSRelAbstand, QStringLiteral("Relative Abstände"));
    TSAbsAbstand = new QWidget;
    abstaende(TSAbsAbstand, QStringLiteral("Abstände (in mm):"), QStringLiteral("mm"), 30, FIAbsAbstand,
              PnAbsInnereForm);
    PCGroessenArt->addTab(TSAbsAbstand, QStringLiteral("Absolute Abstände"));

    // Shown in percent, stored as a fraction: 75 is written as 0.75.
    FIRelativ->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetRelative(float(FIRelativ->Value() / 100.0));
        Report();
    };
    using TSetter = void (TPPFormSize::*)(float);
    // One setter for each side in the order of the input arrays; a changed order here would write
    // a margin to the wrong side. Being static, the tables can be used in the lambdas without
    // capture and live on after the constructor.
    static constexpr TSetter RelSetter[4] = {&TPPFormSize::SetRelMarginLeft, &TPPFormSize::SetRelMarginTop,
                                             &TPPFormSize::SetRelMarginRight, &TPPFormSize::SetRelMarginBottom};
    static constexpr TSetter AbsSetter[4] = {&TPPFormSize::SetAbsMarginLeft, &TPPFormSize::SetAbsMarginTop,
                                             &TPPFormSize::SetAbsMarginRight, &TPPFormSize::SetAbsMarginBottom};
    for (size_t i = 0; i < 4; ++i) {
        TFloatInput* rel = FIRelAbstand[i];
        // The input and the index are captured by value because both end with the loop pass.
        // Relative margins are stored as fractions, so 12 % becomes 0.12.
        rel->OnChangeValue = [this, rel, i](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*RelSetter[i])(float(rel->Value() / 100.0));
            Report();
        };
        TFloatInput* abs = FIAbsAbstand[i];
        // Absolute margins are stored in tenths of a millimetre: 2.5 mm becomes 25.
        abs->OnChangeValue = [this, abs, i](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*AbsSetter[i])(float(abs->Value() * 10.0));
            Report();
        };
    }
    // The tab index is cast to the size type, so the tabs must stay in the order of the enum. Qt
    // sends -1 when no tab is left, which the lower bound catches. Only the type is switched; the
    // values of the other two pages stay stored.
    connect(PCGroessenArt, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FUpdating || !FInfos || Index < 0 || Index > int(fstAbsAbstand))
            return;
        FInfos->SetSizeType(TPPFormSizeType(Index));
        Report();
    });
}

// Does not test FUpdating, as each handler above has done so before it wrote.
void TFraPPInnerSize::Report()
{
    if (OnChanged)
        OnChanged(this);
}

// Changes texts only and may be called before or after binding. Without it the panels keep the
// caption "Innere Form" and the label speaks of the inner and the outer form.
void TFraPPInnerSize::Init(const QString& FormCaption, const QString& RelativText)
{
    PnRelInnereForm->SetCaption(FormCaption);
    PnAbsInnereForm->SetCaption(FormCaption);
    LbRelativ->setText(RelativText);
}

void TFraPPInnerSize::SetOnRangeError(const TInputRangeError& Handler)
{
    FIRelativ->OnRangeError = Handler;
    for (size_t i = 0; i < 4; ++i) {
        FIRelAbstand[i]->OnRangeError = Handler;
        FIAbsAbstand[i]->OnRangeError = Handler;
    }
}

// Fills all three pages whatever the size type, so the user can switch tabs and see the stored
// numbers. The factors undo those of the handlers: 0.3 shows as 30, and a margin of 125 shows as
// 12.5 mm.
void TFraPPInnerSize::SetInfos(TPPFormSize* Infos)
{
    auto fertig = PPHold(FUpdating);
    FInfos = Infos;
    // A size type from a newer file shows the first page and stays as it is.
    const int32_t art = Infos->SizeType() <= fstAbsAbstand ? int32_t(Infos->SizeType()) : 0;
    // Changing the tab emits currentChanged; the held flag keeps that handler from writing the
    // index back and so from replacing an unknown size type with the first one.
    PCGroessenArt->setCurrentIndex(art);
    FIRelativ->SetValue(double(Infos->Relative()) * 100.0);
    const float rel[4] = {Infos->RelMarginLeft(), Infos->RelMarginTop(), Infos->RelMarginRight(),
                          Infos->RelMarginBottom()};
    const float abs[4] = {Infos->AbsMarginLeft(), Infos->AbsMarginTop(), Infos->AbsMarginRight(),
                          Infos->AbsMarginBottom()};
    for (size_t i = 0; i < 4; ++i) {
        FIRelAbstand[i]->SetValue(double(rel[i]) * 100.0);
        FIAbsAbstand[i]->SetValue(double(abs[i]) / 10.0);
    }
}

// ---------------------------------------------------------------- the edge

TFraPPRahmenInfos::TFraPPRahmenInfos(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 238);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    FraFuellung = new TFraFuellung3(this);
    haupt->addWidget(FraFuellung);

    auto* linien = new QGridLayout;
    const auto linie = [this, linien](int32_t Row, const QString& Caption) {
        auto* lb = new QLabel(Caption, this);
        auto* box = new TLineStyleBox(this);
        // The accessible name is the caption without its last character, the colon, so a caption
        // passed in here has to end with one.
        box->setAccessibleName(Caption.chopped(1));
        box->setMinimumWidth(ScaleToDpi(180));
        box->setMinimumHeight(ScaleToDpi(24));
        lb->setBuddy(box->ComboBox());
        box->OnBtnClick = AskBoxColor;
        linien->addWidget(lb, Row, 0);
        linien->addWidget(box, Row, 1);
        return box;
    };
    LSBOuterLine = linie(0, QStringLiteral("Äußere Linie:"));
    LSBInnerLine = linie(1, QStringLiteral("Innere Linie:"));
    // The empty third column takes the spare width, which keeps the line boxes beside their
    // labels.
    linien->setColumnStretch(2, 1);
    haupt->addLayout(linien);

    // The long caption wraps in the narrow panel.
    auto* breite = new QLabel(QStringLiteral("Breite des Randes (Bereich zwischen äußerer und innerer Form):"), this);
    breite->setWordWrap(true);
    haupt->addWidget(breite);
    FraInnerSize = new TFraPPInnerSize(this);
    FraInnerSize->setAccessibleName(QStringLiteral("Breite des Randes"));
    haupt->addWidget(FraInnerSize);

    PnErhaben = new TKalPanel(this);
    {
        auto* l = new QHBoxLayout(PnErhaben);
        CBErhaben = new TMyCheckBox(PnErhaben);
        CBErhaben->setText(QStringLiteral("Erhaben anzeigen:"));
        l->addWidget(CBErhaben);
        LbRaisedWidth = new QLabel(QStringLiteral("Effektbreite:"), PnErhaben);
        l->addWidget(LbRaisedWidth);
        FIRaisedWidth = new TFloatInput(PnErhaben);
        FIRaisedWidth->SetPrecision(1);
        FIRaisedWidth->SetAutoRange(false);
        FIRaisedWidth->SetMin(0.1);
        FIRaisedWidth->SetMax(5.0);
        FIRaisedWidth->setAccessibleName(QStringLiteral("Effektbreite"));
        l->addWidget(FIRaisedWidth);
    }
    PnErhaben->hide();
    haupt->addWidget(PnErhaben);
    haupt->addStretch(1);

    MsgRangeError = PPRangeMsg(this);
    const TInputRangeError range = RangeErrorHandler(MsgRangeError.get());
    FraInnerSize->SetOnRangeError(range);
    FIRaisedWidth->OnRangeError = range;

    // Both handlers only pass the report on: the nested size frame has already written to its own
    // object by then.
    FraFuellung->OnChange = [this](TObject*) { Report(); };
    FraInnerSize->OnChanged = [this](TObject*) { Report(); };
    LSBOuterLine->OnChanged = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // Here GetInfos goes from the box to the field: the line style of the field is the target
        // and is filled before the host hears of the change.
        LSBOuterLine->GetInfos(FFeld->OuterLine());
        Report();
    };
    LSBInnerLine->OnChanged = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        LSBInnerLine->GetInfos(FFeld->InnerLine());
        Report();
    };
}

TFraPPRahmenInfos::~TFraPPRahmenInfos() = default;

// Tests the flag itself because the nested frames report through it, and their own flags do not
// cover the time in which this frame is being filled.
void TFraPPRahmenInfos::Report()
{
    if (!FUpdating && FFeld && OnChanged)
        OnChanged(this);
}

void TFraPPRahmenInfos::SetInfos(TFeldPassepartout* Feld)
{
    auto fertig = PPHold(FUpdating);
    FFeld = Feld;
    FraInnerSize->SetInfos(Feld->InnerSize());
    FraFuellung->SetFillInfo(Feld->FrameFill(), true, nullptr);
    LSBOuterLine->SetInfos(Feld->OuterLine());
    LSBInnerLine->SetInfos(Feld->InnerLine());
    CBErhaben->SetChecked(Feld->FrameRaised());
    // The effect width is stored in tenths too: 15 shows as 1.5, and the limits 0.1 and 5.0 stand
    // for 1 and 50.
    FIRaisedWidth->SetValue(double(Feld->RaisedWidth()) / 10.0);
    FIRaisedWidth->setEnabled(Feld->FrameRaised());
    LbRaisedWidth->setEnabled(Feld->FrameRaised());
}

// ---------------------------------------------------------------- the opening

std::function<bool(TImageInfos*)>& TFraPPFuellung::ChooseImageHook()
{
    static std::function<bool(TImageInfos*)> hook = [](TImageInfos* Bild) {
        return TDlgBildQuelle::Execute(Bild, false);
    };
    return hook;
}

TFraPPFuellung::TFraPPFuellung(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 237);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    FraFuellung = new TFraFuellung3(this);
    haupt->addWidget(FraFuellung);

    CPBildAnzeigen = new TKalCheckPanel(this);
    CPBildAnzeigen->SetCaption(QStringLiteral("Zusätzlich ein Bild anzeigen:"));
    CPBildAnzeigen->CheckBox()->setAccessibleName(QStringLiteral("Zusätzlich ein Bild anzeigen:"));
    auto* bild = new QGridLayout(CPBildAnzeigen);
    bild->setContentsMargins(4, 22, 4, 4);
    BtnBild = new TImgSpeedBtn(CPBildAnzeigen);
    const int32_t bildIndex = ThemeImageIndex(QStringLiteral("image-x-generic"), 22);
    BtnBild->SetEnabledImages(ThemeImages(22));
    BtnBild->SetDisabledImages(ThemeImages(22));
    BtnBild->SetEnabledIndex(bildIndex);
    BtnBild->SetDisabledIndex(bildIndex);
    BtnBild->setFixedSize(30, 30);
    BtnBild->setToolTip(QStringLiteral("Bild auswählen"));
    BtnBild->setAccessibleName(QStringLiteral("Bild auswählen"));
    bild->addWidget(BtnBild, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    CBImageAspect = new TDataComboBox(CPBildAnzeigen);
    CBImageAspect->SetStyle(csDropDownList);
    PPNarrowCombo(CBImageAspect);
    CBImageAspect->setAccessibleName(QStringLiteral("Seitenverhältnis"));
    CBImageAspect->AddData(QStringLiteral("Keine Anpassung des Seitenverhältnisses"), iarKeine);
    CBImageAspect->AddData(QStringLiteral("Seitenverhältnis der äußeren Form an Bild anpassen"), iarÄußere);
    CBImageAspect->AddData(QStringLiteral("Seitenverhältnis der inneren Form an Bild anpassen"), iarInnere);
    CBImageAspect->AddData(QStringLiteral("Seitenverhältnis des Bildes beibehalten"), iarImage);
    bild->addWidget(CBImageAspect, 0, 1);
    PnAusrichtung = new TKalPanel(CPBildAnzeigen);
    {
        auto* l = new QVBoxLayout(PnAusrichtung);
        l->setContentsMargins(0, 0, 0, 0);
        CBBildHAusr = new TDataComboBox(PnAusrichtung);
        CBBildHAusr->SetStyle(csDropDownList);
        PPNarrowCombo(CBBildHAusr);
        CBBildHAusr->setAccessibleName(QStringLiteral("Horizontale Ausrichtung"));
        // The position in the list is cast to THAlignment and back, so the items must stay in the
        // order of that enum. The same goes for the vertical list and TVAlignment, whereas the
        // aspect list carries its enum value as data and may be reordered.
        for (const char* text : {"Objekt an linken Feldrand", "Objekt horizontal zentrieren", "Objekt an rechten Feldrand"})
            CBBildHAusr->Items()->Add(QString::fromUtf8(text));
        l->addWidget(CBBildHAusr);
        CBBildVAusr = new TDataComboBox(PnAusrichtung);
        CBBildVAusr->SetStyle(csDropDownList);
        PPNarrowCombo(CBBildVAusr);
        CBBildVAusr->setAccessibleName(QStringLiteral("Vertikale Ausrichtung"));
        for (const char* text : {"Objekt an oberen Feldrand", "Objekt vertikal zentrieren", "Objekt an unteren Feldrand"})
            CBBildVAusr->Items()->Add(QString::fromUtf8(text));
        l->addWidget(CBBildVAusr);
    }
    bild->addWidget(PnAusrichtung, 1, 1);
    FraImageSize = new TFraPPInnerSize(CPBildAnzeigen);
    bild->addWidget(FraImageSize, 2, 0, 1, 2);
    bild->setColumnStretch(1, 1);
    // Set before OnChecked is attached, so this start state runs no handler and opens no dialog.
    CPBildAnzeigen->SetChecked(true);
    haupt->addWidget(CPBildAnzeigen);
    haupt->addStretch(1);

    FraFuellung->OnChange = [this](TObject*) { Report(); };
    FraImageSize->OnChanged = [this](TObject*) { Report(); };
    MsgRangeError = PPRangeMsg(this);
    FraImageSize->SetOnRangeError(RangeErrorHandler(MsgRangeError.get()));
    FraImageSize->Init(QStringLiteral("Bild"), QStringLiteral("des Bildes zur inneren Form:"));

    CBImageAspect->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld || CBImageAspect->ItemIndex() < 0)
            return;
        // The field has to be written first, since UpdateAusrichtung reads the aspect rule from
        // it.
        FFeld->SetBildAspect(TPPImageAspectRatio(CBImageAspect->SelectedData()));
        UpdateAusrichtung();
        Report();
    };
    CBBildHAusr->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld || CBBildHAusr->ItemIndex() < 0)
            return;
        FFeld->SetBildHAusr(THAlignment(CBBildHAusr->ItemIndex()));
        Report();
    };
    CBBildVAusr->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld || CBBildVAusr->ItemIndex() < 0)
            return;
        FFeld->SetBildVAusr(TVAlignment(CBBildVAusr->ItemIndex()));
        Report();
    };
    // The placement lists are updated even while the frame is being filled; only writing and
    // reporting are held back. If a picture is chosen, OnImageChanged has already told the host
    // and the return avoids a second report. If the dialog is cancelled, the picture stays
    // switched on though empty, and the ordinary report follows.
    CPBildAnzeigen->OnChecked = [this](TObject*) {
        UpdateAusrichtung();
        if (FUpdating || !FFeld)
            return;
        FFeld->SetZeigeBild(CPBildAnzeigen->Checked());
        // Shown without a picture: the picture dialog opens at once. The shown state is a change of
        // its own, reported also when no picture was chosen.
        if (CPBildAnzeigen->Checked() && FFeld->InnerBild()->Empty() && ChooseImage())
            return;
        Report();
    };
    BtnBild->OnClick = [this](TObject*) { BtnBildClick(); };
}

TFraPPFuellung::~TFraPPFuellung() = default;

void TFraPPFuellung::Report()
{
    if (!FUpdating && FFeld && OnChanged)
        OnChanged(this);
}

// Placement can be set only when the picture is switched on and the outer form takes its aspect
// ratio. The switch is read from the panel and the rule from the field; with no field bound the
// lists are disabled.
void TFraPPFuellung::UpdateAusrichtung()
{
    PnAusrichtung->SetEnabled(CPBildAnzeigen->Checked() && FFeld && FFeld->BildAspect() == iarÄußere);
}

// The result can be dropped: a cancelled dialog changed nothing to report, and a choice has been
// reported inside.
void TFraPPFuellung::BtnBildClick() { ChooseImage(); }

// The dialog works on the field's own picture object. InvalidateBild comes before the event so
// that a host which redraws in its handler does so after the field was told of the new picture.
bool TFraPPFuellung::ChooseImage()
{
    if (!FFeld || !ChooseImageHook()(FFeld->InnerBild()))
        return false;
    FFeld->InvalidateBild();
    if (OnImageChanged)
        OnImageChanged(this);
    return true;
}

// FFeld is set first and UpdateAusrichtung runs last, because it needs both the field and the
// final state of the check box. Setting that box may call OnChecked, where the flag prevents a
// write and keeps the picture dialog from opening during binding.
void TFraPPFuellung::SetInfos(TFeldPassepartout* Feld)
{
    auto fertig = PPHold(FUpdating);
    FFeld = Feld;
    FraFuellung->SetFillInfo(Feld->InnerFill(), true, nullptr);
    FraImageSize->SetInfos(Feld->BildSize());
    CPBildAnzeigen->SetChecked(Feld->ZeigeBild());
    CBImageAspect->SelectByData(intptr_t(Feld->BildAspect()));
    CBBildHAusr->SetItemIndex(int32_t(Feld->BildHAusr()));
    CBBildVAusr->SetItemIndex(int32_t(Feld->BildVAusr()));
    UpdateAusrichtung();
}
