/*
 * Gathers the basic services the program builds on: folder paths, pixel scaling, form placement,
 * cursors, the debug log and grid cell painting. InitBasics fills the global names and paths,
 * registers the cursors and, with -Debug among the parameters, opens the log; DoneBasics closes
 * it. ProgramName has to be set before UserDataFolder is called, because it becomes part of that
 * path. Folder queries go through SpecialFolder, whose empty answer sends the callers to a folder
 * under the home directory. SetScreenPPI keeps the state that ScaleToDpi and ScaleFromDpi read.
 */
#include "foundation/settings/Basics.h"

#include "foundation/settings/FileStuff.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

QString ProgramName;
QString ProgramFolder;
QString UserDataDir;
QString LocalAppDataDir;
QString DocumentsDir;
QString TempDir;
bool DebugMode = false;
// SetScreenPPI writes this together with DpiScaling, so that scaling is off exactly when the
// resolution is 96.
int32_t ScreenPPI = 96;
bool DpiScaling = false;

namespace {

// Ends in a slash, so callers append the next path part directly.
const QString CompanyFolder = QStringLiteral("KaltoSoft/");

// These caches are filled on first use and emptied by ResetCachedFolders. An unset optional means
// "not asked yet", which an empty string could not tell apart from an empty result.
std::optional<QString> GCommonAppDataPath;
std::optional<QString> GCommonDocumentsPath;
std::optional<QString> GLocalCompanyDataPath;

// QPointer turns null when the form is destroyed, so MainForm never hands out a dangling pointer.
QPointer<QWidget> GMainForm;
std::unique_ptr<QFile> GDebugLog;

// The table is built on first use, so registering a cursor does not depend on the order in which
// globals are initialised.
QHash<int32_t, QCursor>& CursorTable()
{
    static QHash<int32_t, QCursor> Table;
    return Table;
}

// An empty path stays empty instead of becoming "/". Callers of SpecialFolder rely on this when
// they test for a missing folder.
QString WithSlash(const QString& S) { return S.isEmpty() || S.endsWith(u'/') ? S : S + u'/'; }

QString Created(const QString& Dir)
{
    QDir().mkpath(Dir); // failures show later, when files are written
    return Dir;
}

// Windows' MulDiv: rounds half away from zero, -1 on a zero divisor.
int32_t MulDiv(int32_t N, int32_t Num, int32_t Den)
{
    // ScaleToDpi and ScaleFromDpi divide by 96 or by ScreenPPI, which SetScreenPPI keeps above
    // zero.
    if (Den == 0)
        return -1;
    // The product is formed in 64 bits, so two large 32-bit factors do not overflow before the
    // division.
    const int64_t P = int64_t(N) * Num;
    // Adding half the divisor rounds, and the sign is taken off first because integer division
    // cuts toward zero. For 7 * 144 / 96 = 10.5 this gives (2016 + 96) / 192 = 11, and for -7 it
    // gives -11.
    const int64_t Q = P >= 0 ? (2 * P + Den) / (2 * int64_t(Den)) : -((-2 * P + Den) / (2 * int64_t(Den)));
    return int32_t(std::clamp<int64_t>(Q, INT32_MIN, INT32_MAX));
}

} // namespace

// ---------------------------------------------------------------- folders

QString SpecialFolder(int32_t Csidl)
{
    // Several numbers share one location: 5 and 46 both give the documents folder, 28 and 35 both
    // the generic data folder. An unlisted number gives an empty string, as does a location Qt
    // cannot determine.
    QStandardPaths::StandardLocation Loc;
    switch (Csidl) {
    case 5:
    case 46: Loc = QStandardPaths::DocumentsLocation; break;
    case 26: Loc = QStandardPaths::GenericConfigLocation; break;
    case 28:
    case 35: Loc = QStandardPaths::GenericDataLocation; break;
    default: return {};
    }
    return WithSlash(QStandardPaths::writableLocation(Loc));
}

QString UserDataFolder()
{
    // Reads ProgramName at the time of the call, so the result changes if the name is set later.
    // The folder is created on each call and not cached.
    const QString Base = SpecialFolder(26);
    const QString Dir = (Base.isEmpty() ? QDir::homePath() + "/.config/" : Base) + CompanyFolder + ProgramName + u'/';
    return Created(Dir);
}

void SetUserDataPath(const QString& SubFolder)
{
    // Starts again from the base folder, so repeated calls replace the subfolder rather than nest
    // it. Only the base folder is created here; the subfolder is just appended to the path.
    UserDataDir = UserDataFolder();
    if (!SubFolder.isEmpty())
        UserDataDir += SubFolder + u'/';
}

QString CommonAppDataPath()
{
    // The folder is created only when the cache is empty. Later calls return the stored path
    // without touching the disk.
    if (!GCommonAppDataPath) {
        const QString Base = SpecialFolder(35);
        GCommonAppDataPath =
            Created(Base.isEmpty() ? QDir::homePath() + "/Programme/Gemeinsame Dateien/" + CompanyFolder
                                   : Base + CompanyFolder);
    }
    return *GCommonAppDataPath;
}

QString CommonDocumentsPath()
{
    if (!GCommonDocumentsPath) {
        const QString Base = SpecialFolder(46);
        GCommonDocumentsPath =
            Created(Base.isEmpty() ? QDir::homePath() + "/Programme/Gemeinsame Dateien/" + CompanyFolder
                                   : Base + CompanyFolder);
    }
    return *GCommonDocumentsPath;
}

QString LocalCompanyDataPath()
{
    // LocalAppDataFolder ends in a slash on both of its branches, so the company folder can be
    // appended as it is.
    if (!GLocalCompanyDataPath)
        GLocalCompanyDataPath = Created(LocalAppDataFolder() + CompanyFolder);
    return *GLocalCompanyDataPath;
}

QString LocalAppDataFolder()
{
    // Only the fallback folder is created here; a location reported by the system is returned as
    // it is.
    const QString Dir = SpecialFolder(28);
    return Dir.isEmpty() ? Created(QDir::homePath() + "/Eigene Dateien/Programmdaten/") : Dir;
}

QString DocumentsFolder()
{
    const QString Dir = SpecialFolder(5);
    return Dir.isEmpty() ? Created(QDir::homePath() + "/Eigene Dateien/") : Dir;
}

void ResetCachedFolders()
{
    // The next query of each path works it out afresh and creates its folder again.
    GCommonAppDataPath.reset();
    GCommonDocumentsPath.reset();
    GLocalCompanyDataPath.reset();
}

QString WindowsFolder(int32_t Kind)
{
    // Kind 0 is the file system root and 1 the folder of the Qt libraries; every other value gives
    // the temporary folder. InitBasics passes 2 for TempDir.
    switch (Kind) {
    case 0: return QStringLiteral("/");
    case 1: return WithSlash(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    default: return WithSlash(QDir::tempPath());
    }
}

QString CurrentUserName()
{
    // Asks for the effective user, which can differ from the one who logged in. The record belongs
    // to the C library and may be overwritten by a later call, so the name is copied into a
    // QString at once.
    if (const passwd* Pw = getpwuid(geteuid()); Pw && Pw->pw_name)
        return QString::fromLocal8Bit(Pw->pw_name);
    return qEnvironmentVariable("USER");
}

// ---------------------------------------------------------------- screen scaling

void SetScreenPPI(int32_t PPI)
{
    // Zero or a negative value falls back to 96, which keeps ScreenPPI usable as a divisor in
    // ScaleFromDpi.
    ScreenPPI = PPI > 0 ? PPI : 96;
    DpiScaling = ScreenPPI != 96;
}

// Besides returning the factor, this changes the global scaling state through SetScreenPPI. A
// resolution of 144 returns 1.5 and turns scaling on.
float DetectMonitorDpi(QWidget* Form)
{
    QScreen* Screen = nullptr;
    // Looks one pixel inside the form's top left corner. If that point lies on no screen, for
    // instance on a form moved out of view, the primary screen is used.
    if (Form)
        Screen = QGuiApplication::screenAt(Form->geometry().topLeft() + QPoint(1, 1));
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    // Qt scales logical pixels itself; the logical resolution is what our pixel sizes meet.
    SetScreenPPI(Screen ? Round(Screen->logicalDotsPerInch()) : 96);
    return float(ScreenPPI) / 96.0f;
}

// At 144 PPI a length of 5 becomes 7.5 and is rounded to 8; ScaleFromDpi turns 8 into 5.33 and so
// back into 5.
int32_t ScaleToDpi(int32_t N) { return DpiScaling ? MulDiv(N, ScreenPPI, 96) : N; }

int32_t ScaleFromDpi(int32_t N) { return DpiScaling ? MulDiv(N, 96, ScreenPPI) : N; }

TRect ScaledRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    // Each edge is scaled by itself, so width and height can differ by a pixel from a scaled width
    // or height.
    return TRect{ScaleToDpi(Left), ScaleToDpi(Top), ScaleToDpi(Right), ScaleToDpi(Bottom)};
}

// ---------------------------------------------------------------- form positioning

QWidget* MainForm() { return GMainForm.data(); }

// Keeps a weak reference only; the form still belongs to its creator.
void SetMainForm(QWidget* Form) { GMainForm = Form; }

namespace {

QRect ScreenRectOf(const QWidget* Form)
{
    // Falls back from the form's own screen to the primary one, and to a fixed size when there is
    // no screen at all, so callers always get an area to center in.
    QScreen* Screen = Form ? Form->screen() : nullptr;
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->geometry() : QRect(0, 0, 1024, 768);
}

void CenterOn(QWidget* Form, const QRect& Area)
{
    // Uses the form's current size, so any resizing must come before this call. A form larger than
    // the area gets a position left of or above it.
    Form->move(Area.left() + (Area.width() - Form->width()) / 2, Area.top() + (Area.height() - Form->height()) / 2);
}

bool IsSizeable(const QWidget* Form)
{
    // Equal minimum and maximum sizes leave nothing to resize, which is how Qt fixes the size of a
    // window.
    return Form->minimumSize() != Form->maximumSize() &&
        !Form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

} // namespace

void CenterOnMainForm(QWidget* Form)
{
    if (!Form)
        return;
    const QRect Screen = ScreenRectOf(Form);
    QWidget* Main = MainForm();
    // On a screen narrower than 700 pixels, or without another main form, the form is centered on
    // the screen and, if sizeable, enlarged to fill it first.
    if (Screen.width() >= 700 && Main && Main != Form) {
        CenterOn(Form, Main->geometry());
        return;
    }
    // The minimum is applied last and so wins over the screen size: a form with a minimum width of
    // 800 stays 800 wide on a 640 pixel screen.
    if (IsSizeable(Form))
        Form->resize(Screen.size().boundedTo(Form->maximumSize()).expandedTo(Form->minimumSize()));
    CenterOn(Form, Screen);
}

void PositionForm(QWidget* Form, TDlgPos Pos)
{
    if (!Form)
        return;
    // Fallbacks run in one direction: parent or active window, then main form, then screen. The
    // order of the tests matters, since each changes Pos for the one that follows.
    QWidget* Target = nullptr;
    if (Pos == poParentCenter) {
        Target = Form->parentWidget() ? Form->parentWidget()->window() : nullptr;
        if (!Target)
            Pos = poAppCenter;
    } else if (Pos == poActiveCenter) {
        Target = QApplication::activeWindow();
        if (!Target || Target == Form)
            Pos = poAppCenter;
    }
    if (Pos == poAppCenter) {
        Target = MainForm();
        if (!Target || Target == Form)
            Pos = poScreenCenter;
    }
    switch (Pos) {
    case poDefault: break;
    case poScreenCenter: CenterOn(Form, ScreenRectOf(Form)); break;
    // The tests above have replaced each parent, active or main form position that lacks a window,
    // so Target is set for these.
    default: CenterOn(Form, Target->geometry()); break;
    }
}

// ---------------------------------------------------------------- owner drawing

void DrawDisabledText(QPainter& Canvas, const QString& Text, const QRect& Rect, int Format)
{
    // The light copy is drawn first, one pixel down and right, so that the dark text lies over it
    // and looks engraved.
    const QPalette Pal = QGuiApplication::palette();
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(Pal.color(QPalette::Light));
    Canvas.drawText(Rect.translated(1, 1), Format, Text);
    Canvas.setPen(Pal.color(QPalette::Dark));
    Canvas.drawText(Rect, Format, Text);
    Canvas.restore();
}

void KeepOneBoxChecked(std::span<QCheckBox* const> Boxes)
{
    // When exactly one box is checked, that box is disabled and cannot be unchecked; with none or
    // several checked, all are enabled. Call this again after each change. Null entries are
    // skipped.
    int32_t Checked = 0;
    for (QCheckBox* Box : Boxes)
        if (Box && Box->isChecked())
            ++Checked;
    for (QCheckBox* Box : Boxes)
        if (Box)
            Box->setEnabled(Checked != 1 || !Box->isChecked());
}

void KeepOneBoxChecked(std::initializer_list<QCheckBox*> Boxes)
{
    KeepOneBoxChecked(std::span<QCheckBox* const>(Boxes.begin(), Boxes.size()));
}

// ---------------------------------------------------------------- cursors

void RegisterScreenCursor(int32_t Id, const QCursor& Cursor) { CursorTable().insert(Id, Cursor); }

// An unregistered number gives the arrow; HasScreenCursor tells the two cases apart.
QCursor ScreenCursor(int32_t Id) { return CursorTable().value(Id, QCursor(Qt::ArrowCursor)); }

bool HasScreenCursor(int32_t Id) { return CursorTable().contains(Id); }

namespace {

// The program's own cursor pictures, drawn at 32 x 32 with a white halo so they show on any background.
QCursor DrawnCursor(const QString& Name)
{
    QImage Img(32, 32, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    QPainterPath Shape;
    QPoint Hot(15, 15);
    QString Label;
    const QString N = Name.toUpper();
    if (N == "CR_ROTATE" || N == "CR_LINEROTATE") {
        // The arc starts at 30 degrees and sweeps 300, which leaves a gap of 60 degrees on the
        // right. The three points that follow draw the arrowhead at the arc's start.
        Shape.arcMoveTo(6, 6, 20, 20, 30);
        Shape.arcTo(6, 6, 20, 20, 30, 300);
        Shape.moveTo(26, 8);
        Shape.lineTo(24, 15);
        Shape.lineTo(18, 11);
    } else if (N == "CR_ZOOMIN" || N == "CR_ZOOMOUT") {
        Shape.addEllipse(3, 3, 16, 16);
        Shape.moveTo(17, 17);
        Shape.lineTo(28, 28);
        Shape.moveTo(7, 11);
        Shape.lineTo(15, 11);
        if (N == "CR_ZOOMIN") {
            Shape.moveTo(11, 7);
            Shape.lineTo(11, 15);
        }
        // The center of the lens, a circle of 16 pixels starting at 3, 3.
        Hot = QPoint(11, 11);
    } else if (N == "CR_PIPETTE") {
        Shape.moveTo(2, 29);
        Shape.lineTo(20, 11);
        Shape.addEllipse(19, 3, 10, 10);
        // The tip of the pipette, where its line begins.
        Hot = QPoint(2, 29);
    } else if (N == "CR_CENTER") {
        Shape.addEllipse(9, 9, 12, 12);
        Shape.moveTo(15, 2);
        Shape.lineTo(15, 28);
        Shape.moveTo(2, 15);
        Shape.lineTo(28, 15);
    } else {
        // Tool cursors: a cross hair with a short sign of the tool beside it.
        Shape.moveTo(8, 1);
        Shape.lineTo(8, 15);
        Shape.moveTo(1, 8);
        Shape.lineTo(15, 8);
        Hot = QPoint(8, 8);
        // The sign is the two characters after the six of "CR_OBJ", taken from Name so that their
        // case is kept: "CR_OBJTx" shows "Tx".
        if (N.startsWith("CR_OBJ"))
            Label = Name.mid(6, 2);
        else if (N.startsWith("CR_ADD"))
            Label = QStringLiteral("+");
        else if (N.startsWith("CR_DEL"))
            Label = QStringLiteral("-");
        else if (N.startsWith("CR_VERT"))
            Label = QStringLiteral("|");
        else if (N.startsWith("CR_MOVE") || N.startsWith("CR_LINE"))
            Label = QStringLiteral("\u2194");
    }
    P.setBrush(Qt::NoBrush);
    // The wide white stroke has to come first. The black one then covers its middle and leaves a
    // rim of one pixel on each side, (3.5 - 1.5) / 2.
    P.setPen(QPen(Qt::white, 3.5));
    P.drawPath(Shape);
    P.setPen(QPen(Qt::black, 1.5));
    P.drawPath(Shape);
    if (!Label.isEmpty()) {
        QFont F(QStringLiteral("DejaVu Sans"));
        F.setPixelSize(10);
        F.setBold(true);
        P.setFont(F);
        const QRect Box(13, 15, 18, 14);
        P.setPen(Qt::black);
        P.setBrush(Qt::white);
        P.drawRect(Box);
        P.drawText(Box, Qt::AlignCenter, Label);
    }
    // Painting must end before the image is turned into a pixmap.
    P.end();
    return QCursor(QPixmap::fromImage(Img), Hot.x(), Hot.y());
}

// A cursor picture of the resources (":/cursors/<name>.svg"); its hot spot is the root's
// "data-hotspot" attribute.
bool ResourceCursor(const QString& Name, QCursor& Cursor)
{
    QFile F(QStringLiteral(":/cursors/") + Name + QStringLiteral(".svg"));
    // Pixmaps need a GUI application, so without one no picture is loaded and Cursor stays
    // untouched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !F.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Svg = F.readAll();
    QSvgRenderer Renderer(Svg);
    if (!Renderer.isValid())
        return false;
    QImage Img(32, 32, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    Renderer.render(&P);
    P.end();
    QPoint Hot(15, 15);
    // Taken as pixels of the 32 x 32 image, not as units of the drawing. Without the attribute the
    // hot spot stays at 15, 15.
    static const QRegularExpression HotSpot(QStringLiteral("data-hotspot=\"(\\d+),(\\d+)\""));
    const QRegularExpressionMatch M = HotSpot.match(QString::fromUtf8(Svg));
    if (M.hasMatch())
        Hot = QPoint(M.captured(1).toInt(), M.captured(2).toInt());
    Cursor = QCursor(QPixmap::fromImage(Img), Hot.x(), Hot.y());
    return true;
}

} // namespace

QCursor LoadCursorResource(const QString& ResName)
{
    // A picture in the resources takes precedence over the system shapes and the drawn cursors
    // below.
    if (QCursor C; ResourceCursor(ResName, C))
        return C;
    // These comparisons need the whole name. A longer name such as "CR_MOVEX" passes them and
    // reaches DrawnCursor, which looks at prefixes.
    const QString N = ResName.toUpper();
    if (N == "CR_HANDZU")
        return QCursor(Qt::ClosedHandCursor);
    if (N == "CR_HAND")
        return QCursor(Qt::OpenHandCursor);
    if (N == "CR_MOVE")
        return QCursor(Qt::SizeAllCursor);
    if (N == "CR_EDITCROSS" || N == "CR_ADDOBJ")
        return QCursor(Qt::CrossCursor);
    if (QCoreApplication::instance() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DrawnCursor(ResName);
    return QCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------- debug log and start-up

// Beside the program's other data of this user: the program's own folder is not the user's to write.
QString DebugLogFileName() { return LocalCompanyDataPath() + "@DebugProt-" + CurrentUserName() + ".txt"; }

void OpenDebugLog()
{
    // The log is kept only if the file opens, and opening empties what an earlier run wrote. On
    // failure GDebugLog stays as it was.
    try {
        auto Log = std::make_unique<QFile>(DebugLogFileName());
        if (Log->open(QIODevice::WriteOnly | QIODevice::Truncate))
            GDebugLog = std::move(Log);
    } catch (...) {
        // the program runs without the log
    }
}

void CloseDebugLog() { GDebugLog.reset(); }

void InitBasics(const QString& ProgramFile, const QStringList& Params)
{
    DebugMode = CommandLineHasParam(QStringLiteral("-Debug"), Params);
    TempDir = WindowsFolder(2);
    const QFileInfo Info(ProgramFile);
    // Must precede UserDataFolder below, which builds the path from ProgramName.
    ProgramName = ExtractFileBaseName(Info.fileName());
    ProgramFolder = WithSlash(Info.absolutePath());
    UserDataDir = UserDataFolder();
    LocalAppDataDir = LocalAppDataFolder();
    DocumentsDir = DocumentsFolder();
    static const char* const Names[] = {"CR_HANDZU", "CR_HAND",   "CR_MOVE",    "CR_ROTATE",    "CR_ADDOBJ",
                                        "CR_CENTER", "CR_ZOOMIN", "CR_ZOOMOUT", "CR_EDITCROSS", "CR_PIPETTE"};
    // The position in Names fixes the number: CR_HANDZU becomes 98 and CR_PIPETTE 107. Reordering
    // the list would change what ScreenCursor returns for these numbers.
    for (int32_t I = 0; I < 10; ++I)
        RegisterScreenCursor(98 + I, LoadCursorResource(QString::fromLatin1(Names[I])));
    if (DebugMode)
        OpenDebugLog();
    // DotFormatSettings() of the runtime is already fixed to "." and needs no set-up here.
}

void InitBasics()
{
    // Needs an existing application object. The first argument is the program itself and is left
    // out of the parameters.
    const QStringList Args = QCoreApplication::arguments();
    InitBasics(QCoreApplication::applicationFilePath(), Args.mid(1));
}

void DoneBasics() { CloseDebugLog(); }

// ---------------------------------------------------------------- grid cells

void DrawGridCellBackground(QPainter& Canvas, const QWidget* Grid, const QRect& Rect, TGridDrawState State)
{
    // Also leaves the canvas with the pen that suits the background, so the caller can draw the
    // cell's text straight after.
    const QPalette Pal = Grid ? Grid->palette() : QGuiApplication::palette();
    if (State.testFlag(gdFixed)) {
        QStyleOptionHeader Opt;
        Opt.rect = Rect;
        Opt.palette = Pal;
        Opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (State.testFlag(gdHotTrack))
            Opt.state |= QStyle::State_MouseOver;
        // Raised is removed before Sunken is set, since the two states exclude each other.
        if (State.testFlag(gdPressed))
            Opt.state = (Opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        QStyle* Style = Grid ? Grid->style() : QApplication::style();
        Style->drawControl(QStyle::CE_HeaderSection, &Opt, &Canvas, Grid);
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setPen(Pal.color(QPalette::ButtonText));
        return;
    }
    // A selected cell is highlighted only if it also has the focus or belongs to a selected row;
    // otherwise it looks like a normal cell.
    const bool Selected = State.testFlag(gdSelected) && (State.testFlag(gdFocused) || State.testFlag(gdRowSelected));
    Canvas.fillRect(Rect, Pal.color(Selected ? QPalette::Highlight : QPalette::Base));
    Canvas.setPen(Pal.color(Selected ? QPalette::HighlightedText : QPalette::Text));
}
