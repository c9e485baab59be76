// The picture of the system: a source stage, an ordered chain of effects and an output stage. It
// computes its output bitmap by running the source picture through the chain, keeps it until
// something changes, lays it into an output rectangle by size mode and alignment, and paints it. A
// picture without data draws a placeholder. Picture fields, picture fills, frames and passe-partouts
// hold one.
//
// The output bitmap is built by one thread at a time (the zoom thread and the user-interface thread
// both draw pictures); everything else belongs to the user-interface thread. TSerDruckImages keeps the
// pictures whose source is a mail-merge field; the print run refreshes them before each label.
#pragma once

#include "drawing/gdiplus/GeometryHelpers.h"
#include "foundation/styles/StyleTypes.h"
#include "pictures/BildStufen.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TGPGraphics;
class TGPGraphicsPath;
class TBF_Helligkeit;
class TBF_Farben;
class TBF_Transparenz;
class TBF_Deckungsgrad;

class TImageInfos : public TObject {
public:
    TImageInfos();
    // Unregisters a mail-merge picture.
    ~TImageInfos() override;
    TImageInfos(const TImageInfos&) = delete;
    TImageInfos& operator=(const TImageInfos&) = delete;

    TBF_OriginalBild* OriginalBild() const { return FOriginalBild.get(); }
    TBF_AusgabeBild* AusgabeBild() const { return FAusgabeBild.get(); }
    const QString& Datei() const { return FOriginalBild->Datei(); }
    QString FullName() const { return FOriginalBild->Pfad() + FOriginalBild->Datei(); }
    // No picture data.
    bool Empty() const;
    TBildQuelle BildQuelle() const { return FOriginalBild->BildQuelle(); }
    TImgOutSize ImgOutSize() const { return FAusgabeBild->ImgOutSize(); }
    // Does not drop the output bitmap.
    void SetImgOutSize(TImgOutSize Value) { FAusgabeBild->SetImgOutSize(Value); }
    int32_t OutWidth() const { return FOriginalBild->OutWidth(); }
    int32_t OutHeight() const { return FOriginalBild->OutHeight(); }
    const TGPRectF& PicFrame() const { return FPicFrame; }
    const TGPRectF& PicRect() const { return FPicRect; }
    bool PicLandscape() const { return FPicLandscape; }

    // ---- copies
    virtual void Assign(const TImageInfos* Source);
    std::unique_ptr<TImageInfos> Clone() const;

    // ---- the chain
    // Appends an effect with its defaults and drops the output; the chain owns it.
    TBildFilterBasis* AddEffekt(TBildFilterTyp Typ);
    template <class T> T* Add() { return static_cast<T*>(AppendEffekt(std::make_unique<T>(this))); }
    // Appends an effect made elsewhere (its Parent must be this picture).
    TBildFilterBasis* AppendEffekt(std::unique_ptr<TBildFilterBasis> Effekt);
    TBF_Helligkeit* AddHelligkeit();
    TBF_Farben* AddFarben();
    TBF_Transparenz* AddTransparenz();
    TBF_Deckungsgrad* AddDeckungsgrad();
    int32_t Count() const { return int32_t(FEffekte.size()); }
    TBildFilterBasis* GetEffekt(int32_t Idx) const { return FEffekte.at(size_t(Idx)).get(); }
    void DeleteEffekt(TBildFilterBasis* Effekt);
    // Moves the effect when it is in the chain; the output is dropped in any case.
    void MoveEffekt(TBildFilterBasis* Effekt, int32_t ToIndex);
    // The source's output run through every effect before Effekt (all when it is not in the chain),
    // or through Effekt too; owned by the picture; nil without source output.
    TGPBitmap* GetBitmapBefore(const TBildFilterBasis* Effekt);
    TGPBitmap* GetEffektBitmap(const TBildFilterBasis* Effekt);

    // ---- output
    // The cached result of the chain, computed when missing; owned by the picture. An error of an
    // effect passes out and nothing is cached.
    TGPBitmap* GetOutBitmap();
    // The form used for drawing: the output when it has a size, nil for a mail-merge source, else the
    // placeholder for OutRect (owned by this unit).
    TGPBitmap* GetOutBitmap(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Vignette, bool Preview);
    virtual void PrepareOutBitmap(bool Vignette);
    virtual void Invalidate();
    TRect GetOutRect() const { return FOriginalBild->GetOutRect(); }
    const QString& GetName() const { return FOriginalBild->Datei(); }
    // The source's LoadFromFile; the caller invalidates.
    void LoadFromFile(const QString& FileName) { FOriginalBild->LoadFromFile(FileName); }
    void SetMemImage(const QByteArray& ImgStream);
    void RemovePathInfo() { FOriginalBild->SetPfad(QString()); }
    bool IsSerDruckImage() const { return BildQuelle() == bqSerDru; }

    // ---- layout (rectangles in the units of the surface; tenths of a millimetre on labels)
    TGPRectF CalcPicRect(const TGPRectF& OutRect);
    TGPRectF AlignOutRect(const TGPRectF& OutRect, THAlignment PicHAlign, TVAlignment PicVAlign);
    TGPRectF AlignOutRect(const TGPRectF& OutRect, float Delta, THAlignment PicHAlign, TVAlignment PicVAlign);
    void UpdatePicFrame(TGPGraphics* Graphics, TGPBitmap* OutBitmap, const TGPRectF& OutRect, TRectAlign HAlign,
                        TRectAlign VAlign, bool Preview, bool ZeigeStreifen);
    void Paint(TGPGraphics* Graphics, const TGPRectF& OutRect);
    void Paint(TGPGraphics* Graphics, const TGPRectF& OutRect, bool Preview);
    void Paint(TGPGraphics* Graphics, const TGPRectF& OutRect, const TGPGraphicsPath* ClipPath, bool Preview);

    // ---- records
    // The picture record; records of sub-version 35 and older go to ReadBis35.
    virtual void Read(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos);
    virtual void Write(TWriter* Writer) const;
    // An old record, its fixed settings turned into effects.
    virtual void ReadBis35(TReader* Reader, int32_t FileVers, bool PicOwner, bool VignettenInfos);

protected:
    // Held while the output bitmap is built or dropped.
    std::recursive_mutex FBuildLock;

private:
    std::unique_ptr<TGPBitmap> BuildOutBitmap();
    std::unique_ptr<TGPBitmap> RunChain(const TBildFilterBasis* Stop, bool IncludeStop);
    void Fit(const TGPRectF& OutRect, int32_t W, int32_t H, TImgOutSize& Mode, TGPRectF& Fitted);
    void ClearEffekte() { FEffekte.clear(); }

    std::unique_ptr<TBF_OriginalBild> FOriginalBild;
    std::unique_ptr<TBF_AusgabeBild> FAusgabeBild;
    std::vector<std::unique_ptr<TBildFilterBasis>> FEffekte;
    std::unique_ptr<TGPBitmap> FOutBitmap;
    std::unique_ptr<TGPBitmap> FEffektBitmap;
    TGPRectF FPicRect;
    TGPRectF FPicFrame;
    bool FPicLandscape = false;
    bool FBuilding = false;
};

// The placeholder of a missing picture for a W x H pixel rectangle: grey diagonals and outline with
// "Hier fehlt Ihr Bild" (or "?" in previews) on white. Owned by this unit: the previous one is freed
// at each call; callers never free it.
TGPBitmap* DrawMissingPicture(const TGPRect& Rect, bool PixelUnit, bool Preview);
// The font size the placeholder writes with: pixels when PixelUnit, else millimetres.
int32_t MissingPictureFontSize(int32_t W, int32_t H, bool PixelUnit);

// The pictures whose source is a mail-merge field. Not owned.
class TSerDruckImages : public TObject {
public:
    void Add(TImageInfos* Item);
    void Remove(TImageInfos* Item);
    void Clear() { FImages.clear(); }
    int32_t Count() const { return int32_t(FImages.size()); }
    bool Contains(const TImageInfos* Item) const;
    // Registers a picture that became a mail-merge picture, unregisters one that is no longer one.
    void Update(TImageInfos* Item);
    // Gives each registered picture the picture of the current record (MergePictureHook; none when the
    // file is missing, which draws nothing) and drops its output. Called before each label of a print
    // run and before the preview paints.
    void UpdateImages();

private:
    std::vector<TImageInfos*> FImages;
};

TSerDruckImages& SerDruckImages();

// The picture named by a mail-merge field in the current record, a relative name taken in Folder; nil
// when there is none or it cannot be read. Set by the mail merge; unset, merge pictures stay empty.
extern std::function<std::unique_ptr<TGPBitmap>(const QString& FieldName, const QString& Folder)> MergePictureHook;
