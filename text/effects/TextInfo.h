// How the text of a field is laid out: direction, the two alignment models, line handling, the
// angle of rotated text, circular text and text along a path with its control points, and a string
// format configured from these settings. Every text-bearing field owns one and stores its record
// inside the field record of the layout file. It draws nothing itself except the path it edits.
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <memory>
#include <vector>

class TGPGraphicsPath;
class TGPStringFormat;
class TMyGraphics;
class TReader;
class TStringList;
class TWriter;

enum TTextRichtung : uint8_t {
    trNormal,
    trNachUnten,
    trNachOben,
    trGedreht,
    trSenkrecht,
    trKreisfoermig,
    trGeschwungen,
    trFormFuellung,
    trDeformiert
};
using TTextRichtungen = uint16_t; // bit (1 << TTextRichtung)
constexpr TTextRichtungen TextRichtungBit(TTextRichtung R) { return TTextRichtungen(1u << R); }

enum TKreisTextArt : uint8_t { ktaVollkreis, ktaHalbOben, ktaHalbUnten };

enum TTextPfadTyp : uint8_t {
    tptEllipseObenO,
    tptEllipseUntenO,
    tptKreisObenO,
    tptKreisUntenO,
    tptKurve,
    tptBezier3,
    tptBezier4,
    tptBezier5,
    tptBezier7,
    tptEllipseObenU,
    tptEllipseUntenU,
    tptKreisObenU,
    tptKreisUntenU
};

enum TBTJustification : uint8_t { btjustLeft, btjustCenter, btjustRight, btjustFull, btjustHard };

using TPointFDynArray = std::vector<TGPPointF>;

// Cursors the path editing answers (registered by the program at start).
constexpr int32_t CR_ADDCTRLPTR = 202;
constexpr int32_t CR_DELCTRLPTR = 203;
constexpr int32_t CR_MOVECTRLPTR = 204;
constexpr int32_t CR_VERTCTRLPTR = 205;

// Display names of the thirteen path types, each with its type's ordinal as object (cast the
// pointer to an integer), in the order the property frames show them. "%d" in the curve's name is
// for its number of points.
const TStringList* TextPfadTypNamen();
// The ordinal stored as the object of a line of TextPfadTypNamen.
TTextPfadTyp TextPfadTypOf(const TObject* Object);

class TTextInfo : public TObject {
public:
    TTextInfo();
    explicit TTextInfo(const TTextInfo* Source);
    ~TTextInfo() override;
    TTextInfo(const TTextInfo&) = delete;
    TTextInfo& operator=(const TTextInfo&) = delete;

    // Every setting but the string format; the point arrays are copied.
    void Assign(const TTextInfo* TextInfo);
    // The record. Read follows the sub-version of the layout the reader reads; Write always writes
    // the newest form. A stored enumeration outside its range reads as the setting's default.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

    StringAlignment AktAlignmentH() const;
    StringAlignment GetHorzAlignment() const { return AktAlignmentH(); }
    TAlignment AktHorzAlignment() const;
    TBTJustification AktJustification() const;
    // Alignment: a StringAlignment ordinal; in the new model other values change nothing.
    void SetHorzAlignment(int32_t Alignment);
    float AktAngle() const;
    bool OnlyOneLine(const QString& Text) const;
    QString UseLFExChars() const;
    bool CanEditTextPath() const;
    bool CanEditTextRect() const;
    // Value in tenths of a degree; 90 and 270 turn the text instead of rotating it.
    void SetAngle(int32_t Value);
    // The owned format set up from the alignment and line settings; shared by every reader.
    TGPStringFormat* StringFormat() const;
    // Sets Format up as StringFormat does. Painting on the zoom thread uses a format of its own
    // this way instead of reconfiguring the shared one.
    void ConfigureStringFormat(TGPStringFormat* Format) const;
    bool Senkrecht() const { return FTextRichtung == trSenkrecht; }
    bool Kreisfoermig() const { return FTextRichtung == trKreisfoermig; }

    // -------- path geometry and editing (TextInfoPath.cpp). TxtRect and mouse positions are in the
    // field's own units; stored points are fractions of TxtRect.
    // A new path (the caller owns it); null for a path type outside the thirteen.
    std::unique_ptr<TGPGraphicsPath> CreatePath(const TGPRectF& TxtRect, float Offset) const;
    // The path in red and its handles of half size Size.
    void DrawPath(TMyGraphics* Graphics, const TGPRectF& TxtRect, float Size) const;
    // Index of the control point within Size of MousePos: -1 for the last one, -2 for none.
    int32_t FindCtrlPoint(const TGPPointF& MousePos, const TGPRectF& TxtRect, float Size) const;
    bool CurveIsHit(const TGPPointF& MousePos, const TGPRectF& TxtRect) const;
    // Inserts a curve point where MousePos lies on the curve; its index, or -1 (nothing changed).
    int32_t PointAdd(const TGPPointF& MousePos, const TGPRectF& TxtRect);
    // At least three curve points remain.
    void PointDel(int32_t PointIdx);
    // PointIdx < 0 is the last point; end points move only vertically, inside the rectangle.
    void PointMove(const TGPPointF& MousePos, const TGPRectF& TxtRect, int32_t PointIdx);
    // The stored points of the current path type (empty for the arc types).
    const TPointFDynArray& AktPoints() const;

    TTextRichtung TextRichtung() const { return FTextRichtung; }
    void SetTextRichtung(TTextRichtung Value) { FTextRichtung = Value; }
    StringAlignment AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(StringAlignment Value) { FAlignmentV = Value; }
    bool NeueAusricht() const { return FNeueAusricht; }
    void SetNeueAusricht(bool Value) { FNeueAusricht = Value; }
    TBTJustification Justification() const { return FJustification; }
    void SetJustification(TBTJustification Value) { FJustification = Value; }
    float Zeilenhoehe() const { return FZeilenhoehe; }
    void SetZeilenhoehe(float Value) { FZeilenhoehe = Value; }
    bool AddDescent() const { return FAddDescent; }
    void SetAddDescent(bool Value) { FAddDescent = Value; }
    bool VarCharWidth() const { return FVarCharWidth; }
    void SetVarCharWidth(bool Value) { FVarCharWidth = Value; }
    bool TextFill() const { return FTextFill; }
    void SetTextFill(bool Value) { FTextFill = Value; }
    bool LFExchange() const { return FLFExchange; }
    void SetLFExchange(bool Value) { FLFExchange = Value; }
    const QString& LFExChars() const { return FLFExChars; }
    void SetLFExChars(const QString& Value) { FLFExChars = Value; }
    StringAlignment AlignmentH() const { return FAlignmentH; }
    void SetAlignmentH(StringAlignment Value) { FAlignmentH = Value; }
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool Value) { FWordBreak = Value; }
    bool MultiLines() const { return FMultiLines; }
    void SetMultiLines(bool Value) { FMultiLines = Value; }
    float TxtAngle() const { return FAngle; }
    void SetTxtAngle(float Value) { FAngle = Value; }
    TKreisTextArt KreisTextArt() const { return FKreisTextArt; }
    void SetKreisTextArt(TKreisTextArt Value) { FKreisTextArt = Value; }
    float VonWinkel() const { return FVonWinkel; }
    void SetVonWinkel(float Value) { FVonWinkel = Value; }
    float BisWinkel() const { return FBisWinkel; }
    void SetBisWinkel(float Value) { FBisWinkel = Value; }
    bool Umgekehrt() const { return FUmgekehrt; }
    void SetUmgekehrt(bool Value) { FUmgekehrt = Value; }
    TTextPfadTyp TextPfadTyp() const { return FTextPfadTyp; }
    void SetTextPfadTyp(TTextPfadTyp Value) { FTextPfadTyp = Value; }
    const TPointFDynArray& CurvePts() const { return FCurvePts; }
    void SetCurvePts(const TPointFDynArray& Value) { FCurvePts = Value; }
    const TPointFDynArray& Bezier3Pts() const { return FBezier3Pts; }
    void SetBezier3Pts(const TPointFDynArray& Value) { FBezier3Pts = Value; }
    const TPointFDynArray& Bezier4Pts() const { return FBezier4Pts; }
    void SetBezier4Pts(const TPointFDynArray& Value) { FBezier4Pts = Value; }
    const TPointFDynArray& Bezier5Pts() const { return FBezier5Pts; }
    void SetBezier5Pts(const TPointFDynArray& Value) { FBezier5Pts = Value; }
    const TPointFDynArray& Bezier7Pts() const { return FBezier7Pts; }
    void SetBezier7Pts(const TPointFDynArray& Value) { FBezier7Pts = Value; }
    bool RotateChars() const { return FRotateChars; }
    void SetRotateChars(bool Value) { FRotateChars = Value; }

private:
    TPointFDynArray* AktPointsRef();

    TTextRichtung FTextRichtung = trNormal;
    StringAlignment FAlignmentV = StringAlignmentCenter;
    bool FNeueAusricht = true;
    TBTJustification FJustification = btjustCenter;
    float FZeilenhoehe = 1.0f;
    bool FAddDescent = false;
    bool FVarCharWidth = false;
    bool FTextFill = false;
    bool FLFExchange = true;
    QString FLFExChars;
    StringAlignment FAlignmentH = StringAlignmentCenter;
    bool FWordBreak = false;
    bool FMultiLines = false;
    float FAngle = 45.0f;
    TKreisTextArt FKreisTextArt = ktaHalbOben;
    float FVonWinkel = 225.0f;
    float FBisWinkel = 45.0f;
    bool FUmgekehrt = false;
    TTextPfadTyp FTextPfadTyp = tptEllipseObenO;
    TPointFDynArray FCurvePts;
    TPointFDynArray FBezier3Pts;
    TPointFDynArray FBezier4Pts;
    TPointFDynArray FBezier5Pts;
    TPointFDynArray FBezier7Pts;
    bool FRotateChars = true;
    std::unique_ptr<TGPStringFormat> FStringFormat;
};

// The path-editing state a text-bearing field keeps while the user edits its text path: the text
// rectangle of the last edit drawing and the control point under the mouse (-1 the last one, -2
// none). Positions are already in the field's own frame; HandleSize is 50 / preview scale.
class TTextPathEditState {
public:
    TGPRectF FTextRect;
    int32_t FAktCtrlPoint = 0;

    // The cursor to show: 0, CR_ADDCTRLPTR, CR_DELCTRLPTR, CR_MOVECTRLPTR or CR_VERTCTRLPTR.
    int32_t MouseMove(TTextInfo* TextInfo, const TGPPointF& P, float HandleSize, bool AddPoint, bool DelPoint);
    // Takes the point under P (within HandleSize) for the drag that follows, so that a press
    // needs no move over the point before it. True when a point was added or deleted (also when an
    // add missed the curve); the caller repaints then.
    bool MouseDown(TTextInfo* TextInfo, const TGPPointF& P, float HandleSize, bool AddPoint, bool DelPoint);
    // True when a point moved; the caller repaints then.
    bool PointMove(TTextInfo* TextInfo, const TGPPointF& P);
};
