// The ini file of the program: the in-memory ini file plus typed values (Booleans, fonts, binary
// blocks, integer lists) and the remembered state of forms and common controls. Controls are stored
// in the section named after their owner (the form or frame), under their own object name.
#pragma once
#include "platform/system/IniFiles.h"
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QAbstractSlider;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFont;
class QHeaderView;
class QObject;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTabWidget;
class QWidget;

// The 9-byte flag set (elements 0 to 71) that groups of check boxes store.
using TCheckBoxFlags = std::array<uint8_t, 9>;

// Style bits of a stored font.
enum : int32_t { fsIniBold = 1, fsIniItalic = 2, fsIniUnderline = 4, fsIniStrikeOut = 8 };

// The section of a control: the name of the nearest ancestor that is a window or carries the
// dynamic property "IniOwner" set to true (a frame).
QString IniOwnerName(const QObject* Control);

class TMyMemIniFile : public TMemIniFile {
public:
    explicit TMyMemIniFile(const QString& FileName);
    // Takes the UTF-16LE text of FileName (after its two-byte mark) as content; UpdateFile writes FileName.
    static TMyMemIniFile* CreateFromWideStringFile(const QString& FileName);

    bool ReadBoolean(const QString& Section, const QString& Ident, bool Default) const;
    void WriteBoolean(const QString& Section, const QString& Ident, bool Value);

    // Binary values: two upper-case hexadecimal digits per byte.
    int32_t GetDataSize(const QString& Section, const QString& Ident) const;
    // Copies the value into Buffer only when it has exactly BufSize bytes.
    bool ReadData(const QString& Section, const QString& Ident, void* Buffer, int32_t BufSize) const;
    void WriteData(const QString& Section, const QString& Ident, const void* Buffer, int32_t BufSize);

    // Keys "Name" (default "Arial"), "Size" (points), "Style" (fsIni* bits) and "Color" (the TColor,
    // which a QFont does not carry: the overloads without Color leave the key alone).
    void ReadFont(const QString& Section, QFont& Font, int32_t DefaultSize) const;
    void WriteFont(const QString& Section, const QFont& Font);
    void ReadFont(const QString& Section, QFont& Font, uint32_t& Color, int32_t DefaultSize) const;
    void WriteFont(const QString& Section, const QFont& Font, uint32_t Color);

    void ReadFormState(QWidget* Form) const;
    void WriteFormState(const QWidget* Form);

    void ReadListAsIntegers(const QString& Section, const QString& Ident, std::vector<int32_t>& List) const;
    void WriteListAsIntegers(const QString& Section, const QString& Ident, const std::vector<int32_t>& List);

    // Columns of a list view through its header: widths in display order, hidden ones as their
    // maximum width negated, then optionally the sort column and direction.
    void ReadListView(QHeaderView* ListView, int32_t& SortCol, bool& SortInv) const;
    void ReadListView(QHeaderView* ListView) const;
    void WriteListView(const QHeaderView* ListView, int32_t SortCol, bool SortInv);
    // The maximum width a hidden column comes back with (dynamic property of the header).
    static int32_t ColumnMaxWidth(const QHeaderView* ListView, int32_t Column);
    static void SetColumnMaxWidth(QHeaderView* ListView, int32_t Column, int32_t Width);

    void ReadCheckBoxes(const QObject* Component, TCheckBoxFlags& Flags, const QString& Ident = QString()) const;
    void WriteCheckBoxes(const QObject* Component, const TCheckBoxFlags& Flags, const QString& Ident = QString());

    bool ReadCheckBox(QCheckBox* CheckBox, bool Default) const;
    void WriteCheckBox(const QCheckBox* CheckBox);
    bool ReadRadioButton(QRadioButton* RadioButton, bool Default) const;
    void WriteRadioButton(const QRadioButton* RadioButton);
    // A radio group is a button group; its item index is the position of the checked button.
    int32_t ReadRadioGroup(QButtonGroup* RadioGroup, int32_t Default) const;
    void WriteRadioGroup(const QButtonGroup* RadioGroup);
    void ReadComboBox(QComboBox* ComboBox, const QString& Default) const;
    void WriteComboBox(const QComboBox* ComboBox);
    void ReadPageControl(QTabWidget* PageControl, int32_t Default) const;
    void WritePageControl(const QTabWidget* PageControl);
    void ReadTabControl(QTabBar* TabControl, int32_t Default) const;
    void WriteTabControl(const QTabBar* TabControl);
    void ReadTrackBar(QAbstractSlider* TrackBar, int32_t Default) const;
    void WriteTrackBar(const QAbstractSlider* TrackBar);
    // The size of the splitter's first pane as a percentage of all panes.
    void ReadSplitter(QSplitter* Splitter, int32_t Default) const;
    void WriteSplitter(const QSplitter* Splitter);

private:
    struct NoLoadTag {};
    TMyMemIniFile(const QString& FileName, NoLoadTag);
    QByteArray ReadBinary(const QString& Section, const QString& Ident) const;
};
