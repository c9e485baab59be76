// Character and paragraph attributes of a rich edit control: the selection's or the default character
// format, the selection's paragraph format. Indents and tab positions are in the control's units.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>

class TCustomRichEdit2;
class QFont;

enum TAttributeType : uint8_t { atSelected, atDefaultText };

enum TREFontStyle : uint8_t { rfsBold, rfsItalic, rfsUnderline, rfsStrikeOut, rfsDotted, rfsSubScript, rfsSuperScript };
using TREFontStyles = uint8_t; // bits 1 << TREFontStyle

enum TConsistentAttribute2 : uint8_t {
    isBold,
    isBackColor,
    isColor,
    isFace,
    isItalic,
    isSize,
    isStrikeOut,
    isSubScript,
    isSuperScript,
    isUnderline,
    isProtected
};
using TConsistentAttributes2 = uint16_t; // bits 1 << TConsistentAttribute2

enum TParaAlignment : uint8_t { paaLeft, paaRight, paaCenter, paaJustify };
enum TNumbStyle : uint8_t { nusNone, nusBullet, nusNumbers };
enum TSameParaAttribute : uint8_t { isAlignment, isFirstIndent, isLeftIndent, isRightIndent, isNumbering, isTabs };
using TSameParaAttributes = uint8_t; // bits 1 << TSameParaAttribute

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

enum TTabJustify : uint8_t { tjLeft, tjCenter, tjRight, tjDecimal, tjLine };
enum TTabFiller : uint8_t { tfNone, tfDotted, tfDashed, tfUnderline, tfThickLine, tfDoubleLine };
struct TRETabInfo {
    int32_t Pos = 0;
    TTabJustify Justify = tjLeft;
    TTabFiller Filler = tfNone;
};

// The paragraph format of the selection in twips, as the tab ruler reads and writes it. Mask bits tell
// which members the selection's paragraphs share (reading) or which members to set (writing).
constexpr uint32_t PFM_STARTINDENT = 0x1;
constexpr uint32_t PFM_RIGHTINDENT = 0x2;
constexpr uint32_t PFM_OFFSET = 0x4;
constexpr uint32_t PFM_TABSTOPS = 0x10;
constexpr int32_t MAX_TAB_STOPS = 32;
struct TParaFormat2 {
    uint32_t dwMask = 0;
    int32_t dxStartIndent = 0; // the first line's indent
    int32_t dxRightIndent = 0;
    int32_t dxOffset = 0; // the following lines' indent relative to the first line's
    int16_t cTabCount = 0;
    int32_t rgxTabs[MAX_TAB_STOPS] = {}; // bits 0-23 position, 24-27 TTabJustify, 28-31 TTabFiller
};
inline int32_t TabValue(int32_t Twips, TTabJustify Justify, TTabFiller Filler)
{
    return int32_t(uint32_t(Filler) << 28 | uint32_t(Justify) << 24 | (uint32_t(Twips) & 0xFFFFFF));
}

// Colours with a meaning of their own: the automatic text and background colours.
constexpr uint32_t clWindowTextAuto = 0xFF000008;
constexpr uint32_t clAutoBackColor = 0x10FFFFFF;

class TTextAttributes2 {
public:
    TTextAttributes2(TCustomRichEdit2* owner, TAttributeType type) : FRichEdit(owner), FType(type) {}

    // Reads the format of the selection (or the default format) from the control.
    void GetAttributes();

    QString Name() const;
    // Sets the face; the symbol character set only for a symbol font, so ordinary text stays readable.
    void SetName(const QString& value);
    QString QueryName() const { return Name(); }
    void ApplyName(const QString& value) { SetName(value); }
    int32_t Size() const;
    void SetSize(int32_t value);
    int32_t Height() const;
    void SetHeight(int32_t value);
    uint32_t Color() const; // 0x00BBGGRR, or clWindowTextAuto
    void SetColor(uint32_t value);
    uint32_t BkColor() const; // 0x00BBGGRR, or clAutoBackColor
    void SetBkColor(uint32_t value);
    int32_t Charset() const;
    void SetCharset(int32_t value);
    // The pitch of the face; writing it changes nothing, as the control takes the pitch from the face.
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch) {}
    bool Protected() const;
    void SetProtected(bool value);
    TREFontStyles Style() const;
    void SetStyle(TREFontStyles value);
    TConsistentAttributes2 ConsistentAttributes() const;

    void Assign(const TTextAttributes2& source);
    void Assign(const QFont& source, uint32_t color);
    // Gives a font the attributes' face, size, pitch and styles, and color (when given) the text colour.
    void AssignTo(QFont& dest, uint32_t* color = nullptr) const;

private:
    void Apply(const QTextCharFormat& change);
    // Text and background colour: a brush, or none for the automatic colour.
    uint32_t ColorOf(int property, uint32_t autoValue) const;
    void ApplyColor(int property, uint32_t value, uint32_t autoValue);

    TCustomRichEdit2* FRichEdit;
    TAttributeType FType;
    QTextCharFormat FFormat;
    TConsistentAttributes2 FConsistent = 0;
};

class TParaAttributes2 {
public:
    explicit TParaAttributes2(TCustomRichEdit2* owner) : FRichEdit(owner) {}

    void GetAttributes();

    TParaAlignment Alignment() const;
    void SetAlignment(TParaAlignment value);
    TNumbStyle Numbering() const;
    void SetNumbering(TNumbStyle value);
    int32_t FirstIndent() const; // the first line's indent
    void SetFirstIndent(int32_t value);
    int32_t LeftIndent() const; // the following lines' indent relative to the first line's
    void SetLeftIndent(int32_t value);
    int32_t RightIndent() const;
    void SetRightIndent(int32_t value);
    int32_t TabCount() const;
    TRETabInfo GetTab(int32_t index) const;
    TSameParaAttributes SameParaAttributes() const { return FSame; }
    const QTextBlockFormat& BlockFormat() const { return FFormat; }

private:
    void Apply(const QTextBlockFormat& change);

    TCustomRichEdit2* FRichEdit;
    QTextBlockFormat FFormat;
    TNumbStyle FNumbering = nusNone;
    TSameParaAttributes FSame = 0;
};
