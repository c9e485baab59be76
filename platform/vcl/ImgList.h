// The platform's image list: equal-sized cells of 32-bit pictures with alpha, drawn at a point
// normal or greyed. Listeners hear every change (the platform's change links). Pure Qt images;
// no screen needed. A cell may hold an icon in place of a fixed picture: it is drawn anew at each
// paint, at the device pixel ratio of what it is drawn on and in the palette of that moment.
#pragma once

#include "platform/rtl/Object.h"

#include <QIcon>
#include <QImage>
#include <QList>

#include <cstdint>
#include <functional>
#include <map>

class QPainter;

class TCustomImageList : public TObject {
public:
    TCustomImageList(int32_t Width = 16, int32_t Height = 16);
    ~TCustomImageList() override;
    TCustomImageList(const TCustomImageList&) = delete;
    TCustomImageList& operator=(const TCustomImageList&) = delete;

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // A new cell size empties the list; sizes outside 1..32768 raise EInvalidOperation.
    void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
    void SetHeight(int32_t Value) { SetSize(FWidth, Value); }
    void SetSize(int32_t AWidth, int32_t AHeight);
    int32_t Count() const { return int32_t(FImages.size()); }

    // Cell pictures are kept as 32-bit ARGB; a picture of another size is stretched to the cell.
    int32_t Add(const QImage& Image);
    // Appends a cell drawn from Icon at the cell's size whenever it is painted.
    int32_t AddIcon(const QIcon& Icon);
    // Cuts Strip into cells from the left; pixels of MaskColor (0xRRGGBB) become transparent.
    int32_t AddMasked(const QImage& Strip, uint32_t MaskRgb);
    void Insert(int32_t Index, const QImage& Image);
    void Replace(int32_t Index, const QImage& Image);
    void Delete(int32_t Index);
    void Clear();
    // The picture of a cell at one pixel per unit (a null image for an index outside the list).
    QImage Image(int32_t Index) const;
    // The icon of a cell that has one; a null icon otherwise.
    QIcon Icon(int32_t Index) const;

    // Draws cell Index with its top-left corner at (X, Y), cell-sized in Canvas's units, greyed when not
    // Enabled.
    void Draw(QPainter& Canvas, int32_t X, int32_t Y, int32_t Index, bool Enabled = true);

    // Listeners hear every change of the pictures or the size (Destroyed false) and the end of the
    // list (Destroyed true: drop every pointer to it); the id removes one.
    int32_t AddChangeListener(std::function<void(bool Destroyed)> Listener);
    void RemoveChangeListener(int32_t Id);
    TNotifyEvent OnChange;

protected:
    // The cell drawing every Draw goes through.
    virtual void DoDraw(int32_t Index, QPainter& Canvas, int32_t X, int32_t Y, bool Enabled);
    void Change();

private:
    QImage ToCell(const QImage& Image) const;
    int32_t FWidth;
    int32_t FHeight;
    QImage IconCell(const QIcon& Icon, qreal Scale) const;
    QList<QImage> FImages;
    QList<QIcon> FIcons; // one per cell, null for a cell of a fixed picture
    std::map<int32_t, std::function<void(bool)>> FListeners;
    int32_t FNextListener = 1;
};

// The greyed look of the platform's disabled drawing: every pixel desaturated, alpha kept.
QImage DesaturatedImage(const QImage& Image);
// How a picture shows on a control that is switched off: desaturated and half transparent.
QImage SwitchedOffImage(const QImage& Image);
