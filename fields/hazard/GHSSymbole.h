// The catalogue of the 31 hazard pictograms: the nine GHS pictograms (IDs 1 to 9) and 22 transport
// class labels (ID 1000 + class × 100 + division × 10, plus 1 for the variant with a white symbol).
// Fields store only the IDs and share the pictograms of the one catalogue, which is built on first
// use and lives until the program ends; it never changes, so any thread may read it.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TGPImage;
class TMyGraphics;

class TGHSSymbol {
public:
    // Loads the picture from the program's resource ResName (":/hazard/<ResName>.png"); none when empty.
    TGHSSymbol(int32_t ID, const QString& Name, const QString& ResName);
    ~TGHSSymbol();
    TGHSSymbol(const TGHSSymbol&) = delete;
    TGHSSymbol& operator=(const TGHSSymbol&) = delete;

    int32_t ID() const { return FID; }
    const QString& Name() const { return FName; }
    const QString& ResName() const { return FResName; }
    TGPImage* Image() const { return FImage.get(); }
    bool IsTransport() const { return FIsTransport; }

    // Draws the picture stretched into OutRect (callers pass squares).
    void DrawSymbol(TMyGraphics* Graphics, const TGPRectF& OutRect) const;

private:
    int32_t FID;
    QString FName;
    QString FResName;
    std::unique_ptr<TGPImage> FImage;
    bool FIsTransport;
};

class TGHSSymbole {
public:
    TGHSSymbole();
    ~TGHSSymbole();

    int32_t Count() const { return int32_t(FSymbole.size()); }
    // The pictogram at a 0-based index in ID order.
    const TGHSSymbol* GetItem(int32_t Index) const { return FSymbole[size_t(Index)].get(); }
    // The pictogram with that ID, or nil.
    const TGHSSymbol* FindSymbol(int32_t ID) const;

private:
    std::vector<std::unique_ptr<TGHSSymbol>> FSymbole;
};

const TGHSSymbole& GlobalGHSSymbole();
