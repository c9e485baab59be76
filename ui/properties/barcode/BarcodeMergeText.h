// What the content editors of the barcode frames share: a rich edit whose merge-field references
// »name« are underlined and change only as a whole, the drop-down button that inserts them, and the
// record bar that steps through the records of the data source.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QMenu;
class QToolButton;
class TImgSpeedBtn;
class TMyRichEdit;
class TNumEdit;

// Sets Edit up as a barcode content editor of plain text without wrapping: a protected reference is
// changed only as a whole (the changed range starts at its "»" and ends with its "«"), and what is
// typed next to a reference stays plain. With OneLine the edit is one line high and Enter is not taken.
void MakeMergeTextEdit(TMyRichEdit* Edit, bool OneLine);

// Inserts the reference »name« of the data source's field FieldIdx at the caret of Edit, replacing a
// selection that may be replaced; underlined and protected, the caret behind it, the focus in Edit.
// False when nothing was inserted (no such field, or the caret or selection lies inside a reference).
bool InsertMergeFieldRef(TMyRichEdit* Edit, int32_t FieldIdx);

// The AutoText button of a content editor: the placeholder at the caret (or the one selected) is
// offered for change and replaced, braces included; otherwise the new placeholder goes in at the caret.
// False when nothing changed.
bool EditAutoTextPlaceholder(TMyRichEdit* Edit);

// The mail-merge bars above a barcode content: the drop-down button with one item per field of the
// data source and, when made with records, the record bar (preview switch, first, previous, record
// number, next, last, record editor).
class TBarcodeMergeBar : public QWidget, public TObject {
public:
    TBarcodeMergeBar(QWidget* Parent, const QString& Caption, bool WithRecords);

    // Rebuilds the field menu and shows the data source's state: what may be used, the current record.
    void UpdateSeriendruck();

    // An item of the field menu was chosen.
    std::function<void(int32_t FieldIdx)> OnInsert;
    // A button changed the current record or the preview switch; OnChanged follows.
    TNotifyEvent OnSDChanged;
    // The record shown changed: after OnSDChanged, after a typed record number or the record editor.
    TNotifyEvent OnChanged;
    // Where Enter in the record number sends the focus.
    QWidget* EnterTarget = nullptr;
    // A typed record number is reported as a record change (OnSDChanged) too, not only as OnChanged.
    bool RecNoReportsSD = false;

    QToolButton* TBSerInsert;
    QMenu* PMFields;
    QWidget* TBSerDruck2 = nullptr;
    TImgSpeedBtn *TBSDEditMode = nullptr, *TBSDFirst = nullptr, *TBSDPrev = nullptr, *TBSDNext = nullptr,
                 *TBSDLast = nullptr, *TBSDEdit = nullptr;
    TNumEdit* NESDRecNo = nullptr;

    // Serves the content editor Edit of a frame: Enter in the record number goes to Edit, a chosen field
    // goes to Insert, and a record change is reported through the frame's event SDChanged (when set,
    // with Frame as the sender) and then through Changed.
    void Serve(TMyRichEdit* Edit, TObject* Frame, const TNotifyEvent* SDChanged, std::function<void(int32_t)> Insert,
               std::function<void()> Changed);

private:
    // Makes FilteredNo (kept within the filtered records) the current record and reports it.
    void GotoRecord(int32_t FilteredNo, bool SDChanged);
    void UpdateNavigation();
    void Report(bool SDChanged);
    bool FUpdating = false;
};
