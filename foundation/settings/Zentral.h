// Program-wide state that no single subsystem owns (identity, version numbers, folders, paths kept in
// the options file, status line, font lists, field clipboard format) and small services many callers
// share. Folders end with "/".
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Exceptions.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QFont;
class QIcon;
class QPainter;
class QRect;
class QWidget;
class TExtDialog;
class TFontInfo;
class TGPFontInfo;
class TMyGraphics;
class TGPBitmap;
class TStringList;
class TStrings;

// The platform's out-of-resources error.
TAGORA_EXCEPTION(EOutOfResources, EOutOfMemory);
// The platform's error of a failed system call, with the system's error code.
class EOSErrorCode : public EOSError {
public:
    EOSErrorCode(const QString& Msg, int32_t Code) : EOSError(Msg), ErrorCode(Code) {}
    int32_t ErrorCode;
};

// ---------------------------------------------------------------- program identity
extern QString ProgDisplayName;
extern QString ProgIdent;
extern QString ProgInfoLine;
extern QString ProgAbbrev;
extern QString LayoutFileExt;
extern int32_t ProgVersionMajor; // 5
extern int32_t ProgVersionMinor; // 9
extern QString ProgVersionText;  // "5.09"
extern QString ProgTitle;
extern uint8_t ProgKind; // 12
extern QString OptionsFileName;

// ---------------------------------------------------------------- layout files and the open document
extern int32_t LayoutFileVersion;
extern int32_t LayoutSubVersion;
extern QString LayoutFileName;
extern QString LayoutBaseName;
extern bool LayoutModified;

// ---------------------------------------------------------------- paths and switches of the options file
extern QString RootPath, DataPath, PicturePath, GraphicsPath, TexturePath, LayoutPath;
extern QString OldDataPath, OldPicturePath, OldGraphicsPath, OldTexturePath, OldLayoutPath, OldSymbolPath;
extern float MoveSizeStep;
extern int32_t StartMode;
extern bool DlgAutoUpdate;

// ---------------------------------------------------------------- folders
extern QString SharedFilesFolder;
extern QString LocalDataFolder;
extern QString CommonDocFilesFolder;
extern QString CommonFilesFolder;
extern QString PatternFolder;
extern QString TextureFolder;
extern QString StructureFolder;
extern QString SymbolFolder;

// ---------------------------------------------------------------- user interface state and resources
extern QPointer<QWidget> StatusPanel;
extern QString StatusText;
extern QString StatusHint;
extern bool FavouriteStart;
extern TStringList* SymbolFontList; // sorted, duplicates ignored
extern TStringList* UsedFontList;   // sorted, duplicates ignored
inline constexpr int32_t FontKindCount = 7;
extern std::array<TGPBitmap*, FontKindCount> FontKindBitmaps;
extern uint16_t FieldClipboardFormat; // "KLT: VXM-Field"

// ---------------------------------------------------------------- folders and files
// Sets the folder variables (and the options file's name) under the shared files of ProgramFilesDir
// (without trailing "/").
void SetGlobalFolders(const QString& ProgramFilesDir);
// First run: copies the shared pattern, structure and symbol files into the user's folders.
void EnsureUserPatternFolders();
void EnsureSettingsFolder();
// Sorts Files into pictures and metafiles (both in reverse order); true when either got an entry.
bool SplitPictureFiles(TStrings* Files, TStrings* Pictures, TStrings* Metafiles);
bool LoadIconResource(QIcon& Icon, const QString& ResName);

// ---------------------------------------------------------------- fonts
// Raises EOutOfResources "Systemressourcen erschöpft" when no screen is there to ask.
void FillSymbolFontList();
// Adds the face the font system actually chooses for Font to UsedFontList.
void RegisterUsedFont(const QFont& Font);
void FillFontStyleList(const QString& FamilyName, TStrings* Strings);

// ---------------------------------------------------------------- status line
void SetStatusText(const QString& Text);
void SetStatusHint(const QString& Text);
// Paint handler of the status panel; Canvas paints on Panel.
void PaintStatusPanel(QWidget* Panel, QPainter& Canvas);
// Draws Text into Panel's client area with Panel's font; "~" toggles bold.
void DrawStatusText(QWidget* Panel, QPainter& Canvas, const QString& Text);
struct TStatusTextPart {
    QString Text;
    bool Bold;
};
// The pieces DrawStatusText draws, in order.
std::vector<TStatusTextPart> SplitStatusText(const QString& Text);

// ---------------------------------------------------------------- dialogs
struct TExceptionAdvice {
    QVariantList Args;
    bool Terminate = false; // the application is to end
};
// The dialog arguments for an exception, chosen by its class.
TExceptionAdvice ExceptionAdvice(const std::exception& E);
void ShowExceptionInDialog(TExtDialog* Dialog, const std::exception& E);
// The warning text when the current printer is unusable (FirstName: the printer current at first);
// empty when it is usable. With Auto, a usable printer is selected when one exists.
QString PrinterWarningText(bool Auto, QString& FirstName);
void ShowPrinterWarning(TExtDialog* Dialog, bool Auto);

// ---------------------------------------------------------------- colours and geometry
void SetPanelContrastColor(QWidget* Panel);
uint32_t ContrastBackgroundARGB(uint32_t Color);
int32_t ColorEntryIndex(uint32_t Color);
float ArcFromChordHeight(float Height, float Chord, float& Radius, float& Angle);

// ---------------------------------------------------------------- text scrambling
QString ScrambleText(const QString& Text);

// ---------------------------------------------------------------- start-up (ZentralInit.cpp)
// Once before the main window exists; ProgramFilesDir is the system's program-files folder.
void InitZentral(const QString& ProgramFilesDir);
// The same with the program-files folder the registry module read.
void InitZentral();
void DoneZentral();
// As RegisterUsedFont for a font description (its size rounded to whole points).
void RegisterUsedFontInfo(const TFontInfo* FontInfo);
// The placeholder of a field that cannot be painted: a red crossed box with Text on white. Leaves
// the shared solid brush red.
void DrawErrorBox(TMyGraphics* Graphics, const TGPFontInfo* FontInfo, const TGPRectF& Rect, const QString& Text);
