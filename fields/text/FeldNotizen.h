// The notes field: a box for handwritten notes with an optional heading in a band along the top,
// left or right side, a separator line at the band's inner edge and ruled writing lines below.
#pragma once

#include "document/fields/FeldFlaeche.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFontInfo;
class TGPGraphicsPath;
class TGPTextCharPaths;
class TSchriftInfo;
class TTextInfo;

enum TUberschriftLage : uint8_t { ulOben, ulLinks, ulRechts };

class TFeldNotizen : public TFeldFlaeche {
public:
    TFeldNotizen(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    // Clone: identical, ID included.
    explicit TFeldNotizen(const TFeldBasis* Source);
    // Copy: ID 0 and moved by the offset.
    TFeldNotizen(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldNotizen() override;

    void CopyNotizValues(const TFeldNotizen* Source);

    bool ZeigeUeberschrift() const { return FZeigeUeberschrift; }
    void SetZeigeUeberschrift(bool Value) { FZeigeUeberschrift = Value; }
    TUberschriftLage UeberSchriftLage() const { return FUeberSchriftLage; }
    void SetUeberSchriftLage(TUberschriftLage Value) { FUeberSchriftLage = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    bool FesteGroesse() const { return FFesteGroesse; }
    void SetFesteGroesse(bool Value) { FFesteGroesse = Value; }
    float Fest() const { return FFest; }
    void SetFest(float Value) { FFest = Value; }
    float Relativ() const { return FRelativ; }
    void SetRelativ(float Value) { FRelativ = Value; }
    float UebHorzAbstand() const { return FUebHorzAbstand; }
    void SetUebHorzAbstand(float Value) { FUebHorzAbstand = Value; }
    float UebVertAbstand() const { return FUebVertAbstand; }
    void SetUebVertAbstand(float Value) { FUebVertAbstand = Value; }
    bool TLAnzeigen() const { return FTLAnzeigen; }
    void SetTLAnzeigen(bool Value) { FTLAnzeigen = Value; }
    float TLDicke() const { return FTLDicke; }
    void SetTLDicke(float Value) { FTLDicke = Value; }
    ARGB TLFarbe() const { return FTLFarbe; }
    void SetTLFarbe(ARGB Value) { FTLFarbe = Value; }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    // The region's current font; nil without a region.
    TFontInfo* ParentFontInfo() const;
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    TSchriftInfo* SchriftInfo() const { return FSchriftInfo.get(); }
    TTextInfo* TextInfo() const { return FTextInfo.get(); }
    bool LinienAnzeigen() const { return FLinienAnzeigen; }
    void SetLinienAnzeigen(bool Value) { FLinienAnzeigen = Value; }
    bool FesterAbstand() const { return FFesterAbstand; }
    void SetFesterAbstand(bool Value) { FFesterAbstand = Value; }
    float LinienFest() const { return FLinienFest; }
    void SetLinienFest(float Value) { FLinienFest = Value; }
    int32_t LinienAnzahl() const { return FLinienAnzahl; }
    void SetLinienAnzahl(int32_t Value) { FLinienAnzahl = Value; }
    float LinienDicke() const { return FLinienDicke; }
    void SetLinienDicke(float Value) { FLinienDicke = Value; }
    ARGB LinienFarbe() const { return FLinienFarbe; }
    void SetLinienFarbe(ARGB Value) { FLinienFarbe = Value; }
    float AbstLinks() const { return FAbstLinks; }
    void SetAbstLinks(float Value) { FAbstLinks = Value; }
    float AbstOben() const { return FAbstOben; }
    void SetAbstOben(float Value) { FAbstOben = Value; }
    float AbstRechts() const { return FAbstRechts; }
    void SetAbstRechts(float Value) { FAbstRechts = Value; }
    float AbstUnten() const { return FAbstUnten; }
    void SetAbstUnten(float Value) { FAbstUnten = Value; }
    TGPTextCharPaths* TextChars() const { return FTextChars.get(); }

    // Where the parts lie in a content rectangle C: the heading band (empty when not shown), the
    // separator line (its two ends; equal when none is drawn), the note area and the heights of the
    // writing lines.
    struct TNotizGeometrie {
        TGPRectF Band{};
        TGPPointF TrennVon{};
        TGPPointF TrennBis{};
        bool Trennlinie = false;
        TGPRectF Notizen{};
        float LinieX0 = 0;
        float LinieX1 = 0;
        std::vector<float> LinienY;
    };
    TNotizGeometrie Geometrie(const TGPRectF& C) const;

    // Surface in OutRect with the field's angle, then the contents unturned.
    void PaintNotizen(TMyGraphics* Graphics, const TGPRectF& OutRect);

    // ---- virtual operations
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void ResetTextChars() override;
    void UpdateUsedResources() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    void InitNotizen();
    TFontInfo* HeadingFont() const;
    void PaintContents(TMyGraphics* Graphics, const TGPRectF& Rect);
    // Lays out and paints the heading in C; the note area is the result.
    void PaintHeading(TMyGraphics* Graphics, const TGPRectF& C, const TNotizGeometrie& G);
    void PaintLines(TMyGraphics* Graphics, const TNotizGeometrie& G);

    bool FZeigeUeberschrift = true;
    TUberschriftLage FUeberSchriftLage = ulOben;
    QString FText;
    bool FFesteGroesse = true;
    float FFest = 50;
    float FRelativ = 0.1f;
    float FUebHorzAbstand = 0;
    float FUebVertAbstand = 0;
    bool FTLAnzeigen = true;
    float FTLDicke = 2;
    ARGB FTLFarbe = 0xFF808080;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = true;
    std::unique_ptr<TSchriftInfo> FSchriftInfo;
    std::unique_ptr<TTextInfo> FTextInfo;
    bool FLinienAnzeigen = true;
    bool FFesterAbstand = true;
    float FLinienFest = 40;
    int32_t FLinienAnzahl = 10;
    float FLinienDicke = 1;
    ARGB FLinienFarbe = 0xFFC0C0C0;
    float FAbstLinks = 0;
    float FAbstOben = 0;
    float FAbstRechts = 0;
    float FAbstUnten = 0;
    std::unique_ptr<TGPGraphicsPath> FTextPath;
    std::unique_ptr<TGPTextCharPaths> FTextChars;
    TGPRectF FTextBounds{};
};

// Registers the notes field with the field factory.
void RegisterFeldNotizen();
