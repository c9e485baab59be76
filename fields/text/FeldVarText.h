// The formatted text field ("Variabler Text"): a formatted text on a surface, whose variable parts
// show the current record's values of mail-merge fields and whose function parts show their
// AutoText placeholders expanded, both fetched anew each time the text is drawn. Horizontal
// alignment belongs to the paragraphs; the field places the text block vertically in its text
// rectangle. A plain text field with a merge text can be converted into one.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "text/formatted/MyFormText.h"

#include <QString>

#include <memory>

class TFeldText;
class TFontInfo;

using TStoredAlignment = TStoredOrdinal<StringAlignment, StringAlignmentFar, StringAlignmentNear>;

class TFeldVarText : public TFeldFlaeche {
public:
    // A new field: own font Arial 10 pt black, one empty paragraph, no inset, fill off.
    TFeldVarText(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // Clone: identical, ID included.
    explicit TFeldVarText(const TFeldBasis* Source);
    // Copy: ID 0 and moved by the offset.
    TFeldVarText(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldVarText() override;

    // The field a plain text field with a merge text becomes: its ID, geometry, shadow and outer
    // line, its own font, font switch, inset and vertical alignment, and the merge text as
    // formatted text with the text's justification (references become variable parts, accepted
    // placeholders function parts). The fill is off; effects, direction and fixed text are dropped.
    static std::unique_ptr<TFeldVarText> ConvertFrom(const TFeldText* FeldText);

    TMyFormText* VarText() const { return FVarText.get(); }
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    StringAlignment AlignmentV() const { return FAlignmentV.Get(); }
    void SetAlignmentV(StringAlignment Value) { FAlignmentV = Value; }
    // The region's current font with UseParentFont (and a region), else the own font.
    TFontInfo* TextFont() const { return CalcTextFont(); }
    TFontInfo* CalcTextFont() const;
    // Copies a font into the own font.
    void PutTextFont(const TFontInfo* Value);
    // The region's current font; nil without a region.
    TFontInfo* ParentFontInfo() const { return RegionFontInfo(); }
    TFontInfo* RegionFontInfo() const;
    // The text rectangle of the last paint, in the field's centred frame.
    const TGPRectF& TextRect() const { return FTextRect; }

    // Draws the formatted text into ContentRect less the inset, turned with the field.
    void PaintVarText(TMyGraphics* Graphics, const TGPRectF& ContentRect);
    void CopyVarTextValues(const TFeldBasis* Source);

    // ---- request events of the formatted text
    void ResolveVariable(TObject* Sender, const QString& VarName, QString& VarText);
    void ResolveFunction(TObject* Sender, const QString& FuncText, QString& FuncValue);
    void CheckFunctionText(TObject* Sender, const QString& FuncText, bool& IsFuncText);

    // ---- virtual operations
    QString CalcFeldName() const override;
    void CopyValues(const TFeldBasis* Source) override;
    QString GetText(int32_t AufnNr, bool Edit) const override;
    bool IsSpecial() const override { return true; }
    void MoveTop(bool Shift) override;
    void MoveVCenter(bool Shift) override;
    void MoveBottom(bool Shift) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetTextChars() override { FreeShowBitmap(); }
    void UpdateSDInfos() override { FreeShowBitmap(); }
    bool UseDatenquelle() const override { return true; }
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    struct TConversion {};
    TFeldVarText(const TFeldText* FeldText, TConversion);
    void InitVarText();
    TGPRectF ContentRect() const;

    std::unique_ptr<TMyFormText> FVarText;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = false;
    TStoredAlignment FAlignmentV = StringAlignmentNear;
    TGPRectF FTextRect{};
};

// Registers the formatted text field with the field factory.
void RegisterFeldVarText();
