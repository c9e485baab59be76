// TMyListView: sorting by a clicked column with the header arrows, the column resize and drag events,
// the column order bookkeeping and the status value in an ini file.
#include "ui/controls/listview/MyListView.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/system/IniFiles.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/ControlPaint.h"

#include <QPainter>

#include <algorithm>

namespace {
// Captions are cut to this many characters before they are measured and drawn in PaintHeaderItem.
constexpr int32_t MaxHeaderCaption = 1024;
// Negative on purpose: PaintHeaderItem draws an image only from index 0 up, and SyncSortColumn
// takes an index of 0 or more as the mark of the sort column.
constexpr int32_t NoArrow = -2;
} // namespace

TMyListView::TMyListView(QWidget* Parent) : TMyCustomListView(Parent) {}

// The view only refers to the image list and does not own it. The listener is taken off the old
// list before the pointer changes, because its number is valid for that list alone.
void TMyListView::SetHeaderImages(TCustomImageList* Value)
{
    if (FHeaderImages)
        FHeaderImages->RemoveChangeListener(FHeaderImagesListener);
    FHeaderImages = Value;
    if (Value)
        FHeaderImagesListener = Value->AddChangeListener([this](bool Destroyed) {
            // Dropping the pointer here keeps later painting, or a later SetHeaderImages, from
            // reaching a list that is gone.
            if (Destroyed)
                FHeaderImages = nullptr;
            update();
        });
    update();
}

// ---------------------------------------------------------------- sorting by column

void TMyListView::SortByColumn(int32_t Column)
{
    if (Column >= 0) {
        if (Column == FSortColumn) {
            FSortInverse = !FSortInverse;
        } else {
            // The old arrow has to go before FSortColumn is overwritten, since the old value is
            // what finds its column.
            if (FSortColumn >= 0)
                if (const int32_t i = IndexFromOrgIndex(FSortColumn); i >= 0)
                    Columns()->Items(i)->SetImageIndex(NoArrow);
            FSortInverse = false;
            FSortColumn = Column;
        }
    } else if (FSortColumn <= 0) {
        // Column 0 counts as not chosen here: with FSortColumn 0 and FDefaultSort 2 a re-sort goes
        // by column 2, while an FSortColumn of 3 stays. The direction is kept either way.
        FSortColumn = FDefaultSort;
    }
    if (FSortColumn >= 0)
        SortWithArrow();
}

// Reads FSortColumn and FSortInverse, so both must be set before the call. Header image 0 stands
// for ascending and image 1 for inverse.
void TMyListView::SortWithArrow()
{
    TMyListItem* selected = Selected();
    CustomSort(nullptr, 0);
    // A sort column without a column of its own (no such OrgIndex) still sorts; it only has no arrow.
    if (const int32_t i = IndexFromOrgIndex(FSortColumn); i >= 0)
        Columns()->Items(i)->SetImageIndex(FSortInverse ? 1 : 0);
    // Sorting can carry the selected item out of the visible rows, so it is scrolled back into
    // view.
    if (selected)
        selected->MakeVisible(false);
}

// With ColumnClick off a click neither sorts nor fires the event. The sort comes first, so an
// OnColumnClick handler already sees the new SortColumn and SortInverse.
void TMyListView::HeaderClick(int32_t ColumnTag)
{
    if (!ColumnClick())
        return;
    TMyListColumn* column = GetColumnFromTag(ColumnTag);
    if (!column)
        return;
    // The sort column is an initial position: the clicked column's own, wherever it stands now.
    SortByColumn(column->OrgIndex());
    if (OnColumnClick)
        OnColumnClick(this, column);
}

void TMyListView::BeginColumnResize(int32_t Pos, int32_t Width)
{
    // Pos goes out unchanged as the event's ColumnIndex; it is a display position, not an
    // OrgIndex. The other resize and drag events do the same.
    if (OnBeginColumnResize)
        OnBeginColumnResize(this, Pos, Width);
}

void TMyListView::ColumnResize(int32_t Pos, int32_t Width)
{
    if (OnColumnResize)
        OnColumnResize(this, Pos, Width);
}

void TMyListView::EndColumnResize(int32_t Pos, int32_t Width)
{
    if (OnEndColumnResize)
        OnEndColumnResize(this, Pos, Width);
}

void TMyListView::BeginColumnDrag(int32_t Pos)
{
    if (OnBeginColumnDrag)
        OnBeginColumnDrag(this, Pos);
}

void TMyListView::EndColumnDrag(int32_t Pos)
{
    // Done before the event so that a handler reads a SortColumn that agrees with the arrow.
    SyncSortColumn();
    if (OnEndColumnDrag)
        OnEndColumnDrag(this, Pos);
}

// Takes the sort column back from the arrow: the first column in collection order with an image
// index of 0 or more supplies its OrgIndex. If there is none, FSortColumn stays as it is.
void TMyListView::SyncSortColumn()
{
    if (FSortColumn < 0)
        return;
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Items(i)->ImageIndex() >= 0) {
            FSortColumn = Columns()->Items(i)->OrgIndex();
            return;
        }
}

void TMyListView::PaintHeaderItem(QPainter& Canvas, const TRect& Rect, TMyListColumn* Column, bool Pressed)
{
    if (Rect.Width() <= 0)
        return;
    QRect text = Rect.ToQRect().adjusted(4, 2, -4, -2);
    Canvas.fillRect(Rect.ToQRect(), QColorOf(clBtnFace));
    TRect edge = Rect;
    DrawEdge(Canvas, edge, Pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    if (Pressed)
        text.translate(1, 1);
    // The column with OrderTag 0 is drawn left-aligned whatever its Alignment says.
    const TAlignment align = Column->OrderTag() == 0 ? taLeftJustify : Column->Alignment();
    const Qt::Alignment flags = align == taRightJustify ? Qt::AlignRight
        : align == taCenter                             ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    const QString caption = Column->Caption().left(MaxHeaderCaption);
    const int32_t image = Column->ImageIndex();
    // The image is left out when the text area could not hold it with its gap of 2 pixels.
    if (image >= 0 && FHeaderImages && text.width() > FHeaderImages->Width() + 2) {
        const int32_t iw = FHeaderImages->Width();
        const int32_t measuredRight = text.left() + Canvas.fontMetrics().horizontalAdvance(caption);
        // A left-aligned caption has the image right behind it if there is room. With Rect from 0
        // to 100, an image 16 wide and a caption 40 wide, 44 + 16 + 10 = 70 fits, so the text ends
        // at 44 and the image starts at 46. A caption 80 wide gives 110, so the text area gives up
        // 18 pixels at its right end instead.
        if (align != taLeftJustify || measuredRight + iw + 10 > Rect.Right)
            text.setRight(text.right() - iw - 2);
        else
            text.setRight(measuredRight);
        FHeaderImages->Draw(Canvas, text.right() + 2, text.top(), image);
    }
    // The caption is elided to the width left after the image took its share.
    Canvas.drawText(text, flags | Qt::AlignVCenter,
                    Canvas.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
}

// ---------------------------------------------------------------- column order

int32_t TMyListView::IndexFromOrgIndex(int32_t OrgIndex) const
{
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Items(i)->OrgIndex() == OrgIndex)
            return i;
    return -1;
}

// The comparison is exact, including case, and the first of several equal captions wins.
int32_t TMyListView::IndexOfCaption(const QString& S) const
{
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Items(i)->Caption() == S)
            return i;
    return -1;
}

// Tag starts at 0, so a search for 0 finds the first column whose tag was not set.
int32_t TMyListView::IndexOfColumnTag(intptr_t ColumnTag) const
{
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        if (Columns()->Items(i)->Tag() == ColumnTag)
            return i;
    return -1;
}

// The size check together with the range and duplicate checks makes Order a permutation. For three
// columns 2, 0, 1 passes, while 0, 0, 2 and 0, 1 fail.
bool TMyListView::IsValidOrder(const std::vector<int32_t>& Order) const
{
    const int32_t n = Columns()->Count();
    if (int32_t(Order.size()) != n)
        return false;
    std::vector<bool> seen(size_t(n), false);
    for (int32_t v : Order) {
        if (v < 0 || v >= n || seen[size_t(v)])
            return false;
        seen[size_t(v)] = true;
    }
    return true;
}

// Records the present arrangement as OrgIndex values and then puts the columns in initial order.
// Columns standing as 2, 0, 1 leave that record and a collection in order 0, 1, 2. A record
// already held is kept, so a second call before RecallOrder changes nothing.
void TMyListView::SaveOrder()
{
    if (!FSortedColumns || !FSavedOrder.empty())
        return;
    for (int32_t i = 0; i < Columns()->Count(); ++i)
        FSavedOrder.push_back(Columns()->Items(i)->OrgIndex());
    Columns()->SortColumns(
        [](const TMyListColumn* A, const TMyListColumn* B) { return A->OrgIndex() - B->OrgIndex(); });
}

void TMyListView::RecallOrder()
{
    if (!FSortedColumns || FSavedOrder.empty())
        return;
    // A record that does not name every present column once cannot be brought back: it is dropped and
    // the columns keep their initial order.
    if (IsValidOrder(FSavedOrder)) {
        // An OrgIndex serves as a collection index here, which relies on SaveOrder having sorted
        // the columns. The record 2, 0, 1 gives column 2 the new index 0, column 0 the index 1 and
        // column 1 the index 2.
        for (int32_t i = 0; i < int32_t(FSavedOrder.size()); ++i)
            Columns()->Items(FSavedOrder[size_t(i)])->FNewIndex = i;
        Columns()->SortColumns(
            [](const TMyListColumn* A, const TMyListColumn* B) { return A->FNewIndex - B->FNewIndex; });
    }
    // Emptying the record is what lets the next SaveOrder take a new one.
    FSavedOrder.clear();
}

void TMyListView::ResetColumnOrder()
{
    if (!FSortedColumns)
        return;
    Columns()->BeginUpdate();
    {
        // The inner block closes the update bracket before the sort column is looked up, and also
        // if the sort throws.
        const auto guard = qScopeGuard([this] { Columns()->EndUpdate(); });
        Columns()->SortColumns(
            [](const TMyListColumn* A, const TMyListColumn* B) { return A->OrgIndex() - B->OrgIndex(); });
    }
    SyncSortColumn();
    update();
}

// ---------------------------------------------------------------- status

QByteArray TMyListView::StatusBytes()
{
    // Puts the columns in initial order for the writing, so that the width pairs follow OrgIndex;
    // the guard brings the user's arrangement back on every way out.
    SaveOrder();
    const auto recall = qScopeGuard([this] { RecallOrder(); });
    const int32_t n = Columns()->Count();
    // Without a recorded order (no bookkeeping) the present arrangement is what is stored.
    std::vector<int32_t> order = FSavedOrder;
    if (!FSortedColumns || int32_t(order.size()) != n) {
        order.clear();
        for (int32_t i = 0; i < n; ++i)
            order.push_back(Columns()->Items(i)->OrgIndex());
    }
    TMemoryStream stream;
    {
        TWriter writer(&stream, 1024);
        // Three columns give eleven integers and one Boolean: the count, three order values, three
        // width pairs, the sort column and the direction. ApplyStatusBytes must read in this same
        // order.
        writer.WriteInteger(n);
        for (int32_t v : order)
            writer.WriteInteger(v);
        for (int32_t i = 0; i < n; ++i) {
            writer.WriteInteger(Columns()->Items(i)->Width());
            writer.WriteInteger(Columns()->Items(i)->OldWidth());
        }
        writer.WriteInteger(FSortColumn);
        writer.WriteBoolean(FSortInverse);
        writer.FlushBuffer();
    }
    return stream.ToBytes();
}

void TMyListView::ApplyStatusBytes(const QByteArray& Bytes)
{
    // An empty status changes no order, width or sort state.
    if (Bytes.isEmpty()) {
        update();
        return;
    }
    TBytesStream stream(Bytes);
    TReader reader(&stream, 1024);
    // The stored widths are in initial order, so the columns must be too before the widths are
    // applied by index.
    SaveOrder();
    // A failed read brings the arrangement from before it back; widths already set stay.
    auto restore = qScopeGuard([this] { RecallOrder(); });
    const int32_t n = reader.ReadInteger();
    // Every stored integer takes at least two bytes: a count beyond what is left is not believed.
    if (n < 0)
        throw EReadError(QString::fromUtf8(RtlMsg::SInvalidPropertyValue));
    // The product is taken in 64 bits because a large count doubled would overflow 32 bits.
    if (int64_t(n) * 2 > reader.BytesLeft())
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    std::vector<int32_t> order;
    order.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        order.push_back(reader.ReadInteger());
    Columns()->BeginUpdate();
    {
        const auto guard = qScopeGuard([this] { Columns()->EndUpdate(); });
        for (int32_t i = 0; i < n; ++i) {
            const int32_t w = reader.ReadInteger();
            // Both values are read even for a column that does not exist, to keep the stream in
            // step: with five stored and three present, the last two pairs are read and dropped.
            const int32_t old = reader.ReadInteger();
            if (i < Columns()->Count()) {
                Columns()->Items(i)->SetWidth(w);
                Columns()->Items(i)->SetOldWidth(old);
            }
        }
    }
    const int32_t sortColumn = reader.ReadInteger();
    const bool inverse = reader.ReadBoolean();
    // The stored order is taken only when it names each present column once; otherwise the columns
    // keep the arrangement they had.
    if (IsValidOrder(order))
        FSavedOrder = order;
    // All reads have succeeded by now, and RecallOrder is called directly below, so the guard must
    // not repeat it.
    restore.dismiss();
    SortByColumn(sortColumn);
    // SortByColumn toggles the direction when the stored column is already the present one, so the
    // stored direction is set afterwards and the list sorted again with it.
    FSortInverse = inverse;
    RecallOrder();
    if (FSortColumn >= 0)
        SortWithArrow();
    update();
}

// A view with a parent uses the object name of its top-level window, one without uses its own.
// Changing either object name changes where a status is looked up.
QString TMyListView::StatusSection() const
{
    const QWidget* owner = parentWidget() ? window() : this;
    return owner->objectName();
}

void TMyListView::WriteStatus(TMemIniFile* IniFile)
{
    const QByteArray bytes = StatusBytes();
    IniFile->WriteString(StatusSection(), objectName(), QString::fromLatin1(bytes.toHex().toUpper()));
}

void TMyListView::ReadStatus(TMemIniFile* IniFile)
{
    const QString text = IniFile->ReadString(StatusSection(), objectName(), QString());
    QByteArray bytes;
    // Two digits make one byte; a single digit left at the end is ignored, so 02A yields just the
    // byte 02.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const int v = text.mid(i, 2).toInt(&ok, 16);
        // Thrown before anything is applied, so a malformed value leaves the list as it was.
        if (!ok)
            throw EReadError(QString::fromUtf8(RtlMsg::SInvalidPropertyValue));
        bytes.append(char(v));
    }
    ApplyStatusBytes(bytes);
}
