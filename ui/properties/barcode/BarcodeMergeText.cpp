/*
 * Provides the text editing and record stepping for barcode contents that may hold mail-merge
 * references. Free functions set up a rich edit and insert references or AutoText into it, using a
 * protected, underlined character format to mark a reference. TBarcodeMergeBar offers the fields
 * and moves through the filtered records of the shared SeriendruckInfo, reporting through its
 * events. Serve connects the bar to an editor and its frame, and UpdateSeriendruck must run
 * whenever the data source's state is to be shown afresh.
 */
#include "ui/properties/barcode/BarcodeMergeText.h"

#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr QChar RefOpen(0x00BB);  // »
constexpr QChar RefClose(0x00AB); // «

// Keeps an edit to one line: Enter is not taken.
class TNoLineBreak : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press before the edit sees it; other events go on as usual.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

TImgSpeedBtn* RecordButton(QWidget* Parent, QHBoxLayout* Row, const QString& Caption, const QString& Hint)
{
    auto* b = new TImgSpeedBtn(Parent);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->setAccessibleName(Hint);
    b->SetFlat(true);
    b->setFixedSize(24, 24);
    Row->addWidget(b);
    return b;
}

} // namespace

void MakeMergeTextEdit(TMyRichEdit* Edit, bool OneLine)
{
    Edit->setAcceptRichText(false);
    Edit->setLineWrapMode(QTextEdit::NoWrap);
    if (OneLine) {
        // The edit is the filter's parent and deletes it.
        Edit->installEventFilter(new TNoLineBreak(Edit));
        Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Edit->setFixedHeight(Edit->fontMetrics().height() + 14);
    }
    // One or more whole references may be removed or replaced, nothing inside one.
    Edit->OnProtectChange = [Edit](TCustomRichEdit2*, int32_t Start, int32_t End, bool& Allow) {
        // End is exclusive. In "a»Name«b" the range 1 to 7 is allowed, as it starts on "»" and
        // character 6 is "«"; 2 to 3 is refused. A range from the first of several references to
        // the last passes as well.
        const QString text = Edit->toPlainText();
        Allow = Start >= 0 && Start < text.size() && End >= 1 && End <= text.size() && text[Start] == RefOpen &&
                text[End - 1] == RefClose;
    };
    // Typing next to a reference stays plain.
    QObject::connect(Edit, &QTextEdit::cursorPositionChanged, Edit, [Edit] {
        // Behind a "«" the current format is inherited from that character, with its underline and
        // protection. Both are taken off, and a format that has neither is left alone.
        QTextCharFormat format = Edit->currentCharFormat();
        if (!format.boolProperty(RichEditRtf::ProtectedProperty) && !format.fontUnderline())
            return;
        format.setFontUnderline(false);
        format.clearProperty(RichEditRtf::ProtectedProperty);
        Edit->setCurrentCharFormat(format);
    });
}

// The index is checked first, then the protection, so a refused call leaves the text untouched.
bool InsertMergeFieldRef(TMyRichEdit* Edit, int32_t FieldIdx)
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    if (FieldIdx < 0 || FieldIdx >= sd.FieldCount())
        return false;
    QTextCursor c = Edit->textCursor();
    if (Edit->ProtectRefuses(c.selectionStart(), c.selectionEnd()))
        return false;
    QTextCharFormat format = c.charFormat();
    format.setFontUnderline(true);
    format.setProperty(RichEditRtf::ProtectedProperty, true);
    // The inserted text replaces any selection and leaves the cursor behind "«", which is where
    // setTextCursor then puts the caret.
    c.insertText(RefOpen + sd.GetField(FieldIdx) + RefClose, format);
    Edit->setTextCursor(c);
    Edit->setFocus();
    return true;
}

// Works in three steps: find the placeholder at the caret or selection, let the AutoText dialog
// change its text, then write the result back. The dialog's false ends it before the edit is
// touched.
bool EditAutoTextPlaceholder(TMyRichEdit* Edit)
{
    if (!ObjTextDialogs.AutoText)
        return false;
    QTextCursor c = Edit->textCursor();
    int32_t start = 0, length = 0;
    const bool found = FindAutoTextInText(Edit->toPlainText(), c.selectionStart(), c.selectionEnd() - c.selectionStart(),
                                          start, length);
    // start counts from 1 whereas the string and cursor count from 0. For "ab{X}" a start of 3 and
    // a length of 3 give mid(2, 3), which is "{X}"; the cursor below selects 2 to 5.
    QString text = found ? Edit->toPlainText().mid(start - 1, length) : QString();
    if (!ObjTextDialogs.AutoText(text))
        return false;
    if (auto* layout = dynamic_cast<TTGALayout*>(DocumentLayout()))
        layout->UpdateAktDelta();
    // A found placeholder is selected so that the insertion replaces it. A new one goes where the
    // caret is, which may not be inside a reference.
    if (found) {
        c.setPosition(start - 1);
        c.setPosition(start - 1 + length, QTextCursor::KeepAnchor);
    } else if (Edit->ProtectRefuses(c.selectionStart(), c.selectionEnd()))
        return false;
    // Noted before the insertion, because insertText moves the cursor behind the new text.
    const int32_t from = c.selectionStart();
    QTextCharFormat plain = c.charFormat();
    plain.setFontUnderline(false);
    plain.clearProperty(RichEditRtf::ProtectedProperty);
    c.insertText(text, plain);
    if (found) {
        // The changed placeholder stays selected.
        c.setPosition(from);
        c.setPosition(from + int32_t(text.size()), QTextCursor::KeepAnchor);
    }
    Edit->setTextCursor(c);
    Edit->setFocus();
    return true;
}

// Without records the record bar's pointers stay null, and UpdateSeriendruck uses TBSerDruck2 to
// tell the two forms apart.
TBarcodeMergeBar::TBarcodeMergeBar(QWidget* Parent, const QString& Caption, bool WithRecords) : QWidget(Parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    TBSerInsert = new QToolButton(this);
    TBSerInsert->setText(Caption);
    TBSerInsert->setAccessibleName(Caption.trimmed());
    TBSerInsert->setPopupMode(QToolButton::InstantPopup);
    PMFields = new QMenu(TBSerInsert);
    TBSerInsert->setMenu(PMFields);
    row->addWidget(TBSerInsert);
    if (WithRecords) {
        TBSerDruck2 = new QWidget(this);
        auto* bar = new QHBoxLayout(TBSerDruck2);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(1);
        TBSDEditMode = RecordButton(TBSerDruck2, bar, QStringLiteral("«»"), QStringLiteral("Seriendruck-Vorschau"));
        // The group index together with AllowAllUp lets this single button act as a switch that
        // can be released again.
        TBSDEditMode->SetGroupIndex(1);
        TBSDEditMode->SetAllowAllUp(true);
        TBSDFirst = RecordButton(TBSerDruck2, bar, QStringLiteral("|◀"), QStringLiteral("Erster Datensatz"));
        TBSDPrev = RecordButton(TBSerDruck2, bar, QStringLiteral("◀"), QStringLiteral("Vorheriger Datensatz"));
        NESDRecNo = new TNumEdit(TBSerDruck2);
        NESDRecNo->setAlignment(Qt::AlignRight);
        NESDRecNo->SetBlankAllowed(false);
        NESDRecNo->setFixedWidth(50);
        NESDRecNo->setAccessibleName(QStringLiteral("Datensatz"));
        bar->addWidget(NESDRecNo);
        TBSDNext = RecordButton(TBSerDruck2, bar, QStringLiteral("▶"), QStringLiteral("Nächster Datensatz"));
        TBSDLast = RecordButton(TBSerDruck2, bar, QStringLiteral("▶|"), QStringLiteral("Letzter Datensatz"));
        TBSDEdit = RecordButton(TBSerDruck2, bar, QStringLiteral("✎"), QStringLiteral("Datensätze bearbeiten"));
        row->addWidget(TBSerDruck2);

        // The targets may lie outside the records, such as -1 from the first one; GotoRecord
        // brings them back into range.
        TBSDFirst->OnClick = [this](TObject*) { GotoRecord(0, true); };
        TBSDPrev->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredNo() - 1, true); };
        TBSDNext->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredNo() + 1, true); };
        TBSDLast->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredCount() - 1, true); };
        TBSDEditMode->OnClick = [this](TObject*) {
            // Down: the fields show the current record's values.
            SeriendruckInfo().SetEditMode(!TBSDEditMode->Down());
            Report(true);
        };
        TBSDEdit->OnClick = [this](TObject*) {
            if (!ObjTextDialogs.DatenBearbeiten)
                return;
            // Editing may change the number of records, so the fields are reset and the current
            // position is sent through GotoRecord again. It is reported through OnChanged alone.
            ObjTextDialogs.DatenBearbeiten();
            if (GlobalFelderHook)
                if (auto* felder = dynamic_cast<TTGAFelder*>(GlobalFelderHook()))
                    felder->ResetSDFelder();
            GotoRecord(SeriendruckInfo().FilteredNo(), false);
        };
        // The number shown counts from 1, the filtered index from 0: a typed 5 goes to index 4.
        // The number is taken on leaving the input, not at each keystroke.
        NESDRecNo->OnExit = [this](TObject*) {
            if (!FUpdating && TBSerDruck2->isEnabled())
                GotoRecord(NESDRecNo->Value() - 1, RecNoReportsSD);
        };
        NESDRecNo->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
            if (Key == VK_RETURN && EnterTarget) {
                // The key is consumed here. Moving the focus away leaves the input, and that is
                // what makes OnExit take the number.
                Key = 0;
                EnterTarget->setFocus(Qt::OtherFocusReason);
            }
        };
    }
    row->addStretch(1);
}

// SDChanged is kept as a pointer and looked at on every report, so the frame may set its event
// after this call, but the event must outlive the bar's use of it. Changed is called unchecked and
// must not be empty.
void TBarcodeMergeBar::Serve(TMyRichEdit* Edit, TObject* Frame, const TNotifyEvent* SDChanged,
                             std::function<void(int32_t)> Insert, std::function<void()> Changed)
{
    EnterTarget = Edit;
    OnInsert = std::move(Insert);
    OnSDChanged = [Frame, SDChanged](TObject*) {
        if (*SDChanged)
            (*SDChanged)(Frame);
    };
    OnChanged = [Changed = std::move(Changed)](TObject*) { Changed(); };
}

void TBarcodeMergeBar::UpdateSeriendruck()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    // The menu entry looks up OnInsert when chosen, so the menu may be built before Serve is
    // called.
    sd.CreateFieldMenu(PMFields, [this](int32_t Idx) {
        if (OnInsert)
            OnInsert(Idx);
    });
    TBSerInsert->setEnabled(sd.FieldCount() > 0);
    if (!TBSerDruck2)
        return;
    TBSerDruck2->setEnabled(sd.FilteredCount() > 0);
    // While set, the input's OnExit does not mistake the number written here for one the user
    // typed.
    FUpdating = true;
    NESDRecNo->SetValue(sd.FilteredNo() + 1);
    // The button shows the preview, the opposite of edit mode; its click handler turns the value
    // round in the same way.
    TBSDEditMode->SetDown(!sd.EditMode());
    FUpdating = false;
    TBSDEdit->SetEnabled(sd.FileType() == sdft_Data && ObjTextDialogs.DatenBearbeiten);
    UpdateNavigation();
}

// Needs the record bar: both callers run only when it exists. With no filtered records the whole
// bar is disabled and the buttons are left as they are.
void TBarcodeMergeBar::UpdateNavigation()
{
    if (!TBSerDruck2->isEnabled())
        return;
    const TSeriendruckInfo& sd = SeriendruckInfo();
    TBSDFirst->SetEnabled(!sd.IsFirstFiltered());
    TBSDPrev->SetEnabled(!sd.IsFirstFiltered());
    TBSDNext->SetEnabled(!sd.IsLastFiltered());
    TBSDLast->SetEnabled(!sd.IsLastFiltered());
}

void TBarcodeMergeBar::GotoRecord(int32_t FilteredNo, bool SDChanged)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // A typed number beyond the records shows the nearest record.
    sd.SetFilteredNo(std::clamp(FilteredNo, 0, std::max(0, sd.FilteredCount() - 1)));
    // The record itself becomes current too, as the main window's record bar makes it.
    if (const int32_t record = sd.GetFiltered(sd.FilteredNo()); record >= 0)
        sd.SetRecordNo(record);
    FUpdating = true;
    NESDRecNo->SetValue(sd.FilteredNo() + 1);
    FUpdating = false;
    UpdateNavigation();
    Report(SDChanged);
}

// The record change goes out first, so that its listeners have run by the time OnChanged is
// handled.
void TBarcodeMergeBar::Report(bool SDChanged)
{
    if (SDChanged && OnSDChanged)
        OnSDChanged(this);
    if (OnChanged)
        OnChanged(this);
}
