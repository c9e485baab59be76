// The common base of a picture's stages and effects, the codes that name them, and the factory that
// makes an effect from its code.
//
// A picture (TImageInfos) runs its source picture through an ordered chain of effects. Every stage
// and effect knows its code and the picture it belongs to; it reads and writes its parameters in the
// value stream and turns one bitmap into the next. This unit knows nothing of the picture model
// beyond the pointer to its owner.
#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TGPBitmap;
class TImageInfos;
class TReader;
class TWriter;

// The kind of a stage or effect; its ordinal is the type code in the layout file before the
// parameters and the data of the effect's entry in the effect menu.
enum TBildFilterTyp : uint8_t {
    bft_OriginalBild = 0,
    bft_Ausgabe = 1,
    bft_Helligkeit = 2,
    bft_Farben = 3,
    bft_Transparenz = 4,
    bft_Deckungsgrad = 5,
    bft_SepiaMono = 6,
    bft_SepiaColor = 7,
    bft_Emboss = 8,
    bft_SplitBlur = 9,
    bft_GaussianBlur = 10,
    bft_NoiseMono = 11,
    bft_NoiseColor = 12,
    bft_Mosaik = 13,
    bft_Triangle = 14,
    bft_RippleTri = 15,
    bft_RippleTooth = 16,
    bft_RippleRandom = 17,
    bft_Posterize = 18,
    bft_Solarise = 19,
    bft_Solarise3 = 20,
    bft_Inverse = 21,
    bft_EdgeDetection = 22,
    bft_Cartoon = 23,
    bft_OilPainting = 24,
    bft_ColorAverage = 25,
    bft_ColorSubstitution = 26,
    bft_SwapColors = 27,
    bft_Bitonal = 28,
    bft_Distortion = 29,
    bft_Blur = 30,
    bft_Motion = 31,
    bft_HighPass = 32,
    bft_Sharpen = 33,
    bft_Soften = 34,
    bft_DilateAndErode = 35,
    bft_StainedGlass = 36,
    bft_FuzzyBlur = 37,
    bft_AbstractColors = 38,
};

// The codes of the effects (the stages 0 and 1 are not effects).
constexpr int32_t FirstEffektCode = bft_Helligkeit;
constexpr int32_t LastEffektCode = bft_AbstractColors;

// Called with the menu entry the user chose; the entry's data() is the effect's code.
using TEffektMenuClick = std::function<void(QAction* Item)>;

class TBildFilterBasis : public TObject {
public:
    TBildFilterBasis(TBildFilterTyp FilterTyp, TImageInfos* Parent);
    ~TBildFilterBasis() override = default;
    TBildFilterBasis(const TBildFilterBasis&) = delete;
    TBildFilterBasis& operator=(const TBildFilterBasis&) = delete;

    TBildFilterTyp FilterTyp() const { return FFilterTyp; }
    // The picture the stage or effect belongs to; not owned.
    TImageInfos* Parent() const { return FParent; }

    // Reads the parameters (the type code before them is already consumed). The base reads nothing.
    // A record cut short or a value of the wrong kind raises the value stream's read error.
    virtual void Read(TReader* Reader, int32_t FileVers);
    // Writes Boolean True and the Integer type code; subclasses then write their parameters.
    virtual void Write(TWriter* Writer) const;
    // The bitmap that results from the effect. An in-place effect changes Source and returns it; a
    // replacing effect returns a new bitmap and frees Source. The base returns Source unchanged.
    virtual std::unique_ptr<TGPBitmap> Apply(std::unique_ptr<TGPBitmap> Source);
    // The bitmap that results from the effect on a bitmap that must stay as it is (the first effect of
    // a chain reads the source stage's picture): always a new bitmap, never Source. The base runs
    // Apply on a copy; effects that compute each pixel from the same pixel of Source write the new
    // bitmap straight from Source's pixels.
    virtual std::unique_ptr<TGPBitmap> ApplyTo(const TGPBitmap* Source);
    // Copies the code; subclasses also copy their parameters from a Source of their own class.
    virtual void Assign(const TBildFilterBasis* Source);
    // Brings the parameters into the ranges reading gives them (the effects' own rule); the base holds none.
    virtual void Bound() {}
    // A new object of the same class with the same Parent, assigned from this one.
    virtual std::unique_ptr<TBildFilterBasis> Clone() const = 0;

    // Appends the 37 effect entries, in menu order, to Items; each entry's data() is its code and
    // choosing it calls ClickProc. The entries are owned by Items.
    static void CreatePopupMenu(QMenu* Items, const TEffektMenuClick& ClickProc);

protected:
    TBildFilterTyp FFilterTyp;
    TImageInfos* FParent;
};

// A new effect of the given code (2 to 38) with its defaults, or nullptr for any other code.
std::unique_ptr<TBildFilterBasis> CreateBildFilter(int32_t Code, TImageInfos* Parent);

// One effect record of a picture's chain after its leading Boolean True: the Integer type code and
// the effect's parameters. A code outside 2 to 38 raises the value stream's read error ("Stream-
// Lesefehler") instead of reading on out of step; so does a record that is cut short.
std::unique_ptr<TBildFilterBasis> ReadBildFilter(TReader* Reader, int32_t FileVers, TImageInfos* Parent);

// The effect of an old picture record's single effect (codes 1 to 14) with the given strength in
// percent; code 3 (relief) takes no strength. Any other code gives nullptr.
std::unique_ptr<TBildFilterBasis> CreateOldStrengthFilter(int32_t OldCode, TImageInfos* Parent, int32_t Staerke);
