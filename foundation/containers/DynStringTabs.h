// Growable table of texts: rows of equally many cells; each row carries a selection flag and a
// hash of its content that identifies a mail-merge record across reloads of its data file.
#pragma once

#include "foundation/containers/ObjPool.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TDynStringRow : public TObject {
public:
    explicit TDynStringRow(int32_t Cols = 0);
    ~TDynStringRow() override;

    int32_t ColCount() const { return static_cast<int32_t>(FColumns.size()); }
    void SetColCount(int32_t Value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    // Hash of the cell texts, each followed by CR LF; 0 for a row that never had a cell.
    int32_t HashID() const;

    QString GetColumn(int32_t Idx) const;
    void SetColumn(int32_t Idx, const QString& Value);
    QString Col(int32_t Idx) const { return GetColumn(Idx); }
    void SetCol(int32_t Idx, const QString& Value) { SetColumn(Idx, Value); }

    void AppendCol();
    void InsertCol(int32_t Idx);
    void DeleteCol(int32_t Idx);

private:
    // Every change of the cells marks the hash stale; it is rebuilt on the next read, so filling
    // a row cell by cell costs one hash instead of one per cell.
    void ColumnsChange() { FHashStale = true; }
    void UpdateHashID() const;

    bool FSelected = true;
    mutable int32_t FHashID = 0;
    mutable bool FHashStale = false;
    QStringList FColumns;
};

class TDynStringTabs : public TObject {
public:
    TDynStringTabs();
    ~TDynStringTabs() override;

    void Clear();
    int32_t CountRows() const { return FRows.ItemCount(); }
    int32_t RowCount() const { return CountRows(); }
    int32_t ColCount() const { return FColCount; }
    void SetColCount(int32_t Value) { ResizeColumns(Value); }
    void ResizeColumns(int32_t Value);

    TDynStringRow* GetRow(int32_t Idx) const;
    TDynStringRow* Rows(int32_t Idx) const { return GetRow(Idx); }
    QString GetValue(int32_t ColIdx, int32_t RowIdx) const;
    void SetValue(int32_t ColIdx, int32_t RowIdx, const QString& Value);
    QString Value(int32_t ColIdx, int32_t RowIdx) const { return GetValue(ColIdx, RowIdx); }

    TDynStringRow* RowAppend();
    TDynStringRow* RowInsert(int32_t Index);
    void RowDelete(int32_t Index);
    void ColAppend();
    void ColInsert(int32_t Index);
    void ColDelete(int32_t Index);

private:
    TDynStringRow* NewRow() const;

    int32_t FColCount = 0;
    TObjPool FRows{true, false};
};
