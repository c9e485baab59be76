/*
 * Holds program-wide globals and the small services built around them: folders, picture file
 * sorting, icons, fonts, the status line, error and printer messages, colour and arc arithmetic,
 * and text scrambling. SetGlobalFolders has to run before EnsureUserPatternFolders, which copies
 * into the folders it names. Status text goes from two setters into globals, and the repaint they
 * request draws it from there. Dialog texts are built by functions that return data, with thin
 * wrappers that show them. The font lists are null outside the time between start-up and
 * shut-down, and nothing is added to a missing list.
 */
#include "foundation/settings/Zentral.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/UiHooks.h"
#include "drawing/gdiplus/GPFontInfo.h"
#include "platform/gdiplus/Font.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cmath>

QString ProgDisplayName;
QString ProgIdent;
QString ProgInfoLine;
QString ProgAbbrev;
QString LayoutFileExt = QStringLiteral(".tgl");
int32_t ProgVersionMajor = 5;
int32_t ProgVersionMinor = 9;
// A text of its own, not built from the two numbers above: a new version means changing all three.
QString ProgVersionText = QStringLiteral("5.09");
QString ProgTitle;
uint8_t ProgKind = 12;
QString OptionsFileName;

int32_t LayoutFileVersion = 0;
int32_t LayoutSubVersion = 0;
QString LayoutFileName;
QString LayoutBaseName;
bool LayoutModified = false;

QString RootPath, DataPath, PicturePath, GraphicsPath, TexturePath, LayoutPath;
QString OldDataPath, OldPicturePath, OldGraphicsPath, OldTexturePath, OldLayoutPath, OldSymbolPath;
float MoveSizeStep = 0;
int32_t StartMode = 0;
bool DlgAutoUpdate = false;

// The folder names stay empty until SetGlobalFolders fills them; a path joined from them earlier
// would be relative.
QString SharedFilesFolder;
QString LocalDataFolder;
QString CommonDocFilesFolder;
QString CommonFilesFolder;
QString PatternFolder;
QString TextureFolder;
QString StructureFolder;
QString SymbolFolder;

// A QPointer turns null by itself when the widget is destroyed, so the setters can test it before
// asking for a repaint.
QPointer<QWidget> StatusPanel;
QString StatusText;
QString StatusHint;
bool FavouriteStart = false;
// InitZentral creates both lists; DoneZentral deletes them and sets them back to null.
TStringList* SymbolFontList = nullptr;
TStringList* UsedFontList = nullptr;
std::array<TGPBitmap*, FontKindCount> FontKindBitmaps{};
uint16_t FieldClipboardFormat = 0;

// ---------------------------------------------------------------- folders and files

void SetGlobalFolders(const QString& ProgramFilesDir)
{
    SharedFilesFolder = ProgramFilesDir + "/KLT/Gemeinsame Dateien/";
    LocalDataFolder = LocalCompanyDataPath();
    // Needs LocalDataFolder from the line above, ending with a slash, because the file name is
    // simply appended.
    OptionsFileName = LocalDataFolder + "TGA" + ".opt";
    CommonDocFilesFolder = CommonDocumentsPath() + "Gemeinsame Dateien/";
    QDir().mkpath(CommonDocFilesFolder);
    CommonFilesFolder = CommonAppDataPath() + "Gemeinsame Dateien/";
    // Built from top to bottom: TextureFolder ends in "Gemeinsame Dateien/Füllmuster/Texturen/",
    // so PatternFolder must have its new value first. These lines only set names and create
    // nothing on disk.
    PatternFolder = CommonFilesFolder + "Füllmuster/";
    TextureFolder = PatternFolder + "Texturen/";
    StructureFolder = CommonFilesFolder + "Strukturen/";
    SymbolFolder = CommonFilesFolder + "R-Symbole/";
}

void EnsureUserPatternFolders()
{
    // PatternFolder alone marks the first run: once it exists, nothing is copied into the other
    // two folders either.
    if (IsDirectory(PatternFolder))
        return;
    // The user's own files of a shipped name stay as they are: only names the folder lacks are copied.
    const auto CopyInto = [](const QString& Dest, const QString& SharedSub) {
        QDir().mkpath(Dest);
        CopyFolderFiles(SharedFilesFolder + SharedSub, Dest, QStringLiteral("*.*"), true);
    };
    CopyInto(PatternFolder, QStringLiteral("Füllmuster/"));
    CopyInto(StructureFolder, QStringLiteral("Strukturen/"));
    CopyInto(SymbolFolder, QStringLiteral("R-Symbole/"));
}

void EnsureSettingsFolder()
{
    // Comes before the mkpath, which creates whatever UserDataDir holds at that moment.
    SetUserDataPath(QString());
    QDir().mkpath(UserDataDir);
}

bool SplitPictureFiles(TStrings* Files, TStrings* Pictures, TStrings* Metafiles)
{
    // Both results are emptied before Files is read, so Files must not be one of them.
    Pictures->Clear();
    Metafiles->Clear();
    // Whole extensions only: ".jpe" or ".p" are no pictures we can read.
    static const QStringList PictureExts = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                            QStringLiteral(".tif"), QStringLiteral(".tiff"), QStringLiteral(".bmp")};
    static const QStringList MetaExts = {QStringLiteral(".wmf"), QStringLiteral(".emf")};
    for (int I = Files->Count() - 1; I >= 0; --I) {
        const QString Name = Files->Strings(I);
        // Lower case makes "A.JPG" match ".jpg". A file with an extension from neither list is
        // dropped without a message.
        const QString Ext = ExtractFileExt(Name).toLower();
        if (PictureExts.contains(Ext))
            Pictures->Add(Name);
        else if (MetaExts.contains(Ext))
            Metafiles->Add(Name);
    }
    return Pictures->Count() > 0 || Metafiles->Count() > 0;
}

bool LoadIconResource(QIcon& Icon, const QString& ResName)
{
    for (const QString& Path : {":/icons/" + ResName + ".ico", ":/icons/" + ResName + ".png", ":/" + ResName}) {
        // The first path that exists decides, in the order .ico, .png, bare name; later ones are
        // not tried even if its icon turns out null. Without a hit Icon keeps its old value.
        if (QFile::exists(Path)) {
            Icon = QIcon(Path);
            return !Icon.isNull();
        }
    }
    return false;
}

// ---------------------------------------------------------------- fonts

void FillSymbolFontList()
{
    // The font database needs a QGuiApplication; a plain QCoreApplication or none at all ends
    // here, even when there is no list to fill.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EOutOfResources(QStringLiteral("Systemressourcen erschöpft"));
    if (!SymbolFontList)
        return;
    for (const QString& Family : QFontDatabase::families(QFontDatabase::Symbol)) {
        if (!QFontDatabase::isSmoothlyScalable(Family))
            continue;
        // Skips a family that differs from the list's last entry at most in case, before the
        // list's own duplicate rule comes into play.
        const int N = SymbolFontList->Count();
        if (N == 0 || SymbolFontList->Strings(N - 1).compare(Family, Qt::CaseInsensitive) != 0)
            SymbolFontList->Add(Family);
    }
}

void RegisterUsedFont(const QFont& Font)
{
    if (UsedFontList)
        UsedFontList->Add(QFontInfo(Font).family());
}

void FillFontStyleList(const QString& FamilyName, TStrings* Strings)
{
    Strings->Clear();
    const TGPFontFamily Family(FamilyName);
    if (Family.IsAvailable()) {
        // The style is a bit pattern as in GDI+: 0 regular, 1 bold, 2 italic, 3 both. It travels
        // in the object slot as a plain number, so that "pointer" must never be dereferenced or
        // freed.
        for (int32_t Style = 0; Style <= 3; ++Style)
            if (Family.IsStyleAvailable(Style))
                Strings->AddObject(GPFontStyleName(Style), reinterpret_cast<TObject*>(intptr_t(Style)));
    }
    // An unknown family, or one without any of the four styles, still gives the user one entry to
    // choose.
    if (Strings->Count() == 0)
        Strings->Add(QStringLiteral("Standard"));
}

// ---------------------------------------------------------------- status line

void SetStatusText(const QString& Text)
{
    // The panel shows a single line, so each carriage return becomes a space.
    StatusText = QString(Text).replace(u'\r', u' ');
    if (StatusPanel)
        StatusPanel->update();
}

void SetStatusHint(const QString& Text)
{
    StatusHint = QString(Text).replace(u'\r', u' ');
    if (StatusPanel)
        StatusPanel->update();
}

void PaintStatusPanel(QWidget* Panel, QPainter& Canvas)
{
    // A hint covers the status text without overwriting it; setting an empty hint brings the text
    // back.
    DrawStatusText(Panel, Canvas, StatusHint.isEmpty() ? StatusText : StatusHint);
}

// Each "~" ends a piece and flips bold for the next. "a~b~c" gives a plain, b bold, c plain; "~a"
// gives an empty plain piece, then a bold one.
std::vector<TStatusTextPart> SplitStatusText(const QString& Text)
{
    std::vector<TStatusTextPart> Parts;
    bool Bold = false;
    qsizetype Start = 0;
    for (;;) {
        const qsizetype Tilde = Text.indexOf(u'~', Start);
        if (Tilde < 0)
            break;
        Parts.push_back({Text.mid(Start, Tilde - Start), Bold});
        Bold = !Bold;
        Start = Tilde + 1;
    }
    // A closing "~" adds no empty piece, but an empty Text still yields one, so the result has at
    // least one element.
    if (Start < Text.size() || Parts.empty())
        Parts.push_back({Text.mid(Start), Bold});
    return Parts;
}

void DrawStatusText(QWidget* Panel, QPainter& Canvas, const QString& Text)
{
    if (!Panel)
        return;
    QRect R = Panel->rect().adjusted(4, 2, -4, -2);
    // Cleared with the brush the caller left in Canvas, and before the test for empty text, so
    // that old text disappears too.
    Canvas.fillRect(R, Canvas.brush());
    if (Text.isEmpty())
        return;
    Canvas.save();
    QFont F = Panel->font();
    // A QFont carries either a point or a pixel size, the other being -1. Points are scaled in
    // hundredths, so 8.25 goes in as 825 and keeps its fraction.
    if (F.pointSizeF() > 0)
        F.setPointSizeF(ScaleToDpi(Round(F.pointSizeF() * 100)) / 100.0);
    else if (F.pixelSize() > 0)
        F.setPixelSize(ScaleToDpi(F.pixelSize()));
    F.setBold(false);
    Canvas.setPen(Panel->palette().color(QPalette::WindowText));
    for (const TStatusTextPart& Part : SplitStatusText(Text)) {
        if (R.left() >= R.right())
            break;
        F.setBold(Part.Bold);
        Canvas.setFont(F);
        const QFontMetrics M(F);
        Canvas.drawText(R, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        M.elidedText(Part.Text, Qt::ElideRight, R.width()));
        // Moves on by the full width, not the shortened one. A piece that was cut off thus pushes
        // the left edge to or past the right one, and the loop ends.
        R.setLeft(R.left() + M.horizontalAdvance(Part.Text));
    }
    Canvas.restore();
}

// ---------------------------------------------------------------- dialogs

TExceptionAdvice ExceptionAdvice(const std::exception& E)
{
    const QString Msg = [&] {
        if (const auto* Ex = dynamic_cast<const Exception*>(&E))
            return Ex->Message();
        return QString::fromUtf8(E.what());
    }();
    const QString Quit = QStringLiteral("Es wird empfohlen, das Programm zu beenden!");
    TExceptionAdvice A;
    // The order of the tests matters: EOutOfResources derives from EOutOfMemory and would get the
    // memory text if that were tested first.
    if (dynamic_cast<const EOutOfResources*>(&E)) {
        A.Args = {Msg + "\rGrund: Die in Windows verfügbaren Ressourcen sind erschöpft.",
                  QStringLiteral(
                      "Beenden Sie ggf. andere Programme,\rdamit verwendete Ressourcen wieder freigegeben werden!")};
    } else if (dynamic_cast<const EOutOfMemory*>(&E) || dynamic_cast<const std::bad_alloc*>(&E)) {
        A.Args = {Msg + "\rGrund: Kein Arbeitsspeicher mehr verfügbar.", Quit};
    } else if (const auto* Write = dynamic_cast<const EFileWriteError*>(&E)) {
        // A file that could not be written is no fault of the program: nothing to end, the old file stays.
        A.Args = {Msg, Write->DiskFull()
                           ? QStringLiteral("Geben Sie Speicherplatz frei oder wählen Sie einen anderen Ort.")
                           : QString()};
    } else if (dynamic_cast<const EPrinter*>(&E)) {
        QString Hint;
        if (Msg == "Ausgewählter Drucker ist ungültig" || Msg == "Operation auf ausgewähltem Drucker nicht verfügbar")
            Hint = QStringLiteral(
                "\r\rVermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker\rund derzeit wegen Netzproblemen "
                "nicht verfügbar!\r\rEventuell kann das Problem dadurch gelöst werden,\rdass über "
                "\"Systemsteuerung/Drucker\" ein anderer\r(verfügbarer) Drucker als Standard-Drucker "
                "ausgewählt\rund dieses Programm neu gestartet wird.");
        QString Name;
        try {
            Name = SharedPrinter()->PrinterName();
        } catch (const Exception&) {
            // the printer that failed may not even tell its name
        }
        // Three arguments here, printer name first, against two in the other branches; the dialog
        // passed in has to suit the class of the exception.
        A.Args = {Name, Msg, Hint};
    } else if (const auto* Os = dynamic_cast<const EOSError*>(&E)) {
        // Only an EOSErrorCode carries a number; a plain EOSError gets no extra text but ends the
        // program just the same.
        const auto* Coded = dynamic_cast<const EOSErrorCode*>(Os);
        const QString Extra = Coded && Coded->ErrorCode == 87
            ? QStringLiteral("\rDie System-Ressourcen sind erschöpft!\rVermutlich sind zu viele "
                             "Programme aktiv.\r\r")
            : QString();
        A.Args = {Msg, Extra + "Das Programm wird automatisch beendet!"};
        A.Terminate = true;
    } else {
        A.Args = {Msg, Quit};
    }
    return A;
}

void ShowExceptionInDialog(TExtDialog* Dialog, const std::exception& E)
{
    const TExceptionAdvice A = ExceptionAdvice(E);
    ExecuteDialogParams(Dialog, A.Args);
    // Asked for only after the dialog call has returned. exit() tells the event loop to stop and
    // returns, so callers still run on.
    if (A.Terminate)
        QCoreApplication::exit(1);
}

QString PrinterWarningText(bool Auto, QString& FirstName)
{
    FirstName.clear();
    if (SharedPrinterHasDevMode())
        return {};
    TPrinter* P = SharedPrinter();
    // Taken before SelectFirstNonFaxPrinter can change the selection; the message below reads
    // PrinterName() again to name the new printer.
    FirstName = P->PrinterName();
    if (!Auto)
        return QStringLiteral("Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!\r(Einige Funktionen "
                              "des Programms könnten sonst fehlerhaft\roder überhaupt nicht funktionieren!)");
    if (SelectFirstNonFaxPrinter())
        return "Es wurde automatisch der Drucker \"" + P->PrinterName() + "\" ausgewählt.";
    return QStringLiteral("Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht angezeigt werden!");
}

void ShowPrinterWarning(TExtDialog* Dialog, bool Auto)
{
    QString FirstName;
    const QString Text = PrinterWarningText(Auto, FirstName);
    if (!Text.isEmpty())
        ExecuteDialogParams(Dialog, {FirstName, Text});
}

// ---------------------------------------------------------------- colours and geometry

namespace {

// Weights green most and blue least. Pure green gives 0.6 * 255 = 153 and counts as dark; a grey
// of 192 gives 192 and counts as light.
bool IsDarkRGB(uint32_t R, uint32_t G, uint32_t B)
{
    // Kept in a byte as the weighted sum always fits one.
    const uint8_t Grey = uint8_t(Round(0.3 * R + 0.6 * G + 0.1 * B));
    return Grey < 192;
}

} // namespace

void SetPanelContrastColor(QWidget* Panel)
{
    if (!Panel)
        return;
    // The text colour decides the background: white behind dark text, mid grey behind light text.
    QPalette Pal = Panel->palette();
    const QColor C = Pal.color(QPalette::WindowText);
    Pal.setColor(QPalette::Window,
                 IsDarkRGB(C.red(), C.green(), C.blue()) ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x80, 0x80, 0x80));
    Panel->setPalette(Pal);
    // Without this Qt need not paint the new Window colour behind a child widget.
    Panel->setAutoFillBackground(true);
}

uint32_t ContrastBackgroundARGB(uint32_t Color)
{
    // The top byte, alpha, has no say in the choice, and the result is opaque either way.
    return IsDarkRGB((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF) ? 0xFFFFFFFFu : 0xFF808080u;
}

int32_t ColorEntryIndex(uint32_t Color)
{
    // Entry 0 is left out and the result counts from entry 1, so a match at StandardColors[1]
    // returns 0. All 32 bits must agree, alpha included.
    for (int32_t I = 1; I < StandardColorCount; ++I)
        if (StandardColors[I].Value == Color)
            return I - 1;
    return -1;
}

float ArcFromChordHeight(float Height, float Chord, float& Radius, float& Angle)
{
    // A flat arc has no circle: report a straight chord instead of dividing by zero.
    if (Height == 0.0f) {
        Radius = 0;
        Angle = 0;
        return 0;
    }
    // Height 1 and Chord 4 give Radius 20 / 8 = 2.5, the sine 4 / 5 = 0.8, Angle about 106.26
    // degrees and, as the result, 1.5: the distance from the centre to the chord.
    Radius = (4 * Height * Height + Chord * Chord) / (8 * Height);
    // Rounding can push the quotient just past 1, where asin would return NaN.
    const double S = std::clamp(double(Chord) / (2.0 * Radius), -1.0, 1.0);
    Angle = float(2.0 * std::asin(S) * 57.29577951308232);
    return Radius - Height;
}

// ---------------------------------------------------------------- text scrambling

namespace {

double GScrambleState = 0;

// Keeps only the fraction of the new state, so it stays from 0 to below 1 and the byte covers 0 to
// 255.
uint8_t NextScrambleByte()
{
    GScrambleState = GScrambleState * 997.0 + 0.1234567;
    GScrambleState -= std::floor(GScrambleState);
    return uint8_t(GScrambleState * 256.0);
}

} // namespace

// The result depends on Text alone, since the state is seeded anew on each call, and it has the
// same length. "A" gives Seed 7 * 31 + 65 = 282, a first byte of 25 and so ":". Changing any
// constant changes the results, and stored ones no longer match.
QString ScrambleText(const QString& Text)
{
    uint32_t Seed = 7;
    for (qsizetype I = 0; I < Text.size(); ++I)
        Seed = (Seed * 31 + Text[I].unicode() * uint32_t(I + 1)) % 1000003u;
    GScrambleState = Seed / 1000003.0 + 0.0017;
    QString Result(Text.size(), Qt::Uninitialized);
    for (qsizetype I = 0; I < Text.size(); ++I)
        Result[I] = QChar(0x21 + NextScrambleByte() % 94); // printable, so a stored constant stays readable
    return Result;
}
