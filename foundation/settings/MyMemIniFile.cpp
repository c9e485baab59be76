/*
 * Keeps fonts, window places and the state of controls as values of an INI file held in memory.
 * For a control, the section is the name of its owner as found by IniOwnerName and the key is the
 * control's own object name, so renaming either loses the stored state. Plain states are stored as
 * numbers or text; lists and column widths are packed into little-endian 32-bit integers and
 * written as hexadecimal text through WriteData. Each Read method expects the layout its Write
 * counterpart produces and falls back to a default, or leaves the target alone, when the value is
 * missing or broken.
 */
#include "foundation/settings/MyMemIniFile.h"

#include "foundation/settings/FileStuff.h"
#include "foundation/settings/WindowPlaces.h"
#include "platform/rtl/Math.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>

QString IniOwnerName(const QObject* Control)
{
    if (!Control)
        return QString();
    // The search starts at the parent, so a control is never its own owner. The nearest ancestor
    // marked with the property "IniOwner" wins over the window further up, which lets an embedded
    // part keep a section of its own. With neither, the name is empty.
    for (const QObject* p = Control->parent(); p; p = p->parent()) {
        if (p->property("IniOwner").toBool())
            return p->objectName();
        // Parents may be plain objects, so the type is checked before the cast.
        if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow())
            return p->objectName();
    }
    return QString();
}

TMyMemIniFile::TMyMemIniFile(const QString& FileName) : TMemIniFile(FileName) {}

TMyMemIniFile::TMyMemIniFile(const QString& FileName, NoLoadTag) : TMemIniFile(FileName, NoLoad{}) {}

TMyMemIniFile* TMyMemIniFile::CreateFromWideStringFile(const QString& FileName)
{
    // Read before the object is made, so a file that cannot be opened raises with nothing to free.
    // The object returned belongs to the caller.
    const QString text = ReadWideTextFile(FileName);
    auto* ini = new TMyMemIniFile(FileName, NoLoadTag{});
    ini->SetEncoding(TTextEncoding::UTF16LE);
    // ReadWideTextFile drops the first two bytes unseen; a file saved without the mark would lose
    // its first character on the next load.
    ini->SetWriteBOM(true);
    ini->SetText(text);
    return ini;
}

bool TMyMemIniFile::ReadBoolean(const QString& Section, const QString& Ident, bool Default) const
{
    // Any number other than 0 counts as true, although WriteBoolean stores only 0 and 1.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TMyMemIniFile::WriteBoolean(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

int32_t TMyMemIniFile::GetDataSize(const QString& Section, const QString& Ident) const
{
    // Two characters make a byte: "0A0B0C" gives 3. Only the length counts here; whether the
    // digits are valid shows in ReadBinary.
    return static_cast<int32_t>(ReadString(Section, Ident, QString()).size() / 2);
}

// The decoded value; empty when the text is no valid sequence of hexadecimal pairs.
QByteArray TMyMemIniFile::ReadBinary(const QString& Section, const QString& Ident) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text.size() % 2 != 0)
        return QByteArray();
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        bool ok = false;
        const uint v = text.mid(i, 2).toUInt(&ok, 16);
        // One bad pair discards the whole value, so callers never see a half-decoded one. "0AFF"
        // gives the bytes 10 and 255.
        if (!ok)
            return QByteArray();
        out.append(static_cast<char>(v));
    }
    return out;
}

// Buffer is written only when the stored value has exactly BufSize bytes, so defaults put there
// beforehand survive a missing or outdated value.
bool TMyMemIniFile::ReadData(const QString& Section, const QString& Ident, void* Buffer, int32_t BufSize) const
{
    if (BufSize <= 0 || GetDataSize(Section, Ident) != BufSize)
        return false;
    const QByteArray data = ReadBinary(Section, Ident);
    // Needed beside the first test: for "0A0" GetDataSize rounds down to 1, yet ReadBinary rejects
    // the odd length and gives nothing.
    if (data.size() != BufSize)
        return false;
    std::memcpy(Buffer, data.constData(), static_cast<size_t>(BufSize));
    return true;
}

void TMyMemIniFile::WriteData(const QString& Section, const QString& Ident, const void* Buffer, int32_t BufSize)
{
    // A size of 0 or less stores an empty text. The bytes go out as they lie in memory: 1 and 255
    // become "01FF".
    const QByteArray data(static_cast<const char*>(Buffer), BufSize > 0 ? BufSize : 0);
    WriteString(Section, Ident, QString::fromLatin1(data.toHex().toUpper()));
}

void TMyMemIniFile::ReadFont(const QString& Section, QFont& Font, int32_t DefaultSize) const
{
    Font.setFamily(ReadString(Section, QStringLiteral("Name"), QStringLiteral("Arial")));
    const int32_t size = ReadInteger(Section, QStringLiteral("Size"), DefaultSize);
    // Qt accepts only point sizes above 0; with any other value the font keeps the size it came
    // with.
    if (size > 0)
        Font.setPointSize(size);
    const int32_t style = ReadInteger(Section, QStringLiteral("Style"), 0);
    Font.setBold(style & fsIniBold);
    Font.setItalic(style & fsIniItalic);
    Font.setUnderline(style & fsIniUnderline);
    Font.setStrikeOut(style & fsIniStrikeOut);
}

void TMyMemIniFile::ReadFont(const QString& Section, QFont& Font, uint32_t& Color, int32_t DefaultSize) const
{
    ReadFont(Section, Font, DefaultSize);
    // Colours with the top bit set are stored as negative numbers and come back by the same cast:
    // 0xFF000000 is written as -16777216.
    Color = static_cast<uint32_t>(ReadInteger(Section, QStringLiteral("Color"), 0));
}

void TMyMemIniFile::WriteFont(const QString& Section, const QFont& Font)
{
    WriteString(Section, QStringLiteral("Name"), Font.family());
    // A font sized in pixels reports a point size of -1; ReadFont ignores that number and leaves
    // the size alone.
    WriteInteger(Section, QStringLiteral("Size"), Round(Font.pointSizeF()));
    int32_t style = 0;
    if (Font.bold())
        style |= fsIniBold;
    if (Font.italic())
        style |= fsIniItalic;
    if (Font.underline())
        style |= fsIniUnderline;
    if (Font.strikeOut())
        style |= fsIniStrikeOut;
    WriteInteger(Section, QStringLiteral("Style"), style);
}

void TMyMemIniFile::WriteFont(const QString& Section, const QFont& Font, uint32_t Color)
{
    WriteFont(Section, Font);
    WriteInteger(Section, QStringLiteral("Color"), static_cast<int32_t>(Color));
}

namespace {
// The work area of the main window's monitor, for Form: the primary one, or that of a main window shown
// already when Form is another window.
QRect MainWorkArea(const QWidget* Form)
{
    // Form itself is passed over because its own monitor says nothing about where the main window
    // is.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != Form && top->isVisible() && qobject_cast<QMainWindow*>(top) && top->screen())
            return top->screen()->availableGeometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

// Restores what WriteFormState stored under the form's object name. The stored place is checked
// against the monitors connected now, since they may have changed since it was written.
void TMyMemIniFile::ReadFormState(QWidget* Form) const
{
    if (!Form)
        return;
    const QString sec = Form->objectName();
    const int32_t state = ReadInteger(sec, QStringLiteral("WinState"), 0);
    // A place left or above the primary monitor is negative: only a place not kept at all is none.
    constexpr int32_t noPlace = INT32_MIN;
    const int32_t left = ReadInteger(sec, QStringLiteral("WinLeft"), noPlace);
    const int32_t top = ReadInteger(sec, QStringLiteral("WinTop"), noPlace);
    const int32_t height = ReadInteger(sec, QStringLiteral("WinHeight"), Form->height());
    const int32_t width = ReadInteger(sec, QStringLiteral("WinWidth"), Form->width());
    const QMargins frame = UsualWindowFrame();
    // One missing coordinate is enough to treat the place as not stored; the stored state and size
    // are then ignored too.
    if (left == noPlace || top == noPlace) {
        // Only centred on the main window's monitor, at the size the form has.
        // Only moved: a size set here would hold the window to the size it has before it is laid out.
        QRect r = Form->geometry();
        r.moveCenter(MainWorkArea(Form).center());
        Form->move(MovedInside(r, MainWorkArea(Form), frame));
        return;
    }
    // The geometry below is meant for the normal state, so a maximized or minimized state is taken
    // off first.
    Form->setWindowState(Qt::WindowNoState);
    // Bounded before the rectangle is made: its right and bottom edges of a damaged file's 2^31 - 1 would
    // overflow. No screen is a million pixels across.
    const auto bounded = [](int32_t Value) { return std::clamp(Value, int32_t{-1000000}, int32_t{1000000}); };
    // A stored width or height of 0 or less is replaced by the form's current one.
    const QRect stored(bounded(left), bounded(top), bounded(width > 0 ? width : Form->width()),
                       bounded(height > 0 ? height : Form->height()));
    QList<QRect> works;
    for (QScreen* screen : QGuiApplication::screens())
        works << screen->availableGeometry();
    const TWindowPlace place = PlaceOnMonitors(stored, works, MainWorkArea(Form), frame);
    Form->setGeometry(place.Bounds);
    // Maximizing comes after the geometry, so that the window has a normal place to return to.
    // State 1, minimized, is not restored: such a window opens at its normal size.
    if (state == 2 || place.Maximized)
        Form->setWindowState(Qt::WindowMaximized);
}

void TMyMemIniFile::WriteFormState(const QWidget* Form)
{
    if (!Form)
        return;
    const QString sec = Form->objectName();
    const Qt::WindowStates ws = Form->windowState();
    int32_t state = 0;
    if (ws & Qt::WindowMinimized)
        state = 1;
    else if (ws & Qt::WindowMaximized)
        state = 2;
    // For a maximized or minimized window the place to keep is the one it returns to, not the one
    // it fills now.
    QRect normal = Form->normalGeometry();
    // A visible window in its normal state is asked for its current geometry, as is one that has
    // no valid normal geometry.
    if (!normal.isValid() || (state == 0 && Form->isVisible()))
        normal = Form->geometry();
    WriteInteger(sec, QStringLiteral("WinState"), state);
    WriteInteger(sec, QStringLiteral("WinLeft"), normal.left());
    WriteInteger(sec, QStringLiteral("WinTop"), normal.top());
    WriteInteger(sec, QStringLiteral("WinHeight"), normal.height());
    WriteInteger(sec, QStringLiteral("WinWidth"), normal.width());
}

namespace {
// Copies the bytes because Pos need not be aligned for an integer. The caller must make sure that
// four bytes are there.
int32_t Int32At(const QByteArray& Data, qsizetype Pos)
{
    int32_t v = 0;
    std::memcpy(&v, Data.constData() + Pos, 4);
    return qFromLittleEndian(v);
}

// The low byte goes first on every machine, so 258 is appended as 02 01 00 00.
void AppendInt32(QByteArray& Data, int32_t Value)
{
    const int32_t le = qToLittleEndian(Value);
    Data.append(reinterpret_cast<const char*>(&le), 4);
}
} // namespace

void TMyMemIniFile::ReadListAsIntegers(const QString& Section, const QString& Ident, std::vector<int32_t>& List) const
{
    List.clear();
    const QByteArray data = ReadBinary(Section, Ident);
    if (data.size() < 4)
        return;
    // A count beyond the stored entries adds only those the value holds.
    const qsizetype held = (data.size() - 4) / 4;
    const int32_t count = Int32At(data, 0);
    // A negative count gives an empty list, and a count of 10 with two entries held gives 2. The
    // limit also keeps a damaged count from reserving a huge amount of memory.
    const qsizetype n = count < 0 ? 0 : std::min<qsizetype>(count, held);
    List.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        List.push_back(Int32At(data, 4 + i * 4));
}

// The count comes first, then the entries: {5, -1} is stored as "0200000005000000FFFFFFFF". An
// empty list still stores its count of 0, as "00000000".
void TMyMemIniFile::WriteListAsIntegers(const QString& Section, const QString& Ident, const std::vector<int32_t>& List)
{
    QByteArray data;
    AppendInt32(data, static_cast<int32_t>(List.size()));
    for (int32_t v : List)
        AppendInt32(data, v);
    WriteData(Section, Ident, data.constData(), static_cast<int32_t>(data.size()));
}

// The width is a dynamic property on the header itself, one for each logical column, such as
// "MaxWidth3". A column without one gives 0.
int32_t TMyMemIniFile::ColumnMaxWidth(const QHeaderView* ListView, int32_t Column)
{
    return ListView->property(QStringLiteral("MaxWidth%1").arg(Column).toLatin1().constData()).toInt();
}

void TMyMemIniFile::SetColumnMaxWidth(QHeaderView* ListView, int32_t Column, int32_t Width)
{
    ListView->setProperty(QStringLiteral("MaxWidth%1").arg(Column).toLatin1().constData(), Width);
}

// Reads the number of columns, one width for each, and optionally the sort column and direction.
// SortCol stays -1 when no sort pair is stored, so a caller can tell this from column 0.
void TMyMemIniFile::ReadListView(QHeaderView* ListView, int32_t& SortCol, bool& SortInv) const
{
    SortCol = -1;
    SortInv = false;
    if (!ListView)
        return;
    const QByteArray data = ReadBinary(IniOwnerName(ListView), ListView->objectName());
    if (data.size() < 4)
        return;
    const int32_t stored = Int32At(data, 0);
    if (stored < 0)
        return;
    const qsizetype held = (data.size() - 4) / 4;
    if (stored > held)
        return; // a broken value changes nothing
    const int32_t columns = ListView->count();
    // The header may have gained or lost columns since: surplus widths are ignored, and columns
    // without a stored width keep theirs.
    const int32_t n = std::min(stored, columns);
    for (int32_t i = 0; i < n; ++i) {
        // Widths are stored by position on screen, which is translated here to the column standing
        // at that position. The column order itself is not part of the value.
        const int32_t logical = ListView->logicalIndex(i);
        const int32_t v = Int32At(data, 4 + i * 4);
        // A negative entry marks a hidden column; its amount is the width kept for showing the
        // column again.
        if (v < 0) {
            SetColumnMaxWidth(ListView, logical, -v);
            ListView->hideSection(logical);
        } else {
            ListView->showSection(logical);
            ListView->resizeSection(logical, v);
        }
    }
    // The pair is located by the stored count, not by n, so it is found even if the header now has
    // fewer columns. With 3 stored columns it takes bytes 16 to 23, and held must be at least 5.
    if (held >= static_cast<qsizetype>(stored) + 2) {
        SortCol = Int32At(data, 4 + stored * 4);
        // A sort column that no longer exists falls back to the first one.
        if (SortCol < 0 || SortCol >= columns)
            SortCol = 0;
        SortInv = Int32At(data, 8 + stored * 4) != 0;
    }
}

void TMyMemIniFile::ReadListView(QHeaderView* ListView) const
{
    int32_t col = -1;
    bool inv = false;
    ReadListView(ListView, col, inv);
}

// Three columns of 80, hidden with 120 kept, and 60, sorted by column 2 in reverse, are stored as
// 3, 80, -120, 60, 2, 1. ReadListView relies on this order.
void TMyMemIniFile::WriteListView(const QHeaderView* ListView, int32_t SortCol, bool SortInv)
{
    if (!ListView)
        return;
    QByteArray data;
    const int32_t columns = ListView->count();
    AppendInt32(data, columns);
    for (int32_t i = 0; i < columns; ++i) {
        const int32_t logical = ListView->logicalIndex(i);
        // A hidden section has no usable size of its own, so 0 leads to the kept width, written as
        // a negative number.
        const int32_t w = ListView->isSectionHidden(logical) ? 0 : ListView->sectionSize(logical);
        AppendInt32(data, w > 0 ? w : -ColumnMaxWidth(ListView, logical));
    }
    // A negative SortCol leaves the pair out, which ReadListView reports as -1.
    if (SortCol >= 0) {
        AppendInt32(data, SortCol);
        AppendInt32(data, SortInv ? 1 : 0);
    }
    WriteData(IniOwnerName(ListView), ListView->objectName(), data.constData(), static_cast<int32_t>(data.size()));
}

void TMyMemIniFile::ReadCheckBoxes(const QObject* Component, TCheckBoxFlags& Flags, const QString& Ident) const
{
    if (!Component)
        return;
    // The result is not needed: if the stored value is missing or of another size, Flags keeps
    // what the caller put in. An empty Ident stands for the component's own name.
    ReadData(IniOwnerName(Component), Ident.isEmpty() ? Component->objectName() : Ident, Flags.data(),
             static_cast<int32_t>(Flags.size()));
}

void TMyMemIniFile::WriteCheckBoxes(const QObject* Component, const TCheckBoxFlags& Flags, const QString& Ident)
{
    if (!Component)
        return;
    WriteData(IniOwnerName(Component), Ident.isEmpty() ? Component->objectName() : Ident, Flags.data(),
              static_cast<int32_t>(Flags.size()));
}

bool TMyMemIniFile::ReadCheckBox(QCheckBox* CheckBox, bool Default) const
{
    // This and the following methods for single controls read the object name at once, so the
    // control must not be null.
    const bool v = ReadBoolean(IniOwnerName(CheckBox), CheckBox->objectName(), Default);
    CheckBox->setChecked(v);
    return v;
}

void TMyMemIniFile::WriteCheckBox(const QCheckBox* CheckBox)
{
    WriteBoolean(IniOwnerName(CheckBox), CheckBox->objectName(), CheckBox->isChecked());
}

bool TMyMemIniFile::ReadRadioButton(QRadioButton* RadioButton, bool Default) const
{
    const bool v = ReadBoolean(IniOwnerName(RadioButton), RadioButton->objectName(), Default);
    RadioButton->setChecked(v);
    return v;
}

void TMyMemIniFile::WriteRadioButton(const QRadioButton* RadioButton)
{
    WriteBoolean(IniOwnerName(RadioButton), RadioButton->objectName(), RadioButton->isChecked());
}

// The number is the button's position in the group's list, not its button id, so adding or
// reordering buttons changes what a stored number means.
int32_t TMyMemIniFile::ReadRadioGroup(QButtonGroup* RadioGroup, int32_t Default) const
{
    const int32_t v = ReadInteger(IniOwnerName(RadioGroup), RadioGroup->objectName(), Default);
    const QList<QAbstractButton*> buttons = RadioGroup->buttons();
    if (v >= 0 && v < buttons.size())
        buttons[v]->setChecked(true);
    else if (QAbstractButton* checked = RadioGroup->checkedButton()) {
        // Item index -1: no button checked.
        const bool exclusive = RadioGroup->exclusive();
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is
        // lifted for a moment and then put back as it was.
        RadioGroup->setExclusive(false);
        checked->setChecked(false);
        RadioGroup->setExclusive(exclusive);
    }
    // The stored number is returned even when no button matches it: 7 in a group of three clears
    // the selection and returns 7.
    return v;
}

void TMyMemIniFile::WriteRadioGroup(const QButtonGroup* RadioGroup)
{
    const QList<QAbstractButton*> buttons = RadioGroup->buttons();
    // With no button checked, indexOf finds nothing and -1 is stored, which ReadRadioGroup turns
    // back into an empty selection.
    WriteInteger(IniOwnerName(RadioGroup), RadioGroup->objectName(),
                 static_cast<int32_t>(buttons.indexOf(RadioGroup->checkedButton())));
}

void TMyMemIniFile::ReadComboBox(QComboBox* ComboBox, const QString& Default) const
{
    const QString text = ReadString(IniOwnerName(ComboBox), ComboBox->objectName(), Default);
    // An editable box takes any text. A fixed one needs an entry equal to the text apart from
    // letter case; if there is none, the index becomes -1 and nothing is selected.
    if (ComboBox->isEditable())
        ComboBox->setEditText(text);
    else
        ComboBox->setCurrentIndex(ComboBox->findText(text, Qt::MatchFixedString));
}

void TMyMemIniFile::WriteComboBox(const QComboBox* ComboBox)
{
    WriteString(IniOwnerName(ComboBox), ComboBox->objectName(), ComboBox->currentText());
}

void TMyMemIniFile::ReadPageControl(QTabWidget* PageControl, int32_t Default) const
{
    int32_t v = ReadInteger(IniOwnerName(PageControl), PageControl->objectName(), Default);
    // Pages may have been removed since: a stored 5 with three pages gives Default.
    if (v < 0 || v >= PageControl->count())
        v = Default;
    PageControl->setCurrentIndex(v);
}

void TMyMemIniFile::WritePageControl(const QTabWidget* PageControl)
{
    WriteInteger(IniOwnerName(PageControl), PageControl->objectName(), PageControl->currentIndex());
}

void TMyMemIniFile::ReadTabControl(QTabBar* TabControl, int32_t Default) const
{
    // Qt ignores an index outside the tabs, so the current tab then stays.
    TabControl->setCurrentIndex(ReadInteger(IniOwnerName(TabControl), TabControl->objectName(), Default));
}

void TMyMemIniFile::WriteTabControl(const QTabBar* TabControl)
{
    WriteInteger(IniOwnerName(TabControl), TabControl->objectName(), TabControl->currentIndex());
}

void TMyMemIniFile::ReadTrackBar(QAbstractSlider* TrackBar, int32_t Default) const
{
    // The slider limits the value to its range, so the range must be set before this call.
    TrackBar->setValue(ReadInteger(IniOwnerName(TrackBar), TrackBar->objectName(), Default));
}

void TMyMemIniFile::WriteTrackBar(const QAbstractSlider* TrackBar)
{
    WriteInteger(IniOwnerName(TrackBar), TrackBar->objectName(), TrackBar->value());
}

// Turns the stored percentage of the first pane into sizes. The splitter must already have a size:
// with a total of 0 there is nothing to divide, and it is left unchanged.
void TMyMemIniFile::ReadSplitter(QSplitter* Splitter, int32_t Default) const
{
    QList<int> sizes = Splitter->sizes();
    if (sizes.size() < 2)
        return;
    int64_t total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0)
        return;
    // The limits keep a damaged value from giving the first pane a negative size or more than the
    // whole.
    const int32_t percent = std::clamp(ReadInteger(IniOwnerName(Splitter), Splitter->objectName(), Default), 0, 100);
    const int first = Round(static_cast<double>(percent) * static_cast<double>(total) / 100.0);
    const int64_t restOld = total - sizes[0];
    const int64_t restNew = total - first;
    sizes[0] = first;
    // The other panes share what is left in their old proportions.
    int64_t given = 0;
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        // Panes of 200, 300 and 500 with 50 percent: the first gets 500, and the others go from
        // 800 to 500 together, as 300 * 500 / 800 = 187 and 312. If the others had no size at all,
        // the second pane takes everything.
        const int64_t s = restOld > 0 ? sizes[i] * restNew / restOld : (i == 1 ? restNew : 0);
        sizes[i] = static_cast<int>(s);
        given += s;
    }
    // Division rounds down, so the last pane takes the pixels left over: 500 - 499 = 1 makes it
    // 313 in the example, and the total stays 1000.
    sizes[sizes.size() - 1] += static_cast<int>(restNew - given);
    Splitter->setSizes(sizes);
}

// Stores a percentage instead of pixels, so the division also fits a window of another size. Only
// whole percents are kept: 333 of 1000 is stored as 33 and comes back as 330.
void TMyMemIniFile::WriteSplitter(const QSplitter* Splitter)
{
    const QList<int> sizes = Splitter->sizes();
    int64_t total = 0;
    for (int s : sizes)
        total += s;
    // Without a size there is no proportion to keep: the stored value stays as it was.
    if (sizes.size() < 2 || total <= 0)
        return;
    WriteInteger(IniOwnerName(Splitter), Splitter->objectName(),
                 Round(static_cast<double>(sizes[0]) * 100.0 / static_cast<double>(total)));
}
