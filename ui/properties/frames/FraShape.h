// The shape frames: TShapePicker, a grid of the predefined shapes' thumbnails; TFraShape, the alter
// values of a shape (one common percentage or up to four single ones, laid out after the shape's
// kind of alter values); and TFraObjShape, a shape field's outer form: the picker over the alter
// values under "Anpassungen:". The frames edit the field in place and report every change.
#pragma once

#include "platform/vcl/Controls.h"
#include "shapes/ShapeTypes.h"
#include "ui/controls/AccessibleCells.h"
#include "ui/controls/edits/NumInput.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TFeldShape;
class TGPExtPolygonInfos;
class TKalGroupBox;

// A grid of shape thumbnails in cells of 40 × 40 pixels, as many columns as fit, scrolling
// vertically. A click on a cell selects its shape and calls OnSelectCell with the id. Read by
// assistive tools as a list of its cells, "Form" and the id.
class TShapePicker : public QWidget, public TAccessibleCellSource {
public:
    explicit TShapePicker(QWidget* Parent = nullptr);

    static constexpr int32_t CellSize = 40;

    // The ids in their order; the selection is cleared.
    void Fill(const std::vector<int32_t>& Ids);
    bool Filled() const { return !FIds.empty(); }
    const std::vector<int32_t>& Ids() const { return FIds; }
    // Selects the cell of the id; an id no cell shows leaves no cell selected.
    void SetSelectedId(int32_t Id);
    // The selected id, -1 when no cell is selected.
    int32_t SelectedId() const { return FSelected >= 0 ? FIds[size_t(FSelected)] : -1; }
    int32_t Columns() const;
    // The cell of the id in the picker's own pixels (scrolled into view first); empty for none.
    QRect CellRectOf(int32_t Id);
    // The cell at Index in the picker's pixels while it shows whole in the view, else empty.
    QRect VisibleCellRect(int32_t Index) const;
    QScrollArea* ScrollArea() const { return FScroll; }

    std::function<void(int32_t Id)> OnSelectCell;

    int32_t AccessibleCellCount() const override;
    QString AccessibleCellName(int32_t Index) const override;
    QRect AccessibleCellRect(int32_t Index) const override;
    bool AccessibleCellSelected(int32_t Index) const override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    class TCells;
    void Relayout();

    QScrollArea* FScroll;
    TCells* FCells;
    std::vector<int32_t> FIds;
    int32_t FSelected = -1;
};

class TFraShape : public TCustomControlBase {
public:
    explicit TFraShape(QWidget* Owner = nullptr);

    void SetInfos(TGPExtPolygonInfos* Infos, TGPExtAlterValues AlterValues);
    // Lays the frame out for a kind without reading the values again; eavNone changes nothing.
    void UpdateProperties(TGPExtAlterValues AlterValues);
    void SetOnRangeError(const TInputRangeError& Handler);
    // The inputs shown for the single values, in the order of the kind's page.
    std::vector<TFloatInput*> ShownValueInputs() const;
    // The label of a single-value input on the page shown.
    QString ValueLabel(const TFloatInput* Input) const;

    QStackedWidget* PCGleich;
    QWidget *TSSymetrisch, *TSGleich;
    QRadioButton* RBGleicheWerte;
    TFloatInput* FIGleich;
    QRadioButton* RBVerschieden;
    TKalGroupBox* GBVerschieden;
    std::array<TFloatInput*, 4> FIValue{};

    TNotifyEvent OnChange;

private:
    void Report();

    TGPExtPolygonInfos* FInfos = nullptr;
    TGPExtAlterValues FKind = eavNone;
    QWidget* FValues;
    std::array<QLabel*, 4> FLabels{};
    std::array<QLabel*, 4> FUnits{}; // "%" beside each single value
    bool FUpdating = false;
};

class TFraObjShape : public TCustomControlBase {
public:
    explicit TFraObjShape(QWidget* Owner = nullptr);

    void SetInfos(TFeldShape* Feld);

    TKalGroupBox* GBOuterForm;
    TShapePicker* BGOuterForm;
    TKalGroupBox* GBOFAnpassungen;
    TFraShape* FraOFShape;

    TNotifyEvent OnShapeChanged;

private:
    void ShowKind(TGPExtAlterValues Kind);

    TFeldShape* FFeld = nullptr;
    bool FUpdating = false;
};
