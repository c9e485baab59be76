// Small routines every subsystem calls: text and number conversions, string tests, rectangle and point
// arithmetic, command-line queries, a few system queries, and the table of standard colours.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/VclTypes.h" // TShiftState, TAlignment, TTextLayout

#include <QChar>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <span>

class TList;
class TStrings;
class TMemoryStream;

// ---------------------------------------------------------------- types

enum THitArea : uint8_t {
    haNoHit,
    haTLeft,
    haTop,
    haTRight,
    haLeft,
    haCenter,
    haRight,
    haBLeft,
    haBottom,
    haBRight,
    haRotate,
    haFixed
};

struct TColorEntry {
    TColor Value;
    const char* Name; // UTF-8
};

// Entry 0 is empty; entries 1 to 18 are the standard colours with their German names.
inline constexpr int StandardColorCount = 19;
extern const TColorEntry StandardColors[StandardColorCount];

// ---------------------------------------------------------------- text (positions are 1-based)

QChar CharAt(const QString& S, int32_t Index);
bool IsDigitChar(QChar C);
bool IsDigitsOnly(const QString& S);
QString IncludeTrailingChar(const QString& S, const QString& T);
QString ExcludeTrailingChar(const QString& S, const QString& T);
// Removes the characters of Chars from S; only characters up to code 255 are ever removed.
QString StripChars(const QString& S, const QString& Chars);
QString TextBetweenChars(const QString& S, QChar StartCh, QChar EndCh);
// The 0-based field Index of S split at Sep, trimmed; empty when S has fewer fields.
QString ExtractField(const QString& S, int32_t Index, QChar Sep);
QString IfThenStr(bool B, const QString& S1, const QString& S2);
// Sorts case-insensitively in place; each string keeps its object.
void SortStrings(TStrings* Strings);
// Texts kept out of the plain string data: one character (or byte) per code, truncated.
QString BuildHiddenString(std::span<const float> Codes);
QString BuildHiddenString(std::initializer_list<float> Codes);
QByteArray BuildHiddenAnsiString(std::span<const float> Codes);
QByteArray BuildHiddenAnsiString(std::initializer_list<float> Codes);

// ---------------------------------------------------------------- numbers

int32_t IntMax(int32_t A, int32_t B);
int32_t IntMin(int32_t A, int32_t B);
int32_t IfThenInt(bool B, int32_t A1, int32_t A2);
bool ValueInRange(int32_t Value, int32_t Min, int32_t Max, bool AllowZero);
void IncSingle(float& V, float D);
void DecSingle(float& V, float D);
QString IntToStrZero(int32_t Value, int32_t Digits);
QString FormatThousands(int32_t N);
QString FormatFileSize(int32_t Size);
QString LeadingNumberText(const QString& S, int32_t Start);
int32_t TextToIntDef(const QString& S, int32_t Default);
double TextToFloatDef(const QString& S, double Default);
// Sum of the content as signed 32-bit little-endian words, wrapping; trailing bytes are ignored.
int32_t StreamWordSum(TMemoryStream* Stream);

// ---------------------------------------------------------------- geometry

TRect OrderedRect(const TRect& R);
TRect CenterRect(const TRect& A, const TRect& B);
bool RectInsideRect(const TRect& A, const TRect& B);
TRect FitRectAspect(const TRect& Source, const TRect& Target);
TRect SquareInRect(const TRect& R, TAlignment HAlign, TTextLayout VAlign);
TRect AlignRectIn(const TRect& A, const TRect& B, TAlignment HAlign, TTextLayout VAlign);
THitArea RectHitArea(const TRect& R, int32_t X, int32_t Y, int32_t Tolerance, int32_t Border);
double LineAngle(const TGPPointF& P1, const TGPPointF& P2);
void RotateIntPoint(int32_t& X, int32_t& Y, int32_t CX, int32_t CY, double Angle);
void RotateIntPointSinCos(int32_t& X, int32_t& Y, int32_t CX, int32_t CY, double SinA, double CosA);
TGPPointF FloatPoint(float X, float Y);

// ---------------------------------------------------------------- command line and system

// Parameters are those of the running program; the overloads take them explicitly (program name excluded).
bool CommandLineHasParam(const QString& Prefix);
bool CommandLineHasParam(const QString& Prefix, const QStringList& Params);
QString CommandLineParamValue(const QString& Prefix);
QString CommandLineParamValue(const QString& Prefix, const QStringList& Params);
void CopyListItems(TList* Source, TList* Dest);
int32_t AvailPhysMemoryMB();
TShiftState CurrentShiftState();
// Reads the fixed file version of a version resource. Result 0 on success, else an error code
// (2: the file cannot be read, 1813: it holds no version resource).
int32_t GetFileVersionNumbers(const QString& FileName, int32_t& Major, int32_t& Minor, int32_t& Release,
                              int32_t& Build);
// Moves a file or folder to the desktop's trash.
bool RecycleFile(const QString& FileName);

// ================================================================ folders, screen scaling and cursors
// (implemented in BasicsFolders.cpp). Folders end with "/" unless empty.

class QCheckBox;
class QCursor;
class QPainter;
class QRect;
class QWidget;

extern QString ProgramName;
extern QString ProgramFolder;
extern QString UserDataDir;
extern QString LocalAppDataDir;
extern QString DocumentsDir;
extern QString TempDir;
extern bool DebugMode;
extern int32_t ScreenPPI;
extern bool DpiScaling;

// The unit's start-up (debug switch, folders, cursors 98 to 107, debug log) for the given program file
// and parameters; InitBasics() takes those of the running program. DoneBasics closes the debug log.
void InitBasics(const QString& ProgramFile, const QStringList& Params);
void InitBasics();
void DoneBasics();

// Shell folder identifiers: 5 documents, 26 roaming data, 28 local data, 35 all-users data, 46 all-users documents.
QString SpecialFolder(int32_t Csidl);
QString UserDataFolder();
void SetUserDataPath(const QString& SubFolder);
QString CommonAppDataPath();
QString CommonDocumentsPath();
QString LocalCompanyDataPath();
QString LocalAppDataFolder();
QString DocumentsFolder();
// 0 the system's root, 1 the system's library folder, 2 the folder for temporary files.
QString WindowsFolder(int32_t Kind);
QString CurrentUserName();
// Forgets the cached folders (used when the folder roots change, e.g. in tests).
void ResetCachedFolders();

// Screen scaling.
float DetectMonitorDpi(QWidget* Form);
void SetScreenPPI(int32_t PPI);
int32_t ScaleToDpi(int32_t N);
int32_t ScaleFromDpi(int32_t N);
TRect ScaledRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

// Form positioning.
enum TDlgPos : uint8_t { poDefault, poScreenCenter, poAppCenter, poParentCenter, poActiveCenter };
// The program's main window, registered by it when it is created (Qt has no such notion).
QWidget* MainForm();
void SetMainForm(QWidget* Form);
void CenterOnMainForm(QWidget* Form);
void PositionForm(QWidget* Form, TDlgPos Pos);

// Owner-drawing helpers. Format takes Qt alignment and text flags.
void DrawDisabledText(QPainter& Canvas, const QString& Text, const QRect& Rect, int Format);
void KeepOneBoxChecked(std::span<QCheckBox* const> Boxes);
void KeepOneBoxChecked(std::initializer_list<QCheckBox*> Boxes);

// The screen's cursor table: custom cursors by identifier; an unknown identifier gives the arrow.
void RegisterScreenCursor(int32_t Id, const QCursor& Cursor);
QCursor ScreenCursor(int32_t Id);
bool HasScreenCursor(int32_t Id);
// A cursor drawn for one of the program's cursor names ("CR_HAND", "CR_ObjText" …).
QCursor LoadCursorResource(const QString& ResName);

// The empty debug log "@DebugProt-<user>.txt" in the program folder, kept open for the run.
void OpenDebugLog();
void CloseDebugLog();
QString DebugLogFileName();

// A grid cell's background as the toolkit's own item views paint theirs (header look for fixed cells).
enum TGridDrawStateItem : uint8_t {
    gdSelected = 0x01,
    gdFocused = 0x02,
    gdFixed = 0x04,
    gdRowSelected = 0x08,
    gdHotTrack = 0x10,
    gdPressed = 0x20
};
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)
void DrawGridCellBackground(QPainter& Canvas, const QWidget* Grid, const QRect& Rect, TGridDrawState State);
