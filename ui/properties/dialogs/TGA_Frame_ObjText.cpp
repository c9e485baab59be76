/*
 * Edits the text of a text field on two pages: a plain memo for fixed text, and a rich edit for
 * merge text in which references such as »Name« are protected as units. The active page decides
 * which source the field uses. Each keystroke goes into FFeld at once, while the reset and the
 * report to the dialog wait for a pause in typing, kept by Timer1. SetInfos binds the field and
 * has to come before use; FUpdating marks the frame's own changes to the editors, so they do not
 * count as typing. FlushTyping ends a pause that is still running.
 */
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"

#include "ui/properties/dialogs/SerDruckLeiste.h"

#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/vcl/Timer.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/properties/frames/FraSchrift.h"
#include "fields/text/ui/FraTextInfos.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// A reference opens with the mark pointing right and closes with the one pointing left. The
// searches for its ends in SDKeyDown and ProtectChange depend on this order.
constexpr QChar RefOpen(0x00BB);  // »
constexpr QChar RefClose(0x00AB); // «
constexpr int32_t HelpFixText = 161;
constexpr int32_t HelpSerText = 146;
const QString AutoTextEinfuegen = QStringLiteral("AutoText-Feld einfügen ...");
const QString AutoTextAendern = QStringLiteral("AutoText-Feld ändern ...");

// The editor's text as positions count it: one character per line break.
QString EditorText(const QTextEdit* Edit)
{
    QString text = Edit->toPlainText();
    // Replaced one for one, so the length stays the same and an index into this string is also a
    // cursor position in the document.
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Tells whether the character at Pos belongs to a protected reference. The document counts one
// extra character for its closing paragraph, hence the minus 1: "abc" has a count of 4 and valid
// positions 0 to 2. Positions outside the text give false, so callers may ask for the neighbour
// before position 0.
bool Geschuetzt(const QTextDocument* Doc, int32_t Pos)
{
    if (Pos < 0 || Pos >= Doc->characterCount() - 1)
        return false;
    const QTextBlock block = Doc->findBlock(Pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (Pos >= f.position() && Pos < f.position() + f.length())
            return f.charFormat().boolProperty(RichEditRtf::ProtectedProperty);
    }
    // Reached for a paragraph break, which belongs to no fragment and so is never protected.
    return false;
}

// Typing goes on plain: neither underlined nor protected.
void PlainTyping(QTextEdit* Edit)
{
    // Starts from the format in force, so font and size stay as they are and just the two marks of
    // a reference go.
    QTextCharFormat format = Edit->currentCharFormat();
    format.setFontUnderline(false);
    format.clearProperty(RichEditRtf::ProtectedProperty);
    Edit->setCurrentCharFormat(format);
}

// Keys the frame handles in both editors: Ctrl+minus inserts the conditional hyphen, and the merge
// editor's reference keys.
class TEditorKeys : public QObject {
public:
    // The frame is the parent, so the filter lives as long as the frame it calls back.
    TEditorKeys(TFraObjText* Frame, bool MergeEditor) : QObject(Frame), FFrame(Frame), FMerge(MergeEditor) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        auto* key = static_cast<QKeyEvent*>(Event);
        // The merge editor leaves the whole decision to SDKeyDown. True means the key is used up
        // and the editor does not see it.
        if (FMerge)
            return FFrame->SDKeyDown(key->key(), key->modifiers());
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(Watched))
                memo->insertPlainText(QString(QChar(Trennstelle)));
            // Swallowed, so the editor does not handle the same key a second time.
            return true;
        }
        return false;
    }

private:
    TFraObjText* FFrame;
    bool FMerge;
};

} // namespace

// Both kinds of break are first made one, then widened: "a", line break, "b" becomes "a\r\nb". The
// input has to be editor text without carriage returns, since an existing "\r\n" would come out as
// "\r\r\n".
QString EditorToFeldText(QString Text)
{
    Text.replace(QChar::LineSeparator, u'\n');
    Text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Text;
}

// The pair has to be replaced before the single carriage return. The other way round, "\r\n" would
// turn into two line breaks.
QString FeldToEditorText(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\r', u'\n');
    return Text;
}

TFraObjText::TFraObjText(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", FHelpContext);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PCTextQuelle = new TMyPageControl(this);
    haupt->addWidget(PCTextQuelle);
    TSFixText = new TMyTabSheet(PCTextQuelle);
    TSFixText->SetCaption(QStringLiteral("Festgelegter Text"));
    TSSerText = new TMyTabSheet(PCTextQuelle);
    TSSerText->SetCaption(QStringLiteral("Seriendruck"));
    FFixLayout = new QVBoxLayout(TSFixText);
    FSerLayout = new QVBoxLayout(TSSerText);

    // The font tool panel; it moves to the page that is active.
    PnSchrift = new TSchriftWerkzeuge(TSFixText);
    // The tools know neither editor; they reach the text through these callbacks, and the frame
    // picks the editor of the active page.
    PnSchrift->InsertText = [this](const QString& text) { InsertText(text); };
    PnSchrift->SampleText = [this] { return SampleText(); };
    PnSchrift->OnChanged = [this](TObject*) { DoTextChanged(); };
    PnSchrift->OnMemoFont = [this](TObject*) { UpdateMemoFont(); };

    // Fixed text.
    FFixLayout->addWidget(PnSchrift);
    MmFixText = new TPromptMemo(TSFixText);
    MmFixText->SetPrompt(QStringLiteral("Geben Sie hier den statischen Text ein."));
    MmFixText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmFixText->setFont(QFont(QStringLiteral("Arial"), 10));
    MmFixText->OnChange = [this](TObject*) { MemoChanged(); };
    MmFixText->OnSelChanged = [this](TObject*) { FTSelChanged(); };
    // Cursor moves are watched as well as selections, because a placeholder is also recognised
    // when the cursor merely stands in it. The memo is the context object, so the connection ends
    // with it.
    QObject::connect(MmFixText, &QPlainTextEdit::cursorPositionChanged, MmFixText, [this] { FTSelChanged(); });
    MmFixText->installEventFilter(new TEditorKeys(this, false));
    FFixLayout->addWidget(MmFixText, 1);
    BtnFTAutoText = new TImgButton(TSFixText);
    BtnFTAutoText->SetCaption(AutoTextEinfuegen);
    BtnFTAutoText->OnClick = [this](TObject*) { AutoTextClick(true); };
    FFixLayout->addWidget(BtnFTAutoText, 0, Qt::AlignLeft);

    // Mail-merge text.
    auto* kopf = new QHBoxLayout;
    PnSerDruck1 = new TKalPanel(TSSerText);
    PnSerDruck1->SetBevelOuter(bvNone);
    auto* einfuegen = new QHBoxLayout(PnSerDruck1);
    einfuegen->setContentsMargins(0, 0, 0, 0);
    BtnSerInsert = new TImgButton(PnSerDruck1);
    BtnSerInsert->SetCaption(QStringLiteral("Seriendruckfeld"));
    PMFields = new QMenu(BtnSerInsert);
    BtnSerInsert->SetDropDownMenu(PMFields);
    einfuegen->addWidget(BtnSerInsert);
    kopf->addWidget(PnSerDruck1);
    TBSerDruck2 = new TSerDruckLeiste(TSSerText);
    // Shortcuts to controls that belong to the tool bar; they are valid as long as it is.
    TBSDEditMode = TBSerDruck2->TBSDEditMode;
    TBSDFirst = TBSerDruck2->TBSDFirst;
    TBSDPrev = TBSerDruck2->TBSDPrev;
    NESDRecNo = TBSerDruck2->NESDRecNo;
    TBSDNext = TBSerDruck2->TBSDNext;
    TBSDLast = TBSerDruck2->TBSDLast;
    TBSDEdit = TBSerDruck2->TBSDEdit;
    kopf->addWidget(TBSerDruck2);
    kopf->addStretch(1);
    FSerLayout->addLayout(kopf);
    RESDText = new TMyRichEdit(TSSerText);
    RESDText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RESDText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RESDText->setLineWrapMode(QTextEdit::NoWrap);
    RESDText->OnProtectChange = [this](TCustomRichEdit2*, int32_t s, int32_t e, bool& allow) {
        ProtectChange(s, e, allow);
    };
    RESDText->OnSelectionChange = [this](TCustomRichEdit2*) { SDSelChanged(); };
    QObject::connect(RESDText, &QTextEdit::textChanged, RESDText, [this] { SDTextChanged(); });
    QObject::connect(RESDText, &QTextEdit::cursorPositionChanged, RESDText, [this] { SDSelChanged(); });
    RESDText->installEventFilter(new TEditorKeys(this, true));
    FSerLayout->addWidget(RESDText, 1);
    // Takes the place of the merge editor while no data source is usable. UpdateSeriendruck shows
    // one of the two, never both.
    LbKeineDatenquelle = new QLabel(QStringLiteral("Es muss zunächst eine Seriendruck-\nDatenquelle ausgewählt "
                                                   "werden\nund mind. 1 Datensatz vorhanden sein!"),
                                    TSSerText);
    LbKeineDatenquelle->setAlignment(Qt::AlignCenter);
    LbKeineDatenquelle->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-style: italic;"));
    FSerLayout->addWidget(LbKeineDatenquelle, 1);
    BtnSDAutoText = new TImgButton(TSSerText);
    BtnSDAutoText->SetCaption(AutoTextEinfuegen);
    BtnSDAutoText->OnClick = [this](TObject*) { AutoTextClick(false); };
    FSerLayout->addWidget(BtnSDAutoText, 0, Qt::AlignLeft);

    TBSerDruck2->Editor = RESDText;
    // Lets the tool bar ask whether a field is bound and the frame is not just being filled.
    TBSerDruck2->Bound = [this] { return FFeld != nullptr && !FUpdating; };
    TBSerDruck2->OnMoved = [this](bool SDChanged) { RecordMoved(SDChanged); };
    TBSerDruck2->OnEditMode = [this](TObject*) {
        FFeld->ResetTextChars();
        DoSDChanged();
    };
    TBSerDruck2->OnDatenBearbeitet = [this](TObject*) { DoTextChanged(); };

    Timer1 = new TTimer(this);
    // Half a second without a keystroke counts as a pause. The timer stays off until something is
    // typed.
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) { TimerFired(); };

    BtnFTAutoText->SetVisible(true);
    BtnSDAutoText->SetVisible(true);
    // Assigned last, so adding the pages above does not call PageChanged.
    PCTextQuelle->OnChange = [this](TObject*) { PageChanged(); };
}

TFraObjText::~TFraObjText() = default;

// ---------------------------------------------------------------- filling

void TFraObjText::SetInfos(TFeldText* Feld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos)
{
    // Typing still waiting for its pause belongs to the field bound so far.
    FlushTyping();
    FFeld = Feld;
    FFraSchrift = FraSchrift;
    FFraTextInfos = FraTextInfos;
    // Filling the editors looks like typing to their change events. The flag silences them, and
    // the scope guard lowers it again on whichever way the function is left.
    FUpdating = true;
    const auto ende = qScopeGuard([this] { FUpdating = false; });
    PCTextQuelle->SetActivePage(Feld->Seriendruck() ? TSSerText : TSFixText);
    // Called directly, so font tools, help context and the field follow even when the wanted page
    // was already in front.
    PageChanged();
    MmFixText->SetText(FeldToEditorText(Feld->Text()));
    UpdateAlignment();
    UpdateSeriendruck();
    // References of the previous text leave underline and protection in the character format, and
    // setPlainText could carry these over to the new text. They are cleared first;
    // ProtectMergeFieldRefs then marks the references of the new text.
    RESDText->selectAll();
    QTextCharFormat plain;
    plain.setProperty(RichEditRtf::ProtectedProperty, false);
    plain.setFontUnderline(false);
    RESDText->textCursor().mergeCharFormat(plain);
    RESDText->setPlainText(FeldToEditorText(Feld->SDText()));
    // Repeated because setPlainText has replaced the paragraphs that the first call aligned.
    UpdateAlignment();
    TSeriendruckInfo::ProtectMergeFieldRefs(RESDText);
    RESDText->moveCursor(QTextCursor::Start);
    TBSerDruck2->UpdateSDButtons();
    PnSchrift->SetFeld(Feld, FraSchrift);
    UpdateMemoFont();
}

// Brings both editors to the alignment of the field, which must be bound. The merge editor is
// formatted through a cursor of its own, so the user's selection stays put. The text does not
// change, so SDTextChanged ignores the signal this may cause.
void TFraObjText::UpdateAlignment()
{
    const TAlignment a = FFeld->TextInfo()->AktHorzAlignment();
    MmFixText->SetAlignment(a);
    const Qt::Alignment qa = a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    QTextCursor alles(RESDText->document());
    alles.select(QTextCursor::Document);
    QTextBlockFormat absatz;
    absatz.setAlignment(qa);
    alles.mergeBlockFormat(absatz);
}

// Three conditions apply. Inserting references needs a source with fields, the record buttons need
// at least one record after filtering, and the page as a whole needs a file type and fields. With
// 3 fields and a filter that leaves 0 records, references can still be inserted while the record
// bar is off.
void TFraObjText::UpdateSeriendruck()
{
    if (!FFeld)
        return;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateFieldMenu(PMFields, [this](int32_t idx) { SDFieldClick(idx); });
    PnSerDruck1->SetEnabled(sd.FieldCount() > 0);
    TBSerDruck2->SetEnabled(sd.FilteredCount() > 0);
    TBSerDruck2->ShowState();
    const bool seriendruck = sd.FileType() != sdft_None && sd.FieldCount() > 0;
    TSSerText->SetEnabled(seriendruck);
    BtnSerInsert->SetEnabled(seriendruck);
    BtnSDAutoText->SetEnabled(seriendruck);
    RESDText->setVisible(seriendruck);
    LbKeineDatenquelle->setVisible(!seriendruck);
    LbKeineDatenquelle->setEnabled(true);
    // The record buttons follow a data source that arrived while the tool bar was off.
    TBSerDruck2->UpdateSDButtons();
}

// ---------------------------------------------------------------- reports

void TFraObjText::DoTextChanged()
{
    if (!FUpdating && OnTextChanged)
        OnTextChanged(this);
}

// OnSDChanged goes out even while the frame is being filled; the text report that follows is held
// back then by DoTextChanged.
void TFraObjText::DoSDChanged()
{
    if (OnSDChanged)
        OnSDChanged(this);
    DoTextChanged();
}

bool TFraObjText::FixSeite() const { return PCTextQuelle->ActivePage() == TSFixText; }

QWidget* TFraObjText::AktEditor() const
{
    if (FixSeite())
        return MmFixText;
    // isHidden asks for the editor's own setting. isVisible would also be false while the dialog
    // is not on screen yet, and the editor would be missed.
    return RESDText->isHidden() ? nullptr : RESDText;
}

// Both pages share one tool panel. It goes to index 0 on the fixed page, above the memo, and to
// index 1 on the merge page, below the row with the field button and record bar. If it is already
// there, nothing happens.
void TFraObjText::PlaceSchrift(TMyTabSheet* Seite)
{
    QVBoxLayout* ziel = Seite == TSFixText ? FFixLayout : FSerLayout;
    if (ziel->indexOf(PnSchrift) >= 0)
        return;
    (Seite == TSFixText ? FSerLayout : FFixLayout)->removeWidget(PnSchrift);
    ziel->insertWidget(Seite == TSFixText ? 0 : 1, PnSchrift);
    // Qt hides a widget when it gets another parent, so the panel has to be shown again after the
    // move.
    PnSchrift->show();
}

// Choosing a tab is an edit of the field, as it switches between fixed and merge text. SetInfos
// calls this too, and then the closing report is suppressed by FUpdating, but the help context is
// still passed on.
void TFraObjText::PageChanged()
{
    if (!FFeld)
        return;
    const bool fix = FixSeite();
    FFeld->SetSeriendruck(!fix);
    PlaceSchrift(fix ? TSFixText : TSSerText);
    // The text field offers every text direction whatever its source.
    if (FFraTextInfos)
        FFraTextInfos->FormChanged(0);
    FFeld->ResetTextChars();
    FHelpContext = fix ? HelpFixText : HelpSerText;
    setProperty("HelpContext", FHelpContext);
    if (OnHelpContext)
        OnHelpContext(this, FHelpContext);
    DoTextChanged();
}

// ---------------------------------------------------------------- typing

void TFraObjText::MemoChanged()
{
    if (FUpdating || !FFeld)
        return;
    // Off and on again restarts the interval, so the timer fires once after the last key:
    // keystrokes at 0, 300 and 600 ms give one report at about 1100 ms. The field has the new text
    // at once; just the reset and the report wait.
    Timer1->SetEnabled(false);
    FFeld->SetText(EditorToFeldText(MmFixText->Text()));
    Timer1->SetEnabled(true);
    if (OnTyping)
        OnTyping(this);
}

void TFraObjText::SDTextChanged()
{
    if (FUpdating || !FFeld)
        return;
    // Converted before the comparison, because the field keeps its breaks as "\r\n" and a text of
    // several lines would otherwise always seem changed.
    const QString text = EditorToFeldText(RESDText->toPlainText());
    if (text == FFeld->SDText())
        return; // a change of the references' look only
    Timer1->SetEnabled(false);
    FFeld->PutSDText(text);
    Timer1->SetEnabled(true);
    if (OnTyping)
        OnTyping(this);
}

// A running timer means typing not yet reported, so without one there is nothing to do.
void TFraObjText::FlushTyping()
{
    if (Timer1->Active())
        TimerFired();
}

void TFraObjText::TimerFired()
{
    // Switched off first, which makes the timer fire once per pause and keeps a FlushTyping called
    // during the report from running this again.
    Timer1->SetEnabled(false);
    if (!FFeld)
        return;
    FFeld->ResetTextChars();
    // The one-line directions follow the text.
    if (FFraTextInfos)
        FFraTextInfos->TextChanged(FFeld->Seriendruck() ? FFeld->SDText() : FFeld->Text());
    DoTextChanged();
}

// ---------------------------------------------------------------- font tools

void TFraObjText::UpdateMemoFont()
{
    QFont f = MmFixText->font();
    // Changes the family alone; the memo keeps its own size, whatever size the field has.
    f.setFamily(PnSchrift->MemoFontName());
    MmFixText->setFont(f);
}

void TFraObjText::InsertText(const QString& Text)
{
    if (FixSeite())
        MmFixText->insertPlainText(Text);
    else
        RESDText->textCursor().insertText(Text);
}

// Takes the selection, or the first line of the text when nothing is selected. Qt separates
// selected paragraphs by a special character, which becomes a space: "ab" and "cd" on two lines
// give "ab cd".
QString TFraObjText::SampleText() const
{
    QString probe;
    if (FixSeite()) {
        probe = MmFixText->textCursor().selectedText();
        if (probe.isEmpty())
            probe = MmFixText->Text().section(u'\n', 0, 0);
    } else {
        probe = RESDText->textCursor().selectedText();
        if (probe.isEmpty())
            probe = RESDText->toPlainText().section(u'\n', 0, 0);
    }
    return probe.replace(QChar::ParagraphSeparator, u' ');
}

// ---------------------------------------------------------------- AutoText placeholders

void TFraObjText::FTSelChanged()
{
    const QTextCursor c = MmFixText->textCursor();
    FFTAutoText = FindAutoTextInText(MmFixText->Text(), c.selectionStart(), c.selectionEnd() - c.selectionStart(),
                                     FFTSelStart, FFTSelLength);
    BtnFTAutoText->SetCaption(FFTAutoText ? AutoTextAendern : AutoTextEinfuegen);
}

void TFraObjText::SDSelChanged()
{
    const QTextCursor c = RESDText->textCursor();
    // EditorText is used here so that the cursor positions fit the string.
    FSDAutoText = FindAutoTextInText(EditorText(RESDText), c.selectionStart(), c.selectionEnd() - c.selectionStart(),
                                     FSDSelStart, FSDSelLength);
    BtnSDAutoText->SetCaption(FSDAutoText ? AutoTextAendern : AutoTextEinfuegen);
}

// Changes the placeholder at the cursor, or inserts a new one there, replacing any selection. The
// found start counts from 1 while string and cursor count from 0: start 5 and length 3 mean mid(4,
// 3) and a selection from 4 to 7.
void TFraObjText::AutoTextClick(bool Fix)
{
    QWidget* editor = Fix ? static_cast<QWidget*>(MmFixText) : static_cast<QWidget*>(RESDText);
    // Gives the focus back to the editor when the dialog is cancelled as well.
    const auto fokus = qScopeGuard([editor] { editor->setFocus(Qt::OtherFocusReason); });
    if (Fix)
        FTSelChanged();
    else
        SDSelChanged();
    const bool gefunden = Fix ? FFTAutoText : FSDAutoText;
    const int32_t start = Fix ? FFTSelStart : FSDSelStart;
    const int32_t laenge = Fix ? FFTSelLength : FSDSelLength;
    const QString text = Fix ? MmFixText->Text() : EditorText(RESDText);
    QString platzhalter = gefunden ? text.mid(start - 1, laenge) : QString();
    // The dialog set in ObjTextDialogs has priority; without one a simple input box asks for the
    // placeholder. Either way platzhalter carries the old text in and the new one out.
    const bool ok = ObjTextDialogs.AutoText
        ? ObjTextDialogs.AutoText(platzhalter)
        : InputTextDlg(QStringLiteral("AutoText-Feld"), QStringLiteral("Platzhalter:"), platzhalter, 300);
    if (!ok)
        return;
    if (auto* layout = dynamic_cast<TTGALayout*>(DocumentLayout()))
        layout->UpdateAktDelta();
    QTextCursor c = Fix ? MmFixText->textCursor() : RESDText->textCursor();
    if (gefunden) {
        c.setPosition(start - 1);
        c.setPosition(start - 1 + laenge, QTextCursor::KeepAnchor);
    }
    // Noted before the insertion, which moves the cursor behind the new text.
    const int32_t von = c.selectionStart();
    c.insertText(platzhalter);
    c.setPosition(von);
    // The new placeholder stays selected, so the search that follows finds it and a further click
    // changes it.
    c.setPosition(von + int32_t(platzhalter.size()), QTextCursor::KeepAnchor);
    if (Fix) {
        MmFixText->setTextCursor(c);
        FTSelChanged();
    } else {
        RESDText->setTextCursor(c);
        SDSelChanged();
    }
}

// ---------------------------------------------------------------- merge references

void TFraObjText::SDFieldClick(int32_t FieldIdx)
{
    if (!FFeld || FieldIdx < 0 || FieldIdx >= SeriendruckInfo().FieldCount())
        return;
    QTextCursor c = RESDText->textCursor();
    const int32_t p = c.selectionStart();
    // A reference never goes inside another one.
    if (Geschuetzt(RESDText->document(), p - 1) && Geschuetzt(RESDText->document(), p))
        return;
    const QString ref = RefOpen + SeriendruckInfo().GetField(FieldIdx) + RefClose;
    QTextCharFormat format = c.charFormat();
    format.setFontUnderline(true);
    format.setProperty(RichEditRtf::ProtectedProperty, true);
    c.insertText(ref, format);
    c.setPosition(p + int32_t(ref.size()));
    RESDText->setTextCursor(c);
    // Has to come after the cursor is set, because the cursor takes its format from the character
    // before it, here the protected closing mark.
    PlainTyping(RESDText);
    RESDText->setFocus(Qt::OtherFocusReason);
}

bool TFraObjText::SDKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const bool ctrlMinus = Key == Qt::Key_Minus && (Modifiers & Qt::ControlModifier);
    if (Key == Qt::Key_Z && (Modifiers & Qt::ControlModifier)) {
        // The editor's undo can bring back references without their protection.
        const QTextCursor vorher = RESDText->textCursor();
        const int32_t ende = vorher.selectionEnd();
        RESDText->Undo();
        TSeriendruckInfo::ProtectMergeFieldRefs(RESDText);
        QTextCursor c = RESDText->textCursor();
        // The undo may have shortened the text, so the old position is limited to the end of the
        // document.
        c.setPosition(std::min(ende, int32_t(RESDText->document()->characterCount() - 1)));
        RESDText->setTextCursor(c);
        return true;
    }
    const bool backspace = Key == Qt::Key_Backspace;
    const bool del = Key == Qt::Key_Delete;
    QTextDocument* doc = RESDText->document();
    const QString text = EditorText(RESDText);
    const int32_t len = int32_t(text.size());
    QTextCursor c = RESDText->textCursor();
    const int32_t ankunft = c.position();
    const auto innen = [doc](int32_t pos) { return Geschuetzt(doc, pos - 1) && Geschuetzt(doc, pos); };
    // Backspace right behind a reference, Delete right before it, and either key inside it all act
    // on the whole reference. It is made plain and selected here, and the editor's own handling of
    // the key then deletes the selection.
    if (!c.hasSelection() && (backspace || del)) {
        int32_t pos = ankunft;
        bool ganz = false;
        if (backspace && pos > 0 && text[pos - 1] == RefClose && Geschuetzt(doc, pos - 1)) {
            pos -= 1;
            ganz = true;
        } else if (del && pos < len && text[pos] == RefOpen && Geschuetzt(doc, pos)) {
            pos += 1;
            ganz = true;
        } else {
            ganz = innen(pos);
        }
        if (ganz) {
            // In "Hi »Name«" the reference covers 3 to 8. Backspace at 9 gives pos 8; the search
            // goes back to 3, and bis stays 9 because the character before it is the closing mark.
            // Delete at 3 gives pos 4 and finds the same range, 3 to 9.
            int32_t von = pos;
            while (von > 0 && text[von] != RefOpen)
                --von;
            int32_t bis = std::max(ankunft, pos);
            while (bis < len && text[bis - 1] != RefClose)
                ++bis;
            // The change of format must pass ProtectChange and must not count as typing. The flag
            // is lowered before the key itself takes effect, so the deletion is recorded in the
            // field.
            FUpdating = true;
            c.setPosition(von);
            c.setPosition(bis, QTextCursor::KeepAnchor);
            QTextCharFormat plain;
            plain.setProperty(RichEditRtf::ProtectedProperty, false);
            plain.setFontUnderline(false);
            c.mergeCharFormat(plain);
            FUpdating = false;
            RESDText->setTextCursor(c);
        }
    } else if (!c.hasSelection() && !ctrlMinus && innen(ankunft) == false && ankunft < len &&
               text[ankunft] == RefOpen && Geschuetzt(doc, ankunft - 1)) {
        // The character before the cursor is protected and new text would take over its format, so
        // typing is set to plain first.
        PlainTyping(RESDText);
    }
    if (ctrlMinus) {
        RESDText->textCursor().insertText(QString(QChar(Trennstelle)));
        return true;
    }
    // The editor goes on with the key, including the deletion of a reference selected above.
    return false;
}

// Decides whether a protected range may be changed; EndPos is the position behind it. The frame's
// own changes pass, and so does a range that starts with an opening and ends with a closing mark.
// In "Hi »Name«" the range 3 to 9 is allowed and 4 to 6 refused, so a reference cannot be damaged
// in part.
void TFraObjText::ProtectChange(int32_t StartPos, int32_t EndPos, bool& AllowChange)
{
    if ((StartPos == 0 && EndPos == 0) || FUpdating) {
        AllowChange = true;
        return;
    }
    const QString text = EditorText(RESDText);
    AllowChange = StartPos >= 0 && StartPos < text.size() && EndPos >= 1 && EndPos <= text.size() &&
        text[StartPos] == RefOpen && text[EndPos - 1] == RefClose;
}

// ---------------------------------------------------------------- records

void TFraObjText::RecordMoved(bool SDChanged)
{
    FFeld->ResetTextChars();
    if (SDChanged)
        DoSDChanged();
    else
        DoTextChanged();
}
