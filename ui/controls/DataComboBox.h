// Owner-drawn combo box whose entries carry an integer datum in their object slot, and the item
// list adapter through which the platform's string-list routines fill any combo box.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"

#include <QComboBox>
#include <QFlags>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

enum TOwnerDrawStateFlag { odSelected = 0x1, odDisabled = 0x4, odFocused = 0x10, odComboBoxEdit = 0x1000 };
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Canvas is the painter of the list or of the closed box, its pen and brush set to the state's
// colours; Rect is the entry's rectangle in that painter's pixels.
using TDrawItemEvent =
    std::function<void(TObject* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State, QPainter* Canvas)>;
using TDCBGetValue = std::function<int32_t(TObject* Sender, intptr_t Data)>;
using TDCBSetValue = std::function<bool(TObject* Sender, intptr_t Data, int32_t Value)>;

// The lines of a combo box as a string list; each line's object is kept beside its text.
class TComboItems : public TStrings {
public:
    explicit TComboItems(QComboBox* Box) : FBox(Box) {}
    int Count() const override { return FBox->count(); }
    QString Get(int Index) const override;
    void Put(int Index, const QString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const QString& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const QString& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override { FBox->clear(); }

private:
    void Check(int Index) const;
    QComboBox* FBox;
};

class TDataComboBox : public TWinControlBase<QComboBox> {
public:
    explicit TDataComboBox(QWidget* AOwner = nullptr);
    ~TDataComboBox() override;

    TStrings* Items() { return &FItems; }
    int32_t ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int32_t Value) { setCurrentIndex(Value < -1 || Value >= count() ? -1 : Value); }
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; update(); }
    std::optional<intptr_t> NoData() const { return FNoData; }
    void SetNoData(std::optional<intptr_t> Value) { FNoData = Value; }
    bool DroppedDown() const;
    // The datum of an entry (its object slot as a number).
    intptr_t Data(int32_t Index) const;
    int32_t AddData(const QString& Text, intptr_t Datum);

    void SelectByData(intptr_t Value);
    void SelectByValue(int32_t Value);
    int32_t SelectedValue();

    // Fired when the user picks an entry (not when the program selects one).
    TNotifyEvent OnClick;
    TDrawItemEvent OnDrawItem;
    TDCBGetValue OnGetValue;
    TDCBSetValue OnSetValue;

    // Draws entry Index as the list would (used by the item delegate and by tests).
    void DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    class TDelegate;
    TComboItems FItems;
    TComboBoxStyle FStyle = csOwnerDrawFixed;
    int32_t FItemHeight = 16;
    std::optional<intptr_t> FNoData;
};
