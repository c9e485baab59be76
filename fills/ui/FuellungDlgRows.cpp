/*
 * Builds input controls that are tied to a pattern through a getter and a setter, along with some
 * larger groups made of them. An edit runs through the setter into the working object, then
 * through Changed(), which calls the dependent hooks and repaints the preview. The opposite way is
 * Load(), which runs the stored load functions and so fills the controls from the getters. Both
 * ways share the dialog's Updating() flag: while it is set, change handlers return without
 * writing. The handlers keep a pointer to the TPageRows object, which therefore has to live as
 * long as its controls.
 */
#include "fills/ui/FuellungDlgRows.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/PatternFills.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/LineStyleBox.h"
#include "platform/gdiplus/Graphics.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <array>
#include <memory>

#include <cmath>

// Min and Max are in the unit shown, while Get and Set use the stored unit, which is the shown
// value times Scale. Scale must not be zero, because loading divides by it.
TFloatInput* TPageRows::Float(QWidget* Parent, const QString& Name, double Min, double Max, double Scale,
                              std::function<float()> Get, std::function<void(float)> Set)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(1);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(1);
    SetAccessibleFieldName(fi, Name);
    fi->OnChangeValue = [this, fi, Scale, Set](TObject*) {
        if (FDlg->Updating())
            return;
        // Rounding to thousandths removes the noise of the multiplication: 12.3 with a Scale of 5
        // is stored as 61.5.
        Set(float(std::round(fi->Value() * Scale * 1000) / 1000));
        Changed(fi);
    };
    // The way back divides and rounds to hundredths, so 61.5 with a Scale of 5 shows as 12.3
    // again.
    FLoads.push_back([fi, Scale, Get] { fi->SetValue(std::round(double(Get()) / Scale * 100) / 100); });
    return fi;
}

// Whole numbers are passed on as they are, without a scale or rounding. Apart from that, the
// guard, the hooks and loading work as in Float().
TIntInput* TPageRows::Int(QWidget* Parent, const QString& Name, int32_t Min, int32_t Max,
                          std::function<int32_t()> Get, std::function<void(int32_t)> Set)
{
    auto* ii = new TIntInput(Parent);
    ii->SetMin(Min);
    ii->SetMax(Max);
    ii->SetIncrement(1);
    SetAccessibleFieldName(ii, Name);
    ii->OnChangeValue = [this, ii, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(ii->Value());
        Changed(ii);
    };
    FLoads.push_back([ii, Get] { ii->SetValue(Get()); });
    return ii;
}

TMyCheckBox* TPageRows::Check(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                              std::function<void(bool)> Set)
{
    auto* cb = new TMyCheckBox(Parent);
    cb->SetCaption(Caption);
    // The guard comes before the setter, so a click event raised while the dialog is loading
    // neither writes to the pattern nor repaints.
    cb->OnClick = [this, cb, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(cb->Checked());
        Changed(cb);
    };
    FLoads.push_back([cb, Get] { cb->setChecked(Get()); });
    return cb;
}

TKalCheckPanel* TPageRows::CheckPanel(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                                      std::function<void(bool)> Set)
{
    auto* cp = new TKalCheckPanel(Parent);
    cp->SetCaption(Caption);
    cp->OnChecked = [this, cp, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(cp->Checked());
        Changed(cp);
    };
    // Switched on, the panel greys its contents exactly while it is unchecked: a panel that keeps the
    // state it was made with would otherwise leave them usable.
    FLoads.push_back([cp, Get] {
        cp->SetChecked(Get());
        cp->SetEnabled(true);
    });
    return cp;
}

// There is no setter, because Get returns the line style itself and the box writes its settings
// straight into it. Get is called at each use, so the style always belongs to the current working
// object.
TLineStyleBox* TPageRows::Line(QWidget* Parent, const QString& Name, std::function<TLineStyle*()> Get)
{
    auto* lb = new TLineStyleBox(Parent);
    lb->setAccessibleName(Name);
    lb->setMinimumSize(ScaleToDpi(120), ScaleToDpi(25));
    lb->OnBtnClick = AskBoxColor;
    lb->OnChanged = [this, lb, Get](TObject*) {
        if (FDlg->Updating())
            return;
        lb->GetInfos(Get());
        Changed(lb);
    };
    FLoads.push_back([lb, Get] { lb->SetInfos(Get()); });
    return lb;
}

// Registers a follow-up for edits of one control, matched by its pointer. A control may have
// several, which run in the order they were added. They are not run by Load(), so anything also
// needed after loading must be registered there separately.
void TPageRows::After(QWidget* Control, std::function<void()> Then) { FAfter.emplace_back(Control, std::move(Then)); }

// Lays out the label in column 0, the control from column 1 over Span columns, and the unit behind
// it. A Span of 1 puts the unit in column 2, a Span of 3 in column 4. The control needs its parent
// beforehand, as the labels are created in the same one.
void TPageRows::Row(QGridLayout* Grid, int32_t Row, const QString& Label, QWidget* Control, const QString& Unit,
                    int32_t Span)
{
    auto* caption = new QLabel(Label, Control->parentWidget());
    Grid->addWidget(caption, Row, 0);
    Grid->addWidget(Control, Row, 1, 1, Span);
    if (!Unit.isEmpty())
        Grid->addWidget(new QLabel(Unit, Control->parentWidget()), Row, 1 + Span);
    // The label names the control only if it has no accessible name yet, so names given by
    // Float(), Int() or Line() are kept. A plain label as control needs none.
    if (!qobject_cast<QLabel*>(Control) && Control->accessibleName().isEmpty())
        SetCaptionBuddy(caption, Control);
}

// Runs the load functions in the order the controls were made. It does not raise the updating flag
// itself; the caller has to, otherwise a control reporting its new value would write the rounded
// number back into the pattern.
void TPageRows::Load()
{
    for (const auto& l : FLoads)
        l();
}

// Called after the setter, so the hooks already see the new value. The repaint comes last because
// hooks may change the pattern further, for instance when the height follows the width.
void TPageRows::Changed(QWidget* Control)
{
    for (const auto& [c, then] : FAfter)
        if (c == Control)
            then();
    if (AfterEach)
        AfterEach();
    FDlg->RepaintPreview();
}

// Returns the function that presses the button matching the current style. The caller has to run
// it when loading, since these buttons are not part of a TPageRows.
std::function<void()> AddWeaveButtons(TDlgFuellung* Dlg, QWidget* Parent, QGridLayout* Grid, int32_t Row,
                                      std::function<::HatchStyle()> Get, std::function<void(::HatchStyle)> Set)
{
    Grid->addWidget(new QLabel(QStringLiteral("Musterung:"), Parent), Row, 0);
    auto* weave = new QHBoxLayout;
    // Shared because the returned function still needs the list of buttons after this one has
    // ended.
    auto styles = std::make_shared<std::vector<std::pair<TImgSpeedBtn*, ::HatchStyle>>>();
    const std::array<std::pair<QString, ::HatchStyle>, 6> kinds = {
        std::pair{QStringLiteral("Voll"), HatchStyleTotal},
        {QStringLiteral("50 %"), HatchStyle50Percent},
        {QStringLiteral("Abwärts"), HatchStyleDarkDownwardDiagonal},
        {QStringLiteral("Aufwärts"), HatchStyleDarkUpwardDiagonal},
        {QStringLiteral("Senkrecht"), HatchStyleNarrowVertical},
        {QStringLiteral("Waagerecht"), HatchStyleNarrowHorizontal}};
    for (const auto& [name, style] : kinds) {
        auto* b = new TImgSpeedBtn(Parent);
        b->SetCaption(name);
        b->setAccessibleName(QStringLiteral("Musterung: ") + name);
        // The common group index lets only one of the buttons be down at a time. The handler below
        // therefore acts only for the button that is down.
        b->SetGroupIndex(4);
        b->setFixedSize(b->fontMetrics().horizontalAdvance(name) + ScaleToDpi(16), ScaleToDpi(24));
        b->OnClick = [Dlg, b, style, Set](TObject*) {
            if (Dlg->Updating() || !b->Down())
                return;
            Set(style);
            Dlg->RepaintPreview();
        };
        styles->emplace_back(b, style);
        weave->addWidget(b);
    }
    weave->addStretch(1);
    Grid->addLayout(weave, Row, 1, 1, 5);
    return [styles, Get] {
        for (const auto& [b, style] : *styles)
            if (style == Get())
                b->SetDown(true);
    };
}

// The "Verteilung:" group every repeat page shows, bound to the page's working pattern.
TKalGroupBox* RepeatGroup(TDlgFuellung* Dlg, TPageRows& Rows, QWidget* Parent, TPatternType Type,
                          const QString& Abstand)
{
    auto* gb = new TKalGroupBox(Parent);
    gb->SetCaption(QStringLiteral("Verteilung:"));
    auto* g = new QGridLayout(gb);
    g->addWidget(new QLabel(QStringLiteral("horiz.:"), gb), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("vert.:"), gb), 0, 2);
    // The cast requires that Type is a kind whose pattern derives from TPatternRepeat. The pattern
    // is looked up on each access, so the fields follow the dialog's working object.
    const auto rep = [Dlg, Type] { return static_cast<TPatternRepeat*>(Dlg->WorkingPattern(Type)); };
    g->addWidget(new QLabel(QStringLiteral("Offset:"), gb), 1, 0);
    g->addWidget(new QLabel(Abstand, gb), 2, 0);
    // The fields are placed by hand instead of through Row(), as two of them share one line and
    // one label. Their accessible names therefore spell out the direction. Values are in tenths of
    // a millimetre: 1.5 mm is stored as 15.
    g->addWidget(Rows.Float(gb, QStringLiteral("Offset horizontal"), -100, 100, 10,
                            [rep] { return rep()->OffsetX(); }, [rep](float v) { rep()->SetOffsetX(v); }),
                 1, 1);
    g->addWidget(Rows.Float(gb, QStringLiteral("Offset vertikal"), -100, 100, 10,
                            [rep] { return rep()->OffsetY(); }, [rep](float v) { rep()->SetOffsetY(v); }),
                 1, 2);
    g->addWidget(Rows.Float(gb, QStringLiteral("Abstand horizontal"), -100, 100, 10,
                            [rep] { return rep()->DeltaX(); }, [rep](float v) { rep()->SetDeltaX(v); }),
                 2, 1);
    g->addWidget(Rows.Float(gb, QStringLiteral("Abstand vertikal"), -100, 100, 10,
                            [rep] { return rep()->DeltaY(); }, [rep](float v) { rep()->SetDeltaY(v); }),
                 2, 2);
    for (const int row : {1, 2})
        g->addWidget(new QLabel(QStringLiteral("mm"), gb), row, 3);
    g->addWidget(Rows.Check(gb, QStringLiteral("Jede 2. Reihe und Spalte versetzt"),
                            [rep] { return rep()->Stagger(); }, [rep](bool v) { rep()->SetStagger(v); }),
                 3, 0, 1, 4);
    return gb;
}

// The distributions as small white-to-black gradients; an even distribution is a grey box.
TDataComboBox* GradientCombo(QWidget* Parent, const QString& Name)
{
    auto* cb = new TDataComboBox(Parent);
    // Items are painted by the handler below, so the text "X" given to each one is never drawn.
    // What counts is the data value, the blend kind.
    cb->SetStyle(csOwnerDrawFixed);
    cb->setAccessibleName(Name);
    // An even distribution, then the gradient kinds from vertical to diagonal, then towards the edge.
    cb->AddData(QStringLiteral("X"), bfColor1);
    // The loop relies on the kinds from bfVert to bfDiagBR having consecutive values. A kind
    // inserted between them would appear in the list without further change.
    for (int32_t t = bfVert; t <= bfDiagBR; ++t)
        cb->AddData(QStringLiteral("X"), t);
    cb->AddData(QStringLiteral("X"), bfToOuter);
    cb->OnDrawItem = [cb](TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState, QPainter* Canvas) {
        Canvas->fillRect(Rect.ToQRect(), cb->palette().base());
        const QRect r = Rect.ToQRect().adjusted(2, 1, -2, -1);
        const auto kind = TBlendFillType(cb->GetValues(Index));
        if (kind == bfColor1) {
            Canvas->fillRect(r, QColor(0x80, 0x80, 0x80));
            return;
        }
        TGPGraphics graphics(Canvas);
        // The sample runs from opaque white to opaque black. The even distribution has returned
        // before this point, since it has no gradient to show.
        GPBlendFillRect(&graphics, TGPRectF(float(r.left()), float(r.top()), float(r.width()), float(r.height())),
                        0xFFFFFFFFu, 0xFF000000u, kind);
    };
    return cb;
}

QString StripeHintUp() { return QStringLiteral("Verschiebt den Streifen\neine Position höher"); }
QString StripeHintDown() { return QStringLiteral("Verschiebt den Streifen\neine Position tiefer"); }
QString StripeHintDelete() { return QStringLiteral("Entfernt den Streifen"); }
