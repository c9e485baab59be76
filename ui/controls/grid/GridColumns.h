// The columns of the input grid: the kind of value a column holds and how it is shown, its width with
// the automatic sizing of the free width, and its stream that keeps the columns across a rebuild of the
// grid. Also the small painters the grid and its editors share: cell text, check mark, row height.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/edits/DateEdit.h"

#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TReader;
class TWriter;
class TCustomImageList;
class TInputGrid;
struct TRect;

TAGORA_EXCEPTION(EInvalidGridOperation, Exception);

// The kind of a column; the ordinal is what stored forms hold.
enum TGridColumnType : uint8_t {
    gctFixText,
    gctFixFloat,
    gctFixDate,
    gctFixValue,
    gctEditText,
    gctEditFloat,
    gctEditDate,
    gctEditValue,
    gctUpDownValue,
    gctUpDownList,
    gctDropDownList,
    gctCheckBox,
    gctButton,
    gctEditButton,
    gctFixTime,
    gctEditTime,
    gctFixDateTime,
    gctEditDateTime,
    gctEditExtern,
    gctImage,
    gctIntInput,
    gctFloatInput,
    gctColorBox,
};

// How a list column maps a cell to an entry: by index (the cell's integer), by the entry's object (the
// cell's data pointer) or by the entry's text.
enum TGridColListValue : uint8_t { gclvAsValue, gclvAsData, gclvAsText };

// True for the kinds that are shown but never take the cursor by keyboard.
bool IsFixedKind(TGridColumnType Kind);

class TGridColumns;

class TGridColumn : public TObject {
public:
    explicit TGridColumn(TGridColumns* Collection = nullptr);
    ~TGridColumn() override;
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    TGridColumns* Collection() const { return FCollection; }
    int32_t Index() const;
    // Moves the column; the grid lays out again.
    void SetIndex(int32_t Value);

    TGridColumnType GridColType() const { return FGridColType; }
    void ApplyGridColType(TGridColumnType Value);
    bool AutoSizing() const { return FAutoSizing; }
    void ApplyAutoSizing(bool Value);
    TAlignment CellAlignment() const { return FCellAlignment; }
    void ApplyCellAlignment(TAlignment Value);
    TAlignment CapAlignment() const { return FCapAlignment; }
    void ApplyCapAlignment(TAlignment Value);
    TTextLayout CapLayout() const { return FCapLayout; }
    void ApplyCapLayout(TTextLayout Value);
    QString Caption() const { return FCaption; }
    void ApplyCaption(const QString& Value);
    TGridColListValue ListValue() const { return FListValue; }
    void ApplyListValue(TGridColListValue Value);
    int32_t MaxWidth() const { return FMaxWidth; }
    void ApplyMaxWidth(int32_t Value);
    int32_t MinWidth() const { return FMinWidth; }
    void ApplyMinWidth(int32_t Value);
    bool Visible() const { return FVisible; }
    void ApplyVisible(bool Value);
    TDateZero DateZero() const { return FDateZero; }
    void ApplyDateZero(TDateZero Value);
    TNoTime TimeZero() const { return FTimeZero; }
    void ApplyTimeZero(TNoTime Value);
    TDateTimeZero DateTimeZero() const { return FDateTimeZero; }
    void ApplyDateTimeZero(TDateTimeZero Value);
    bool DefaultImages() const { return FDefaultImages; }
    void ApplyDefaultImages(bool Value);
    int32_t EnabledIndex() const { return FEnabledIndex; }
    void ApplyEnabledIndex(int32_t Value);
    int32_t DisabledIndex() const { return FDisabledIndex; }
    void ApplyDisabledIndex(int32_t Value);
    TStringList* Strings() const { return FStrings.get(); }
    // Copies the entries and their objects.
    void ApplyStrings(const TStrings* Value);
    int32_t Precision() const { return FPrecision; }
    void ApplyPrecision(int32_t Value);
    // "#0." with Precision zeros.
    QString Format() const { return FFormat; }
    int32_t QueryWidth() const { return FWidth; }
    int32_t Width() const { return FWidth; }
    // 0 .. MinWidth becomes MinWidth, above a positive MaxWidth becomes MaxWidth; negatives stay.
    void ApplyWidth(int32_t Value);

    // Plain fields, no notification.
    bool ChangeEvents = false;
    bool CheckRange = false;
    double Increment = 1.0;
    int32_t MaxLength = 0;
    double MaxValue = 100.0;
    double MinValue = 0.0;
    int32_t Tag = 0;

    QString GetDisplayName() const;
    QString GetButtonCaption() const;
    TCustomImageList* GetEnabledImages() const;
    TCustomImageList* GetDisabledImages() const;
    // Every published setting, Format and the entries; the width unclamped and unreported.
    void Assign(const TGridColumn* Source);

    int32_t CurrentWidth() const { return FCurWidth; }
    void SetCurrentWidth(int32_t Value) { FCurWidth = Value; }
    void DefaultWidth();
    // The column's two steps of the grid's width distribution.
    void GetWidths(int32_t LineWidth, int32_t& AutoWidth, int32_t& TotalWidth, int32_t& AutoCols);
    void DoAutoSizing(int32_t& NewWidth, int32_t& GapWidth, int32_t& AutoCols);

    void WriteProperties(TWriter* Writer) const;
    void ReadProperty(TReader* Reader, const QString& Name);

private:
    void Changed();
    TGridColumns* FCollection;
    TGridColumnType FGridColType = gctEditText;
    bool FAutoSizing = false;
    TAlignment FCapAlignment = taCenter;
    TTextLayout FCapLayout = tlCenter;
    QString FCaption;
    TAlignment FCellAlignment = taLeftJustify;
    bool FDefaultImages = false;
    int32_t FDisabledIndex = 0;
    int32_t FEnabledIndex = 0;
    std::unique_ptr<TStringList> FStrings;
    int32_t FPrecision = 2;
    TDateZero FDateZero = dzClear;
    TDateTimeZero FDateTimeZero = dtzClear;
    TNoTime FTimeZero = ntBlanks;
    QString FFormat = QStringLiteral("#0.00");
    TGridColListValue FListValue = gclvAsValue;
    int32_t FMaxWidth = 0;
    int32_t FMinWidth = 0;
    int32_t FWidth = 50;
    bool FVisible = true;
    int32_t FCurWidth = 0;
};

class TGridColumns : public TObject {
public:
    explicit TGridColumns(TInputGrid* Grid) : FGrid(Grid) {}
    ~TGridColumns() override;
    TGridColumns(const TGridColumns&) = delete;
    TGridColumns& operator=(const TGridColumns&) = delete;

    TInputGrid* Grid() const { return FGrid; }
    int32_t Count() const { return int32_t(FItems.size()); }
    TGridColumn* Add();
    // Exception "EXCEPTION TGridColumns.GetItem: Index = %d" for an invalid index.
    TGridColumn* Items(int32_t Index) const;
    TGridColumn* operator[](int32_t Index) const { return Items(Index); }
    void SetItem(int32_t Index, const TGridColumn* Column);
    void Delete(int32_t Index);
    void Clear();
    void Assign(const TGridColumns* Source);
    // The number of visible columns.
    int32_t ColCount() const;
    bool HasAutoSizing() const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // The grid lays out and repaints, unless an update is open.
    void Update();


private:
    friend class TGridColumn;
    TInputGrid* FGrid;
    std::vector<std::unique_ptr<TGridColumn>> FItems;
    int32_t FUpdateCount = 0;
};

// Cell, caption and row-number text: one line, or with a line break and a centred or bottom layout
// several lines; disabled and embossed it is drawn engraved.
void DrawCellText(QPainter& Canvas, const QString& Text, const TRect& Rect, TAlignment Alignment, TTextLayout Layout,
                  bool Enabled, bool Emboss);
// The lines DrawCellText draws Text on: several only with a line break and tlCenter or tlBottom.
bool CellTextIsMultiLine(const QString& Text, TTextLayout Layout);
// A check box centred in Rect. State 0 unchecked, 1 checked, 2 greyed (flat: the empty box).
void DrawCheckMark(QPainter& Canvas, const TRect& Rect, int32_t State, bool Flat, bool Enabled);
// The side of the check box DrawCheckMark draws.
inline constexpr int32_t CheckMarkSize = 13;
// The font's text height plus three border widths.
int32_t FontRowHeight(const QFont& Font);
[[noreturn]] void RaiseGridError(const QString& Message);
inline constexpr const char* SGridIndexOutOfRange = "Gitterindex außerhalb des zulässigen Bereichs";
