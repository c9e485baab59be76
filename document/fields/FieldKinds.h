// The description of each field kind: what the program knows of a kind beyond its class. Every kind
// writes its description beside its own code and registers it once at start-up: the field folders
// the type code, factory, tool command, their own commands and pop-up entries and picture services,
// the property dialogs the dialog, page menu, panel groups and the windows the dialog geometry check
// builds. The main window, its pop-ups and the dialog catalogue look kinds up here and name no field
// class.
//
// A description is one per type code and lives until the program ends; a slot left empty means the
// kind has no such part (no tool, no dialog yet). This header knows no window: it names the types
// the slots take and leaves them to the layers above.
#pragma once

#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "ui/controls/dialogs/DialogRegistry.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QWidget;
class TFieldProps;
class TImageInfos;
class TLayoutBereich;
class TPreview;

// The property dialog of one field type: runs for the current field at a page (-1: the page last
// shown); false when cancelled.
using TFieldDialog = std::function<bool(TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex)>;

// A command of the main window that the kind handles: an action or a plain menu item by its name in
// the command catalogue, or a button of the window's tool bars by its object name. The window repaints
// the layout after Run.
struct TFieldCommand {
    QString Name;
    std::function<void()> Run;
};

// A command that turns the current field into a field of another kind in its place: Convert makes the
// new field from the old one (same ID), nil for a field not of the kind; the window puts it where the old one was (layer and paint
// order, field list, selection) and frees the old one. The command is on while one field of the kind
// is selected; PopupItem, its entry in the field pop-up, shows for such a field while the layout
// prints a mail merge, where the fields it makes draw on the records.
struct TFieldConversion {
    QString Name;
    QString PopupItem;
    std::function<TFeldBasis*(TFeldBasis* Feld)> Convert;
};

// An entry of the field pop-up or of the main window's commands by its name (a separator of the
// pop-up by its object name); nil for an unknown name.
using TFieldPopupItem = std::function<QAction*(const QString& Name)>;

// A window the kind adds to the dialog geometry check. Build makes it filled as the program opens
// it; with OnLayout set it runs inside an open layout: Felder is its field list with the current
// region and layer set (AktBereich, AktLayer()), Main the main window, and a field the window shows
// goes into both. Without OnLayout both are nil.
struct TFieldKindDialog {
    QString Name; // letters, digits and '_' only (it names a test)
    std::function<TBuiltDialog(TFelder* Felder, QWidget* Main)> Build;
    bool OnLayout = false;
    QSize MaxSize = DefaultMaxDialogSize;
    // The states the check walks the window through; unset: only the one it opens in.
    TDialogWalk Walk;
};

// What a kind that shows one picture file offers where pictures are dropped or pasted. Metafiles
// tells which pictures it takes: vector pictures (metafiles) or pixel pictures.
struct TFieldPicture {
    bool Metafiles = false;
    // A new field showing the file at the point; nil when the kind cannot be made so.
    std::function<TFeldBasis*(const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y)>
        FromFile;
    // A new field showing the image at the point (pixel pictures only).
    std::function<TFeldBasis*(const QImage& Image, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y)>
        FromImage;
    std::function<bool(const TFeldBasis* Feld)> HasPicture;
    // Replaces the field's picture by the file's.
    std::function<void(TFeldBasis* Feld, const QString& FileName)> Load;
    // The picture the picture dialog edits ("Bild-Eigenschaften"); unset when the kind has no such entry.
    std::function<TImageInfos*(TFeldBasis* Feld)> Source;
};

struct TFieldKind {
    TFeldType Type = ftKeins;
    // The type code's factory, read by the field list and the layout file (RegisterFeldKlasse).
    TFeldKlasse Klasse;

    // The tool command that draws a new field of the kind ("AcFelderText"); its caption, hint and
    // picture are the command catalogue's entry of that name. MayArm, when set, is asked first: false
    // leaves the tool off.
    QString ToolAction;
    std::function<bool()> MayArm;

    // The property dialog, and the pages of the field pop-up's "Eigenschaften" menu (each entry's
    // data the page it opens); the dialog sets its pages' help contexts itself.
    TFieldDialog Dialog;
    std::function<void(QMenu* Menu, const TFeldBasis* Feld)> FillPageMenu;

    // Further main-window commands of the kind, and what it sets up while a main window is open (the
    // questions its fields ask of the window) and takes back when the window closes.
    std::vector<TFieldCommand> Commands;
    std::vector<TFieldConversion> Conversions;
    // The kind's own entries of the field pop-up (their commands among Commands): hidden for a field
    // of another kind; for a field of the kind PreparePopup shows, hides and checks them before the
    // pop-up opens.
    std::vector<QString> PopupItems;
    std::function<void(const TFieldPopupItem& Item, TFeldBasis* Feld)> PreparePopup;
    std::function<void()> Install;
    std::function<void()> Uninstall;

    // The property panel's groups of the kind: registers its frames and binding when the panel is made.
    std::function<void(TFieldProps& Props)> PanelGroups;

    // The windows the kind adds to the dialog geometry check.
    std::vector<TFieldKindDialog> CatalogueDialogs;

    TFieldPicture Picture;
};

// The description of a type for its registration to fill in; made empty on first use. Types out of
// range share one description that nothing reads.
TFieldKind& DescribeFieldKind(TFeldType Type);
// The description of a type, nil for types out of range.
const TFieldKind* FindFieldKind(TFeldType Type);
// The description of a field's type; nil for nil.
const TFieldKind* FieldKindOf(const TFeldBasis* Feld);
// Every type's description in the order of the type codes, the empty ones included.
const std::vector<const TFieldKind*>& FieldKinds();

// The kind whose tool command this is, nil for none.
const TFieldKind* FieldKindOfTool(const QString& Action);
// The kind that makes new fields from vector (Metafiles) or pixel pictures, nil while none is registered.
const TFieldKind* PictureFieldKind(bool Metafiles);

// The dialog slot alone: a type's dialog set or cleared (nullptr), and the dialog of a type, nil when
// it has none.
void RegisterFieldDialog(TFeldType Type, TFieldDialog Dialog);
const TFieldDialog* FindFieldDialog(TFeldType Type);
