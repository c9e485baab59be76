// TGridColumn and TGridColumns, the column stream, and the grid's shared painters.
#include "ui/controls/grid/GridColumns.h"

#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ControlPaint.h"
#include "ui/controls/grid/InputStuff.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// In this and the following lists a name's position is its enumerator's value: writing looks the
// name up by value, and reading casts the position found back to the enumeration. An entry must
// therefore keep its place, and a renamed one makes streams that hold the old name fail to load.
const QStringList ColTypeNames = {
    "gctFixText",    "gctFixFloat",   "gctFixDate",     "gctFixValue",   "gctEditText",     "gctEditFloat",
    "gctEditDate",   "gctEditValue",  "gctUpDownValue", "gctUpDownList", "gctDropDownList", "gctCheckBox",
    "gctButton",     "gctEditButton", "gctFixTime",     "gctEditTime",   "gctFixDateTime",  "gctEditDateTime",
    "gctEditExtern", "gctImage",      "gctIntInput",    "gctFloatInput", "gctColorBox"};
const QStringList AlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const QStringList LayoutNames = {"tlTop", "tlCenter", "tlBottom"};
const QStringList DateZeroNames = {"dzClear", "dzBlanks", "dzZeros"};
const QStringList DateTimeZeroNames = {"dtzClear", "dtzBlanks", "dtzZeros"};
const QStringList NoTimeNames = {"ntClear", "ntBlanks", "ntNoZeros"};
const QStringList ListValueNames = {"gclvAsValue", "gclvAsData", "gclvAsText"};

void WriteIdentProp(TWriter* W, const char* Name, const QStringList& Names, int Value)
{
    W->WritePropName(QString::fromLatin1(Name));
    // A value outside the list is written as an empty name rather than failing here; ReadIdentOf
    // would then refuse it on loading.
    W->WriteIdent(Names.value(Value));
}
void WriteBoolProp(TWriter* W, const char* Name, bool Value)
{
    W->WritePropName(QString::fromLatin1(Name));
    W->WriteBoolean(Value);
}
void WriteIntProp(TWriter* W, const char* Name, int32_t Value)
{
    W->WritePropName(QString::fromLatin1(Name));
    W->WriteInteger(Value);
}
void WriteFloatProp(TWriter* W, const char* Name, double Value)
{
    W->WritePropName(QString::fromLatin1(Name));
    W->WriteFloat(Value);
}
// An enumerator read back by name; an unknown name is a value of the wrong kind.
int ReadIdentOf(TReader* R, const QStringList& Names)
{
    // The comparison is case-sensitive, so a name has to match its list entry exactly.
    const int i = int(Names.indexOf(R->ReadIdent()));
    if (i < 0)
        throw EReadError(QString::fromUtf8(RtlMsg::SInvalidPropertyValue));
    return i;
}
} // namespace

bool IsFixedKind(TGridColumnType Kind)
{
    return Kind == gctFixText || Kind == gctFixFloat || Kind == gctFixDate || Kind == gctFixValue;
}

void RaiseGridError(const QString& Message) { throw EInvalidGridOperation(Message); }

// ================================================================ TGridColumn

TGridColumn::TGridColumn(TGridColumns* Collection) : FCollection(Collection), FStrings(std::make_unique<TStringList>())
{}

TGridColumn::~TGridColumn() = default;

// Finds the column by its address on each call, so there is no stored index to keep in step when
// columns are moved or deleted. The cost grows with the number of columns.
int32_t TGridColumn::Index() const
{
    if (!FCollection)
        return -1;
    for (size_t i = 0; i < FCollection->FItems.size(); ++i)
        if (FCollection->FItems[i].get() == this)
            return int32_t(i);
    return -1;
}

void TGridColumn::SetIndex(int32_t Value)
{
    const int32_t cur = Index();
    if (cur < 0 || Value < 0 || Value >= FCollection->Count() || Value == cur)
        return;
    auto& items = FCollection->FItems;
    // Value is the position after the move. With A B C D, moving index 0 to 2 first leaves B C D
    // and then gives B C A D. Taking the pointer out first means that erase removes only an empty
    // slot, so the column object survives at the same address.
    auto moved = std::move(items[size_t(cur)]);
    items.erase(items.begin() + cur);
    items.insert(items.begin() + Value, std::move(moved));
    FCollection->Update();
}

// Goes through the collection instead of straight to the grid, so that changes made during a batch
// stay quiet until it ends. A column without a collection changes silently.
void TGridColumn::Changed()
{
    if (FCollection)
        FCollection->Update();
}

// Generates setters that ignore an equal value and otherwise store it and notify the collection.
// Assign and ReadProperty write the fields directly and so bypass this notification.
#define GRID_COLUMN_SETTER(Name, Type, Field)                                                                          \
    void TGridColumn::Apply##Name(Type Value)                                                                          \
    {                                                                                                                  \
        if (Field == Value)                                                                                            \
            return;                                                                                                    \
        Field = Value;                                                                                                 \
        Changed();                                                                                                     \
    }
GRID_COLUMN_SETTER(GridColType, TGridColumnType, FGridColType)
GRID_COLUMN_SETTER(AutoSizing, bool, FAutoSizing)
GRID_COLUMN_SETTER(CellAlignment, TAlignment, FCellAlignment)
GRID_COLUMN_SETTER(CapAlignment, TAlignment, FCapAlignment)
GRID_COLUMN_SETTER(CapLayout, TTextLayout, FCapLayout)
GRID_COLUMN_SETTER(Caption, const QString&, FCaption)
GRID_COLUMN_SETTER(ListValue, TGridColListValue, FListValue)
GRID_COLUMN_SETTER(MaxWidth, int32_t, FMaxWidth)
GRID_COLUMN_SETTER(MinWidth, int32_t, FMinWidth)
GRID_COLUMN_SETTER(Visible, bool, FVisible)
#undef GRID_COLUMN_SETTER

// Settings that only some kinds show are stored silently for the others.
#define GRID_COLUMN_KIND_SETTER(Name, Type, Field, Shows)                                                              \
    void TGridColumn::Apply##Name(Type Value)                                                                          \
    {                                                                                                                  \
        if (Field == Value)                                                                                            \
            return;                                                                                                    \
        Field = Value;                                                                                                 \
        const TGridColumnType k = FGridColType;                                                                        \
        if (Shows)                                                                                                     \
            Changed();                                                                                                 \
    }
GRID_COLUMN_KIND_SETTER(DateZero, TDateZero, FDateZero, k == gctFixDate || k == gctEditDate)
GRID_COLUMN_KIND_SETTER(TimeZero, TNoTime, FTimeZero, k == gctFixTime || k == gctEditTime)
GRID_COLUMN_KIND_SETTER(DateTimeZero, TDateTimeZero, FDateTimeZero, k == gctFixDateTime || k == gctEditDateTime)
GRID_COLUMN_KIND_SETTER(DefaultImages, bool, FDefaultImages, k == gctButton || k == gctImage)
GRID_COLUMN_KIND_SETTER(EnabledIndex, int32_t, FEnabledIndex, k == gctButton || k == gctImage)
GRID_COLUMN_KIND_SETTER(DisabledIndex, int32_t, FDisabledIndex, k == gctButton || k == gctImage)
#undef GRID_COLUMN_KIND_SETTER

void TGridColumn::ApplyStrings(const TStrings* Value)
{
    // Given its own list, the method must stop here, as the Clear below would empty the source
    // before it could be copied. A null source simply leaves the list empty.
    if (Value == FStrings.get())
        return;
    FStrings->Clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            FStrings->AddObject(Value->Get(i), Value->GetObject(i));
    // Only these two kinds notify the grid about their strings; for the others the list is stored
    // silently.
    if (FGridColType == gctButton || FGridColType == gctImage)
        Changed();
}

void TGridColumn::ApplyPrecision(int32_t Value)
{
    Value = std::clamp(Value, 0, 7);
    if (Value == FPrecision)
        return;
    // The count and the format must change together: 3 places give #0.000. Only the floating-point
    // kinds notify, and the others keep the setting for a later change of kind.
    FPrecision = Value;
    FFormat = QStringLiteral("#0.") + QString(Value, QLatin1Char('0'));
    if (FGridColType == gctFixFloat || FGridColType == gctEditFloat || FGridColType == gctFloatInput)
        Changed();
}

void TGridColumn::ApplyWidth(int32_t Value)
{
    if (Value == FWidth)
        return;
    // With a minimum of 30 and a maximum of 80, a width of 10 becomes 30 and 200 becomes 80. A
    // negative width skips the minimum, and a maximum of 0 sets no upper limit. The limits act
    // when a width is applied; changing a limit does not itself adjust the stored width.
    if (Value >= 0 && Value < FMinWidth)
        Value = FMinWidth;
    else if (FMaxWidth > 0 && Value > FMaxWidth)
        Value = FMaxWidth;
    FWidth = Value;
    Changed();
}

QString TGridColumn::GetDisplayName() const { return FCaption.isEmpty() ? QStringLiteral("TGridColumn") : FCaption; }

QString TGridColumn::GetButtonCaption() const { return FStrings->Count() > 0 ? FStrings->Get(0) : QString(); }

TCustomImageList* TGridColumn::GetEnabledImages() const
{
    return FCollection && FCollection->Grid() ? FCollection->Grid()->EnabledImages() : nullptr;
}

TCustomImageList* TGridColumn::GetDisabledImages() const
{
    // A grid without a list for disabled images uses the enabled one for both states. The result
    // is null for a column without a collection or grid, and may be null if the grid has neither
    // list.
    if (!FCollection || !FCollection->Grid())
        return nullptr;
    TInputGrid* g = FCollection->Grid();
    return g->DisabledImages() ? g->DisabledImages() : g->EnabledImages();
}

// Copies the settings field by field without the setters, so the width is not limited again and
// the grid is not told. Callers have to see to the update, as SetItem and TGridColumns::Assign do.
// The owning collection and the current width stay those of the target. A new setting needs a line
// here as well as in WriteProperties and ReadProperty.
void TGridColumn::Assign(const TGridColumn* Source)
{
    if (!Source || Source == this)
        return;
    FGridColType = Source->FGridColType;
    FAutoSizing = Source->FAutoSizing;
    FCellAlignment = Source->FCellAlignment;
    FCapAlignment = Source->FCapAlignment;
    FCapLayout = Source->FCapLayout;
    FCaption = Source->FCaption;
    ChangeEvents = Source->ChangeEvents;
    CheckRange = Source->CheckRange;
    FDateZero = Source->FDateZero;
    FDateTimeZero = Source->FDateTimeZero;
    FDefaultImages = Source->FDefaultImages;
    FDisabledIndex = Source->FDisabledIndex;
    FEnabledIndex = Source->FEnabledIndex;
    // The early return for self-assignment protects this step, which would otherwise clear the
    // very list it is about to copy. Attached objects are carried over as the same pointers.
    FStrings->Clear();
    for (int i = 0; i < Source->FStrings->Count(); ++i)
        FStrings->AddObject(Source->FStrings->Get(i), Source->FStrings->GetObject(i));
    Increment = Source->Increment;
    FPrecision = Source->FPrecision;
    FFormat = Source->FFormat;
    FListValue = Source->FListValue;
    MaxLength = Source->MaxLength;
    MaxValue = Source->MaxValue;
    MinValue = Source->MinValue;
    FMaxWidth = Source->FMaxWidth;
    FMinWidth = Source->FMinWidth;
    Tag = Source->Tag;
    FTimeZero = Source->FTimeZero;
    FWidth = Source->FWidth;
    FVisible = Source->FVisible;
}

// FWidth is kept unscaled and FCurWidth holds the scaled result, so the stored setting does not
// depend on the screen's resolution. A hidden column has a current width of 0.
void TGridColumn::DefaultWidth() { FCurWidth = FVisible ? ScaleToDpi(FWidth) : 0; }

// First pass of the width calculation: adds this column's need to running totals that the caller
// must have initialised. Auto-sizing columns are counted and go into AutoWidth, the others into
// TotalWidth. An auto-sizing column asks for its minimum if it has one: at a scale of 1, with a
// line of 1, a width of 50 and a minimum of 30, it adds 31. A hidden column adds nothing, not even
// its line.
void TGridColumn::GetWidths(int32_t LineWidth, int32_t& AutoWidth, int32_t& TotalWidth, int32_t& AutoCols)
{
    if (!FVisible) {
        FCurWidth = 0;
        return;
    }
    if (FAutoSizing) {
        AutoWidth += LineWidth + ScaleToDpi(FMinWidth != 0 ? FMinWidth : FWidth);
        ++AutoCols;
    } else {
        TotalWidth += LineWidth + ScaleToDpi(FWidth);
    }
    FCurWidth = ScaleToDpi(FWidth);
}

// Second pass: NewWidth is the share of one column, GapWidth the space still free and AutoCols the
// number of auto-sizing columns still to come. The counter must match the columns visited, so that
// it is 1 at the last of them.
void TGridColumn::DoAutoSizing(int32_t& NewWidth, int32_t& GapWidth, int32_t& AutoCols)
{
    if (!FVisible || !FAutoSizing)
        return;
    // The last column takes all that is left, which absorbs the rounding: a gap of 100 with a
    // share of 33 gives 33, 33 and 34. Space refused by a capped column moves on too: if the first
    // stops at 20, the rest get 33 and 47. If the last column has a maximum itself, some of the
    // gap can stay unused.
    if (AutoCols == 1) {
        FCurWidth = FMaxWidth != 0 ? std::min(GapWidth, FMaxWidth) : GapWidth;
    } else {
        FCurWidth = FMaxWidth != 0 ? std::min(NewWidth, FMaxWidth) : NewWidth;
        GapWidth -= FCurWidth;
    }
    --AutoCols;
}

// ---------------------------------------------------------------- stream

void TGridColumn::WriteProperties(TWriter* W) const
{
    // Most settings are written only when they differ from a default. The value tested must be the
    // one a new column starts with, because an omitted property is simply left untouched on
    // reading.
    if (FGridColType != gctEditText)
        WriteIdentProp(W, "GridColType", ColTypeNames, FGridColType);
    if (FAutoSizing)
        WriteBoolProp(W, "AutoSizing", true);
    if (FCellAlignment != taLeftJustify)
        WriteIdentProp(W, "CellAlignment", AlignmentNames, FCellAlignment);
    if (FCapAlignment != taCenter)
        WriteIdentProp(W, "CapAlignment", AlignmentNames, FCapAlignment);
    if (FCapLayout != tlCenter)
        WriteIdentProp(W, "CapLayout", LayoutNames, FCapLayout);
    if (!FCaption.isEmpty()) {
        W->WritePropName(QStringLiteral("Caption"));
        W->WriteString(FCaption);
    }
    if (ChangeEvents)
        WriteBoolProp(W, "ChangeEvents", true);
    WriteBoolProp(W, "CheckRange", CheckRange);
    // The stream defaults of the zero displays are the values a new column starts with, so a
    // rebuilt column shows what it showed.
    if (FDateZero != dzClear)
        WriteIdentProp(W, "DateZero", DateZeroNames, FDateZero);
    if (FDateTimeZero != dtzClear)
        WriteIdentProp(W, "DateTimeZero", DateTimeZeroNames, FDateTimeZero);
    // These three are written whatever their value, as is CheckRange above, so loading them does
    // not rely on a default.
    WriteBoolProp(W, "DefaultImages", FDefaultImages);
    WriteIntProp(W, "DisabledIndex", FDisabledIndex);
    WriteIntProp(W, "EnabledIndex", FEnabledIndex);
    // Only the texts are stored. Objects attached to the strings are not written, so a column read
    // back has strings without them.
    if (FStrings->Count() > 0) {
        W->WritePropName(QStringLiteral("Strings.Strings"));
        W->WriteListBegin();
        for (int i = 0; i < FStrings->Count(); ++i)
            W->WriteString(FStrings->Get(i));
        W->WriteListEnd();
    }
    if (Increment != 0)
        WriteFloatProp(W, "Increment", Increment);
    if (FPrecision != 2)
        WriteIntProp(W, "Precision", FPrecision);
    if (FListValue != gclvAsValue)
        WriteIdentProp(W, "ListValue", ListValueNames, FListValue);
    if (MaxLength != 0)
        WriteIntProp(W, "MaxLength", MaxLength);
    if (MaxValue != 0)
        WriteFloatProp(W, "MaxValue", MaxValue);
    if (MinValue != 0)
        WriteFloatProp(W, "MinValue", MinValue);
    if (FMaxWidth != 0)
        WriteIntProp(W, "MaxWidth", FMaxWidth);
    if (FMinWidth != 0)
        WriteIntProp(W, "MinWidth", FMinWidth);
    if (Tag != 0)
        WriteIntProp(W, "Tag", Tag);
    if (FTimeZero != ntBlanks)
        WriteIdentProp(W, "TimeZero", NoTimeNames, FTimeZero);
    if (FWidth != 50)
        WriteIntProp(W, "Width", FWidth);
    if (!FVisible)
        WriteBoolProp(W, "Visible", false);
}

void TGridColumn::ReadProperty(TReader* R, const QString& Name)
{
    // Reads the value that belongs to a property name already taken from the stream. Each branch
    // must consume exactly that value, or the reader would take the next name from the wrong
    // place. Fields are set without notifying the grid, apart from what ApplyPrecision does.
    // Widths are taken unclamped, so the result does not depend on whether the limits come before
    // or after them.
    if (Name == "GridColType")
        FGridColType = TGridColumnType(ReadIdentOf(R, ColTypeNames));
    else if (Name == "AutoSizing")
        FAutoSizing = R->ReadBoolean();
    else if (Name == "CellAlignment")
        FCellAlignment = TAlignment(ReadIdentOf(R, AlignmentNames));
    else if (Name == "CapAlignment")
        FCapAlignment = TAlignment(ReadIdentOf(R, AlignmentNames));
    else if (Name == "CapLayout")
        FCapLayout = TTextLayout(ReadIdentOf(R, LayoutNames));
    else if (Name == "Caption")
        FCaption = R->ReadString();
    else if (Name == "ChangeEvents")
        ChangeEvents = R->ReadBoolean();
    else if (Name == "CheckRange")
        CheckRange = R->ReadBoolean();
    else if (Name == "DateZero")
        FDateZero = TDateZero(ReadIdentOf(R, DateZeroNames));
    else if (Name == "DateTimeZero")
        FDateTimeZero = TDateTimeZero(ReadIdentOf(R, DateTimeZeroNames));
    else if (Name == "DefaultImages")
        FDefaultImages = R->ReadBoolean();
    else if (Name == "DisabledIndex")
        FDisabledIndex = R->ReadInteger();
    else if (Name == "EnabledIndex")
        FEnabledIndex = R->ReadInteger();
    else if (Name == "Strings.Strings") {
        // The stored list replaces the strings already there instead of being appended to them.
        FStrings->Clear();
        R->ReadListBegin();
        while (!R->EndOfList())
            FStrings->Add(R->ReadString());
        R->ReadListEnd();
    } else if (Name == "Increment")
        Increment = R->ReadFloat();
    else if (Name == "Precision") {
        // ApplyPrecision limits the count to 0 to 7 and returns early if it is unchanged. As -1
        // cannot equal a limited count, the format is rebuilt even when the stream repeats the
        // present precision.
        const int32_t p = R->ReadInteger();
        FPrecision = -1; // always rebuilds Format
        ApplyPrecision(p);
    } else if (Name == "ListValue")
        FListValue = TGridColListValue(ReadIdentOf(R, ListValueNames));
    else if (Name == "MaxLength")
        MaxLength = R->ReadInteger();
    else if (Name == "MaxValue")
        MaxValue = R->ReadFloat();
    else if (Name == "MinValue")
        MinValue = R->ReadFloat();
    else if (Name == "MaxWidth")
        FMaxWidth = R->ReadInteger();
    else if (Name == "MinWidth")
        FMinWidth = R->ReadInteger();
    else if (Name == "Tag")
        Tag = R->ReadInteger();
    else if (Name == "TimeZero")
        FTimeZero = TNoTime(ReadIdentOf(R, NoTimeNames));
    else if (Name == "Width")
        FWidth = R->ReadInteger();
    else if (Name == "Visible")
        FVisible = R->ReadBoolean();
    else
        R->SkipValue();
}

// ================================================================ TGridColumns

TGridColumns::~TGridColumns() = default;

// The column is in the list before the grid is told, so the grid already finds it. The list holds
// pointers, so the returned address survives later additions and moves, and ends with the column's
// deletion.
TGridColumn* TGridColumns::Add()
{
    FItems.push_back(std::make_unique<TGridColumn>(this));
    Update();
    return FItems.back().get();
}

TGridColumn* TGridColumns::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("EXCEPTION TGridColumns.GetItem: Index = %1").arg(Index));
    return FItems[size_t(Index)].get();
}

// Copies the settings into the existing column object, so pointers to it remain valid. A null
// source leaves the column as it was, but the update is still sent.
void TGridColumns::SetItem(int32_t Index, const TGridColumn* Column)
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("EXCEPTION TGridColumns.SetItem: Index = %1").arg(Index));
    FItems[size_t(Index)]->Assign(Column);
    Update();
}

void TGridColumns::Delete(int32_t Index)
{
    // Called only for its range check: it throws on a bad index, for which the erase below would
    // be undefined.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    Update();
}

void TGridColumns::Clear()
{
    FItems.clear();
    Update();
}

void TGridColumns::Assign(const TGridColumns* Source)
{
    // Assigning a collection to itself must stop here, because clearing the items would destroy
    // the source.
    if (!Source || Source == this)
        return;
    // Holds back notification so that the grid hears of the finished set once, not of a
    // half-filled one. Each column is newly made with this collection as its owner, since copying
    // a column does not transfer ownership.
    BeginUpdate();
    FItems.clear();
    for (const auto& c : Source->FItems) {
        FItems.push_back(std::make_unique<TGridColumn>(this));
        FItems.back()->Assign(c.get());
    }
    EndUpdate();
}

// Counts visible columns only, so it can be smaller than Count and is no bound for an index passed
// to Items.
int32_t TGridColumns::ColCount() const
{
    return int32_t(std::count_if(FItems.begin(), FItems.end(), [](const auto& c) { return c->Visible(); }));
}

// A hidden auto-sizing column does not count, in line with GetWidths and DoAutoSizing, which pass
// over it.
bool TGridColumns::HasAutoSizing() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const auto& c) { return c->Visible() && c->AutoSizing(); });
}

void TGridColumns::EndUpdate()
{
    // Only the outermost end of nested batches notifies: a count of 2 drops to 1 and stays quiet.
    // A surplus call is ignored and does not make the count negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Update();
}

void TGridColumns::Update()
{
    // Changes made during a batch are not recorded; the last EndUpdate comes back here and
    // notifies whether or not anything changed.
    if (FUpdateCount > 0 || !FGrid)
        return;
    FGrid->ColumnsChanged();
    FGrid->update();
}

// ================================================================ painters

bool CellTextIsMultiLine(const QString& Text, TTextLayout Layout)
{
    // The carriage return decides, not the line feed, and text laid out at the top is treated as a
    // single line even if it contains one.
    return Text.contains(QLatin1Char('\r')) && (Layout == tlCenter || Layout == tlBottom);
}

// Draws either wrapped lines, placed by measuring their height, or one line shortened with an
// ellipsis to fit the width. The canvas must already carry the font and the pen for normal text.
void DrawCellText(QPainter& Canvas, const QString& Text, const TRect& Rect, TAlignment Alignment, TTextLayout Layout,
                  bool Enabled, bool Emboss)
{
    const Qt::Alignment horz = Alignment == taRightJustify ? Qt::AlignRight
        : Alignment == taCenter                            ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    QRect r = Rect.ToQRect();
    QString text = Text;
    Qt::Alignment flags = horz;
    if (CellTextIsMultiLine(Text, Layout)) {
        // Dropping the line feeds first turns both a CR LF pair and a lone CR into exactly one
        // break. A lone line feed disappears without making one.
        text.remove(QLatin1Char('\n')).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int h = Canvas.fontMetrics().boundingRect(r, int(horz) | Qt::TextWordWrap, text).height();
        // QRect's bottom is the last row inside the rectangle, hence the 1: for rows 0 to 19 and a
        // text height of 12, the top becomes 19 + 1 - 12 = 8.
        if (Layout == tlBottom)
            r.setTop(r.bottom() + 1 - h);
        else {
            // Centres the measured block: a cell from 0 to 40 and a height of 30 give a top of 5.
            // Moving the top keeps the bottom edge in place, so the height has to be set
            // afterwards. Text taller than the cell runs over by about the same amount above and
            // below.
            r.setTop((Rect.Top + Rect.Bottom - h) / 2);
            r.setHeight(h);
        }
        flags |= Qt::AlignTop;
    } else {
        text = Canvas.fontMetrics().elidedText(Text, Qt::ElideRight, r.width());
        flags |= Layout == tlTop ? Qt::AlignTop : Layout == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    }
    if (Enabled || !Emboss) {
        Canvas.drawText(r, int(flags), text);
        return;
    }
    // The light copy, one pixel right and down, has to come first so that the dark text lies on
    // top of it. The caller's pen is put back at the end.
    const QPen pen = Canvas.pen();
    Canvas.setPen(QColorOf(clBtnHighlight));
    Canvas.drawText(r.translated(1, 1), int(flags), text);
    Canvas.setPen(QColorOf(clBtnShadow));
    Canvas.drawText(r, int(flags), text);
    Canvas.setPen(pen);
}

// State 1 draws a tick, and state 2 a grey tick on a face-coloured box unless the box is flat; any
// other state leaves the box empty. A flat box shows state 2 without a mark.
void DrawCheckMark(QPainter& Canvas, const TRect& Rect, int32_t State, bool Flat, bool Enabled)
{
    const int s = CheckMarkSize;
    // Centres a mark of fixed size in the cell. It is not reduced for a smaller cell, where it
    // extends past the edges.
    const QRect box(Rect.Left + (Rect.Width() - s) / 2, Rect.Top + (Rect.Height() - s) / 2, s, s);
    Canvas.save();
    if (Flat) {
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setPen(QColorOf(clBtnShadow));
        // The outline covers one pixel more than the rectangle's size, so this adjustment leaves a
        // margin of one pixel on all four sides of the box.
        Canvas.drawRect(box.adjusted(1, 1, -2, -2));
    } else {
        Canvas.fillRect(box, Enabled && State != 2 ? QColor(Qt::white) : QColorOf(clBtnFace));
        TRect edge = TRect::FromQRect(box);
        DrawEdge(Canvas, edge, BDR_SUNKENOUTER | BDR_SUNKENINNER, BF_RECT);
    }
    if (State == 1 || (State == 2 && !Flat)) {
        // Being disabled takes precedence over the state: the tick is then drawn in the grey text
        // colour for both 1 and 2.
        QPen pen(Enabled ? (State == 2 ? QColorOf(clBtnShadow) : QColor(Qt::black)) : QColorOf(clGrayText), 2);
        Canvas.setPen(pen);
        const QPointF a(box.left() + 3, box.top() + s / 2), b(box.left() + s / 2 - 1, box.bottom() - 3),
            c(box.right() - 3, box.top() + 3);
        Canvas.drawPolyline(QList<QPointF>{a, b, c});
    }
    Canvas.restore();
}

int32_t FontRowHeight(const QFont& Font) { return QFontMetrics(Font).height() + 3; }
