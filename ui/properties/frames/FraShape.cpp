/*
 * Lets the user pick a shape from a scrolling grid and tune its alter values, writing each edit
 * straight into the bound object. A click in the grid sets the field's outer form, asks the
 * field's polygons for their kind of alter values, and lays the value inputs out for that kind. A
 * typed value goes through a setter of the polygon infos and is then reported upwards, so a
 * listener finds the model already changed. SetInfos has to bind the data first: until then the
 * edit handlers return without effect. While SetInfos loads, an FUpdating flag stops the inputs
 * from writing the loaded values back.
 */
#include "ui/properties/frames/FraShape.h"

#include "fields/graphic/FeldShape.h"
#include "platform/vcl/SwitchedOff.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/PolygonInfos.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

// ---------------------------------------------------------------- the picker

class TShapePicker::TCells : public QWidget {
public:
    // Created without a parent because the scroll area takes the widget over in setWidget.
    explicit TCells(TShapePicker* Picker) : QWidget(nullptr), FPicker(Picker) { DimWhenSwitchedOff(this); }

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        QPainter p(this);
        p.fillRect(Event->rect(), Qt::white);
        const int32_t spalten = FPicker->Columns();
        const auto& ids = FPicker->FIds;
        const int32_t n = int32_t(ids.size());
        const int32_t c = CellSize;
        // Only the rows the paint event asks for: the thumbnails are made, here they are only drawn.
        const int32_t erste = std::max(0, Event->rect().top() / c) * spalten;
        // Rounds up to whole rows and stops at the last id, since the last row may be partly
        // filled. With 8 columns and an event rect from y = 85 to 115, both edges lie in row 2, so
        // cells 16 to 23 are drawn.
        const int32_t letzte = std::min(n, (Event->rect().bottom() / c + 1) * spalten);
        for (int32_t i = erste; i < letzte; ++i) {
            // The index runs row by row: with 8 columns, cell 19 is column 3 of row 2, at (120,
            // 80). mousePressEvent does the reverse, so both must use the same Columns() and
            // CellSize.
            const QRect r((i % spalten) * c, (i / spalten) * c, c, c);
            if (i == FPicker->FSelected)
                p.fillRect(r, palette().highlight());
            // QRect::right() is left + 39 for a 40 pixel cell, so the thumbnail's rect runs from 2
            // to 38 and leaves room at the edge for the highlight painted before it.
            ShapeBitmaps()->DrawClipForm(&p, TRect(r.left() + 2, r.top() + 2, r.right() - 1, r.bottom() - 1),
                                         ids[size_t(i)]);
            p.setPen(QColor(0xE0, 0xE0, 0xE0));
            // A one pixel pen draws drawRect's right and bottom lines one pixel beyond the rect,
            // so it is shrunk by one to keep the grid line inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton)
            return;
        const QPoint pos = Event->position().toPoint();
        const int32_t spalte = pos.x() / CellSize;
        const int32_t spalten = FPicker->Columns();
        // Without this test a click right of the last column would select a cell of the next row:
        // with 8 columns, x = 325 gives column 8, which is the first cell one row down.
        if (spalte >= spalten)
            return;
        const int32_t i = pos.y() / CellSize * spalten + spalte;
        // The free places after the last id in an incomplete last row select nothing.
        if (i < 0 || i >= int32_t(FPicker->FIds.size()))
            return;
        // The selection is stored before the callback, so a handler that asks SelectedId() gets
        // the new id. A click on the cell already selected calls OnSelectCell again.
        FPicker->FSelected = i;
        update();
        FPicker->setAccessibleDescription(QString::number(FPicker->SelectedId()));
        if (FPicker->OnSelectCell)
            FPicker->OnSelectCell(FPicker->SelectedId());
    }

private:
    TShapePicker* FPicker;
};

TShapePicker::TShapePicker(QWidget* Parent) : QWidget(Parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always present, the viewport width, and so the column count, does not depend on
    // how many rows there are.
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Relayout sizes the cell widget itself; the scroll area must not stretch it to the viewport.
    FScroll->setWidgetResizable(false);
    FCells = new TCells(this);
    FScroll->setWidget(FCells);
    l->addWidget(FScroll);
    setAccessibleName(QStringLiteral("Umriss der äußeren Form"));
    // Room for eight columns and four rows, with 24 pixels left over in the width for the scroll
    // bar and frame: 344 by 160.
    setMinimumSize(8 * CellSize + 24, 4 * CellSize);
}

int32_t TShapePicker::AccessibleCellCount() const { return int32_t(FIds.size()); }

// Index must be a valid cell; unlike VisibleCellRect, this does not check the range.
QString TShapePicker::AccessibleCellName(int32_t Index) const { return QStringLiteral("Form %1").arg(FIds[size_t(Index)]); }

QRect TShapePicker::AccessibleCellRect(int32_t Index) const { return VisibleCellRect(Index); }

bool TShapePicker::AccessibleCellSelected(int32_t Index) const { return Index == FSelected; }

// At least 1, because callers divide by the result: a viewport 30 pixels wide would otherwise give
// 0.
int32_t TShapePicker::Columns() const { return std::max(1, FScroll->viewport()->width() / CellSize); }

void TShapePicker::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    Relayout();
}

void TShapePicker::Relayout()
{
    const int32_t spalten = Columns();
    // Division rounded up, so a partly filled last row counts: 17 ids in 8 columns give (17 + 7) /
    // 8 = 3 rows. An empty list gives 0, which the resize raises to one row.
    const int32_t zeilen = (int32_t(FIds.size()) + spalten - 1) / spalten;
    FCells->resize(spalten * CellSize, std::max(1, zeilen) * CellSize);
    FCells->update();
}

void TShapePicker::Fill(const std::vector<int32_t>& Ids)
{
    FIds = Ids;
    // The selection is an index into the old list and would point to a different id, or past the
    // end, in the new one.
    FSelected = -1;
    Relayout();
}

void TShapePicker::SetSelectedId(int32_t Id)
{
    // Selecting from code does not call OnSelectCell, so SetInfos can show the field's form
    // without triggering an edit. If an id occurred twice, the last cell would be selected.
    FSelected = -1;
    for (size_t i = 0; i < FIds.size(); ++i)
        if (FIds[i] == Id)
            FSelected = int32_t(i);
    setAccessibleDescription(FSelected >= 0 ? QString::number(Id) : QString());
    if (FSelected >= 0) {
        const int32_t c = CellSize;
        // Aims at the cell's centre with a margin of one cell size, so the whole cell and half a
        // cell around it come into view. Cell 19 in 8 columns has its centre at (140, 100).
        FScroll->ensureVisible((FSelected % Columns()) * c + c / 2, (FSelected / Columns()) * c + c / 2, c, c);
    }
    FCells->update();
}

QRect TShapePicker::VisibleCellRect(int32_t Index) const
{
    if (Index < 0 || Index >= int32_t(FIds.size()) || !isVisible())
        return {};
    const int32_t c = CellSize;
    const QRect zelle((Index % Columns()) * c, (Index / Columns()) * c, c, c);
    // Scrolling moves the cell widget inside the viewport, so mapTo already accounts for the
    // scroll position.
    const QRect sichtbar(FCells->mapTo(this, zelle.topLeft()), zelle.size());
    const QRect fenster(FScroll->viewport()->mapTo(this, QPoint(0, 0)), FScroll->viewport()->size());
    return fenster.contains(sichtbar) ? sichtbar : QRect();
}

QRect TShapePicker::CellRectOf(int32_t Id)
{
    for (size_t i = 0; i < FIds.size(); ++i)
        if (FIds[i] == Id) {
            const int32_t c = CellSize;
            const QRect r((int32_t(i) % Columns()) * c, (int32_t(i) / Columns()) * c, c, c);
            FScroll->ensureVisible(r.center().x(), r.center().y(), c, c);
            // Mapped after ensureVisible, since scrolling changes the cell's position in the
            // picker.
            return QRect(FCells->mapTo(this, r.topLeft()), r.size());
        }
    return {};
}

// ---------------------------------------------------------------- alter values

namespace {

TFloatInput* PercentInput(QWidget* Parent, const QString& Name)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(1);
    fi->SetMin(0);
    fi->SetMax(100);
    fi->SetIncrement(5);
    fi->setAccessibleName(Name);
    return fi;
}

// The labels of the single values for each kind, AltValue1 to AltValue4; an empty label hides
// its input. The values run clockwise from the top (or the top-left corner).
std::array<const char*, 4> KindLabels(TGPExtAlterValues Kind)
{
    // The slot is the AltValue number less one, so eavLeftRight fills slots 1 and 3, which are
    // AltValue2 and AltValue4. Each index that KindOrder returns for a kind needs a label here,
    // because UpdateProperties cuts the last character off it.
    switch (Kind) {
    case eavLeftRight: return {"", "Rechts:", "", "Links:"};
    case eavTopBottom: return {"Oben:", "", "Unten:", ""};
    case eavTL_BR: return {"Oben/links:", "", "Unten/rechts:", ""};
    case eavTR_BL: return {"", "Oben/rechts:", "", "Unten/links:"};
    case eavCorners: return {"Oben/links:", "Oben/rechts:", "Unten/rechts:", "Unten/links:"};
    case eavSides: return {"Oben:", "Rechts:", "Unten:", "Links:"};
    default: return {"", "", "", ""};
    }
}

// The order in which a kind's page shows its inputs (as AltValue index 0 to 3).
std::vector<int32_t> KindOrder(TGPExtAlterValues Kind)
{
    // The order on the page can differ from the storage order: eavLeftRight shows index 3 (left)
    // before index 1 (right). Kinds without single values return an empty list.
    switch (Kind) {
    case eavLeftRight: return {3, 1};
    case eavTopBottom: return {0, 2};
    case eavTL_BR: return {0, 2};
    case eavTR_BL: return {1, 3};
    case eavCorners:
    case eavSides: return {0, 1, 2, 3};
    default: return {};
    }
}

} // namespace

TFraShape::TFraShape(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PCGleich = new QStackedWidget(this);
    TSSymetrisch = new QWidget;
    auto* sym = new QHBoxLayout(TSSymetrisch);
    sym->setContentsMargins(0, 0, 0, 0);
    sym->addWidget(new QLabel(QStringLiteral("Symmetrisch: "), TSSymetrisch));
    TSGleich = new QWidget;
    auto* gleich = new QHBoxLayout(TSGleich);
    gleich->setContentsMargins(0, 0, 0, 0);
    RBGleicheWerte = new QRadioButton(QStringLiteral("Gleiche Werte:"), TSGleich);
    // Qt's automatic exclusion works among buttons of one parent, and these two have different
    // parents. It is switched off for both, and the click handlers and UpdateProperties keep the
    // pair opposite.
    RBGleicheWerte->setAutoExclusive(false);
    gleich->addWidget(RBGleicheWerte);
    PCGleich->addWidget(TSSymetrisch);
    PCGleich->addWidget(TSGleich);
    FIGleich = PercentInput(this, QStringLiteral("Gleicher Wert"));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(PCGleich);
    zeile->addWidget(FIGleich);
    zeile->addWidget(new QLabel(QStringLiteral("%"), this));
    zeile->addStretch(1);
    haupt->addLayout(zeile);
    RBVerschieden = new QRadioButton(QStringLiteral("Unterschiedliche Werte:"), this);
    RBVerschieden->setAutoExclusive(false);
    haupt->addWidget(RBVerschieden);
    GBVerschieden = new TKalGroupBox(this);
    auto* g = new QGridLayout(GBVerschieden);
    FValues = GBVerschieden;
    static constexpr const char* Namen[4] = {"Wert oben", "Wert rechts", "Wert unten", "Wert links"};
    // Index i stands for AltValue i + 1 in the inputs, labels, units and setters alike. The
    // accessible names given here are replaced by the kind's labels in UpdateProperties.
    for (int32_t i = 0; i < 4; ++i) {
        FLabels[size_t(i)] = new QLabel(GBVerschieden);
        FIValue[size_t(i)] = PercentInput(GBVerschieden, QString::fromUtf8(Namen[i]));
        FLabels[size_t(i)]->setBuddy(FIValue[size_t(i)]);
        FUnits[size_t(i)] = new QLabel(QStringLiteral("%"), GBVerschieden);
    }
    // The inputs take up to two groups of three columns, 0 to 5; column 6 takes the spare width
    // and keeps them to the left.
    g->setColumnStretch(6, 1);
    haupt->addWidget(GBVerschieden);
    haupt->addStretch(1);

    connect(RBGleicheWerte, &QRadioButton::clicked, this, [this] {
        if (FUpdating || !FInfos)
            return;
        // Without automatic exclusion, a click on the button already checked unchecks it, so it is
        // set again here. setChecked does not emit clicked, so the handlers do not trigger each
        // other.
        RBGleicheWerte->setChecked(true);
        RBVerschieden->setChecked(false);
        GBVerschieden->SetEnabled(false);
        FIGleich->setEnabled(true);
        FInfos->SetSymetrisch(true);
        Report();
    });
    connect(RBVerschieden, &QRadioButton::clicked, this, [this] {
        if (FUpdating || !FInfos)
            return;
        RBVerschieden->setChecked(true);
        RBGleicheWerte->setChecked(false);
        FIGleich->setEnabled(false);
        GBVerschieden->SetEnabled(true);
        FInfos->SetSymetrisch(false);
        Report();
    });
    FIGleich->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetAltValue(float(FIGleich->Value()));
        Report();
    };
    using TSetter = void (TGPExtPolygonInfos::*)(float);
    // Must stay in the order of FIValue: input 1, labelled "Rechts:" for eavLeftRight, writes
    // through SetAltValue2. The table is static, so the lambdas below use it without capturing it.
    static constexpr TSetter Setter[4] = {&TGPExtPolygonInfos::SetAltValue1, &TGPExtPolygonInfos::SetAltValue2,
                                          &TGPExtPolygonInfos::SetAltValue3, &TGPExtPolygonInfos::SetAltValue4};
    for (int32_t i = 0; i < 4; ++i) {
        TFloatInput* fi = FIValue[size_t(i)];
        fi->OnChangeValue = [this, fi, i](TObject*) {
            if (FUpdating || !FInfos)
                return;
            (FInfos->*Setter[i])(float(fi->Value()));
            Report();
        };
    }
}

void TFraShape::Report()
{
    if (OnChange)
        OnChange(this);
}

void TFraShape::SetOnRangeError(const TInputRangeError& Handler)
{
    FIGleich->OnRangeError = Handler;
    for (TFloatInput* fi : FIValue)
        fi->OnRangeError = Handler;
}

void TFraShape::SetInfos(TGPExtPolygonInfos* Infos, TGPExtAlterValues AlterValues)
{
    // Setting the inputs may fire their OnChangeValue, which would write to the infos and report a
    // change the user did not make. The guard clears the flag on every way out.
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    // Infos must not be null. The pointer is kept for later edits, so the object has to stay alive
    // until another one is bound.
    FInfos = Infos;
    FIGleich->SetValue(Infos->AltValue());
    FIValue[0]->SetValue(Infos->AltValue1());
    FIValue[1]->SetValue(Infos->AltValue2());
    FIValue[2]->SetValue(Infos->AltValue3());
    FIValue[3]->SetValue(Infos->AltValue4());
    UpdateProperties(AlterValues);
}

void TFraShape::UpdateProperties(TGPExtAlterValues AlterValues)
{
    // Returns before FKind is stored, so ShownValueInputs goes on answering for the kind last laid
    // out. Hiding the frame for eavNone is left to TFraObjShape::ShowKind.
    if (AlterValues == eavNone)
        return;
    FKind = AlterValues;
    // A symmetric kind has just the common value, so its input is enabled whatever Symetrisch()
    // says, and the choice between equal and different values disappears.
    if (AlterValues == eavSymetric) {
        PCGleich->setCurrentWidget(TSSymetrisch);
        RBVerschieden->hide();
        GBVerschieden->hide();
        FIGleich->setEnabled(true);
        return;
    }
    // Exactly one side can be edited: the common input when the values are equal, the group of
    // single inputs otherwise. Without bound infos it is the group.
    const bool sym = FInfos && FInfos->Symetrisch();
    RBGleicheWerte->setChecked(sym);
    RBVerschieden->setChecked(!sym);
    PCGleich->setCurrentWidget(TSGleich);
    RBVerschieden->show();
    GBVerschieden->show();
    FIGleich->setEnabled(sym);
    GBVerschieden->SetEnabled(!sym);
    // The kind's inputs with their labels, in the kind's order; the others hidden.
    auto* g = static_cast<QGridLayout*>(GBVerschieden->layout());
    const std::array<const char*, 4> labels = KindLabels(AlterValues);
    for (int32_t i = 0; i < 4; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(FLabels[size_t(i)]), static_cast<QWidget*>(FIValue[size_t(i)]),
                           static_cast<QWidget*>(FUnits[size_t(i)])}) {
            // All four sets leave the grid first, because the same input sits in different cells
            // for different kinds. removeWidget takes a widget out of the layout but leaves it
            // visible, hence the hide.
            g->removeWidget(w);
            w->hide();
        }
    }
    const std::vector<int32_t> order = KindOrder(AlterValues);
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t i = order[k];
        const QString label = QString::fromUtf8(labels[size_t(i)]);
        FLabels[size_t(i)]->setText(label);
        // The accessible name is the label without its colon.
        FIValue[size_t(i)]->setAccessibleName(label.chopped(1));
        // Two values per row, each taking label, input and unit. For eavLeftRight, "Links:" (k =
        // 0) goes to columns 0 to 2 and "Rechts:" (k = 1) to columns 3 to 5 of row 0; for four
        // values, k = 2 starts row 1.
        g->addWidget(FLabels[size_t(i)], int(k / 2), int(k % 2) * 3);
        g->addWidget(FIValue[size_t(i)], int(k / 2), int(k % 2) * 3 + 1);
        g->addWidget(FUnits[size_t(i)], int(k / 2), int(k % 2) * 3 + 2);
        FLabels[size_t(i)]->show();
        FIValue[size_t(i)]->show();
        FUnits[size_t(i)]->show();
    }
}

std::vector<TFloatInput*> TFraShape::ShownValueInputs() const
{
    std::vector<TFloatInput*> shown;
    if (FKind == eavNone || FKind == eavSymetric)
        return shown;
    for (int32_t i : KindOrder(FKind))
        shown.push_back(FIValue[size_t(i)]);
    return shown;
}

QString TFraShape::ValueLabel(const TFloatInput* Input) const
{
    for (size_t i = 0; i < 4; ++i)
        if (FIValue[i] == Input)
            return FLabels[i]->isHidden() ? QString() : FLabels[i]->text();
    // An input that is not one of the four gives an empty text.
    return {};
}

// ---------------------------------------------------------------- a shape field's outer form

TFraObjShape::TFraObjShape(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 42);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBOuterForm = new TKalGroupBox(this);
    GBOuterForm->SetCaption(QStringLiteral("Umriss der äußeren Form:"));
    auto* o = new QVBoxLayout(GBOuterForm);
    BGOuterForm = new TShapePicker(GBOuterForm);
    o->addWidget(BGOuterForm);
    haupt->addWidget(GBOuterForm, 1);
    GBOFAnpassungen = new TKalGroupBox(this);
    GBOFAnpassungen->SetCaption(QStringLiteral("Anpassungen:"));
    auto* a = new QVBoxLayout(GBOFAnpassungen);
    FraOFShape = new TFraShape(GBOFAnpassungen);
    a->addWidget(FraOFShape);
    haupt->addWidget(GBOFAnpassungen);

    // FraOFShape has already written the value when this runs. The field's text characters are
    // reset before the host hears of the change.
    FraOFShape->OnChange = [this](TObject*) {
        if (FFeld)
            FFeld->ResetTextChars();
        if (OnShapeChanged)
            OnShapeChanged(this);
    };
    BGOuterForm->OnSelectCell = [this](int32_t Id) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetOuterForm(Id);
        // Asked after SetOuterForm, so that the page follows the form just chosen and not the one
        // before it.
        const TGPExtAlterValues kind = FFeld->OFPolygons()->GetAlterValues();
        ShowKind(kind);
        FraOFShape->UpdateProperties(kind);
        if (OnShapeChanged)
            OnShapeChanged(this);
    };
}

void TFraObjShape::ShowKind(TGPExtAlterValues Kind)
{
    // A form without alter values keeps the group's caption on the page, disabled, and hides the
    // inputs inside it.
    GBOFAnpassungen->SetEnabled(Kind != eavNone);
    FraOFShape->setVisible(Kind != eavNone);
}

void TFraObjShape::SetInfos(TFeldShape* Feld)
{
    // Keeps a cell selection that arrives during loading from being written to the field as a new
    // outer form.
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    // The list is filled once and kept for later fields, as long as it is not empty.
    if (!BGOuterForm->Filled())
        ShapeBitmaps()->FillClipForms([this](const TIntegerDynArray& Values) {
            std::vector<int32_t> ids;
            ids.reserve(size_t(Values.size()));
            for (int32_t v : Values)
                ids.push_back(v);
            BGOuterForm->Fill(ids);
        });
    const TGPExtAlterValues kind = Feld->OFPolygons()->GetAlterValues();
    FraOFShape->SetInfos(Feld->OFPolygons()->PolygonInfos(), kind);
    // Needs the filled list: the id is looked up among the cells, and Fill clears the selection.
    BGOuterForm->SetSelectedId(Feld->OuterForm());
    ShowKind(kind);
}
