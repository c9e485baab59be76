/*
 * Edits the formatted text of a TFeldMengenText with a rich text editor, two rows of format
 * buttons, a ruler and a box for the vertical alignment. SetInfos loads a field; from then on
 * typing runs through TextChange, which writes the text at once or, for long texts, when the timer
 * fires, and DoTextChanged then reports it. FUpdating marks changes made by the code itself, so
 * that they are not taken for input. A text the editor could read only in part is either protected
 * or changed only after a question.
 */
#include "ui/properties/dialogs/Frame_ObjMengentext.h"

#include "fields/graphic/FeldMengenText.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FontStuff.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichParaFormat.h"
#include "ui/properties/dialogs/RichEditFontDlg.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"
#include "ui/properties/frames/FormatLeiste.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The three colour bytes are equal, so the grey is the same whichever order red and blue are read
// in.
constexpr uint32_t DunklerHintergrund = 0x555555;
// Lower limit in pixels for the editor's height, applied in SizeEditor.
constexpr int32_t MindestHoehe = 132;
// Texts of more paragraphs or characters scroll in the editor instead of in the scroll box.
constexpr int32_t EigenesRollenAb = 2000;
constexpr int32_t EigenesRollenZeichen = 100000;
constexpr int32_t TwipsPerMillimetre = 57; // 1440 / 25.4, rounded
// Texts of more characters are written into the field when typing pauses, not at every key: the whole text
// is written anew each time, which for such a text costs more than a key may take.
constexpr int32_t SofortSchreibenBis = 50000;

// The enumerator is a bit position, not a mask; the sets are made by joining these bits.
TREFontStyles StyleBit(TREFontStyle S) { return TREFontStyles(1 << S); }

// The style elements in Mask set as Styles says, on the selection (or for what is typed next).
void ApplyStyleElements(TMyRichEdit* Edit, TREFontStyles Styles, TREFontStyles Mask)
{
    const auto has = [Styles](TREFontStyle s) { return (Styles & StyleBit(s)) != 0; };
    const auto decided = [Mask](TREFontStyle s) { return (Mask & StyleBit(s)) != 0; };
    // An element outside Mask is left out of the merged format, so the characters keep their own
    // value for it. That is how mixed selections survive.
    QTextCharFormat change;
    if (decided(rfsBold))
        change.setFontWeight(has(rfsBold) ? QFont::Bold : QFont::Normal);
    if (decided(rfsItalic))
        change.setFontItalic(has(rfsItalic));
    if (decided(rfsStrikeOut))
        change.setFontStrikeOut(has(rfsStrikeOut));
    // Solid and dotted lines share one property, so deciding either of them writes both. With Mask
    // holding only rfsUnderline and Styles empty, a dotted line is removed too; if both are set,
    // the solid line wins.
    if (decided(rfsUnderline) || decided(rfsDotted))
        change.setUnderlineStyle(has(rfsUnderline) ? QTextCharFormat::SingleUnderline
                                 : has(rfsDotted)  ? QTextCharFormat::DotLine
                                                   : QTextCharFormat::NoUnderline);
    // Superscript and subscript exclude each other in the same way; superscript wins if both are
    // set.
    if (decided(rfsSuperScript) || decided(rfsSubScript))
        change.setVerticalAlignment(has(rfsSuperScript) ? QTextCharFormat::AlignSuperScript
                                    : has(rfsSubScript) ? QTextCharFormat::AlignSubScript
                                                        : QTextCharFormat::AlignNormal);
    Edit->mergeCurrentCharFormat(change);
}

} // namespace

// Creates the controls first and connects them last. The editor has to exist before the ruler, the
// size box and the event filters refer to it, and the alignment entries are added before the box
// is connected, so adding them reports nothing.
TFraObjMengentext::TFraObjMengentext(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 259);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new TKalPanel(this);
    ToolBar1->SetBevelOuter(bvNone);
    auto* zeilen = new QVBoxLayout(ToolBar1);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(1);
    auto* zeile1 = new QHBoxLayout;
    zeile1->setSpacing(1);
    auto* zeile2 = new QHBoxLayout;
    zeile2->setSpacing(1);
    zeilen->addLayout(zeile1);
    zeilen->addLayout(zeile2);
    TBFett = FormatKnopf(ToolBar1, zeile1, "tagora-font-bold", QStringLiteral("Fett"), 1);
    TBKursiv = FormatKnopf(ToolBar1, zeile1, "tagora-font-italic", QStringLiteral("Kursiv"), 2);
    TBUnterstr = FormatKnopf(ToolBar1, zeile1, "tagora-font-underline", QStringLiteral("Unterstrichen"), 3);
    TBFarbe = FormatKnopf(ToolBar1, zeile1, "tagora-font-color", QStringLiteral("Schriftfarbe"));
    TBHgFarbe = FormatKnopf(ToolBar1, zeile1, "tagora-font-highlight", QStringLiteral("Hervorheben"));
    TBSchrift = FormatKnopf(ToolBar1, zeile1, "tagora-font-choose", QStringLiteral("Schrift/Zeichen"));
    // Four digits: the sizes the drawing draws, up to RichEditRtf::MaxPointSize.
    CBSize = new TSchriftgradBox(ToolBar1, 4, false);
    zeile1->addWidget(CBSize);
    TBSonderzeichen = FormatKnopf(ToolBar1, zeile1, "tagora-char-insert", QStringLiteral("Sonderzeichen einfügen ..."));
    TBSymbol = FormatKnopf(ToolBar1, zeile1, "tagora-char-symbol", QStringLiteral("Symbol einfügen ..."));
    zeile1->addStretch(1);
    TBLinks = FormatKnopf(ToolBar1, zeile2, "tagora-justify-left", QStringLiteral("Linksbündig"), 4);
    TBZentriert = FormatKnopf(ToolBar1, zeile2, "tagora-justify-center", QStringLiteral("Zentriert"), 4);
    TBRechts = FormatKnopf(ToolBar1, zeile2, "tagora-justify-right", QStringLiteral("Rechtsbündig"), 4);
    TBBlock = FormatKnopf(ToolBar1, zeile2, "tagora-justify-fill", QStringLiteral("Blocksatz"), 4);
    zeile2->addSpacing(6);
    TBBullet = FormatKnopf(ToolBar1, zeile2, "tagora-list-bullet", QStringLiteral("Aufzählungszeichen"), 5);
    TBNummern = FormatKnopf(ToolBar1, zeile2, "tagora-list-numbers", QStringLiteral("Nummerierung"), 5);
    zeile2->addStretch(1);
    haupt->addWidget(ToolBar1);

    RPFText = new TRichParaFormat(this);
    RPFText->setFixedHeight(28);
    haupt->addWidget(RPFText);
    SBMengenText = new QScrollArea(this);
    // The scroll area must not size the editor: its width follows the field and its height comes
    // from SizeEditor.
    SBMengenText->setWidgetResizable(false);
    SBMengenText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SBMengenText->setBackgroundRole(QPalette::Dark);
    REText = new TMyRichEdit;
    REText->setAccessibleName(QStringLiteral("Mengentext"));
    REText->setFrameShape(QFrame::NoFrame);
    // The Tab key types a tab into the text instead of moving the focus.
    REText->setTabChangesFocus(false);
    // The scroll box scrolls; the editor grows with its text.
    REText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    REText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // eventFilter waits for the editor's Show event and, through the second filter below, for the
    // Resize event of the scroll box's viewport.
    REText->installEventFilter(this);
    QFont standard(QStringLiteral("Arial"));
    standard.setPixelSize(13);
    REText->document()->setDefaultFont(standard);
    // The selection stays visible while the tool bar has the focus.
    QPalette pal = REText->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    pal.setColor(QPalette::Base, Qt::white);
    REText->setPalette(pal);
    REText->Units = reuMM;
    // The scroll area takes ownership of the editor, which was created without a parent.
    SBMengenText->setWidget(REText);
    SBMengenText->viewport()->installEventFilter(this);
    RPFText->SetAssociate(REText);
    haupt->addWidget(SBMengenText, 1);
    CBSize->Editor = REText;

    auto* unten = new QHBoxLayout;
    LbVertAusrichtung = new QLabel(QStringLiteral("Vertikale Textausrichtung:"), this);
    unten->addWidget(LbVertAusrichtung);
    CBVertAusrichtung = new QComboBox(this);
    CBVertAusrichtung->setAccessibleName(QStringLiteral("Vertikale Textausrichtung:"));
    LbVertAusrichtung->setBuddy(CBVertAusrichtung);
    if (CBVertAusrichtung->count() == 0) {
        CBVertAusrichtung->addItem(QStringLiteral("Oben"), int(StringAlignmentNear));
        CBVertAusrichtung->addItem(QStringLiteral("Mitte"), int(StringAlignmentCenter));
        CBVertAusrichtung->addItem(QStringLiteral("Unten"), int(StringAlignmentFar));
    }
    unten->addWidget(CBVertAusrichtung);
    unten->addStretch(1);
    haupt->addLayout(unten);

    Timer1 = new TTimer(this);
    // The pause in milliseconds after the last change until the report; TextChange starts it anew.
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) {
        // Switched off first, so that one pause leads to one report.
        Timer1->SetEnabled(false);
        DoTextChanged();
    };

    for (TFormatKnopf* b : {TBFett, TBKursiv, TBUnterstr})
        b->OnClick = [this, b](TObject*) { StyleClick(b); };
    for (TFormatKnopf* b : {TBLinks, TBZentriert, TBRechts, TBBlock})
        b->OnClick = [this, b](TObject*) { AlignClick(b); };
    for (TFormatKnopf* b : {TBBullet, TBNummern})
        b->OnClick = [this, b](TObject*) { NumberingClick(b); };
    TBFarbe->OnClick = [this](TObject*) { ColorClick(false); };
    TBHgFarbe->OnClick = [this](TObject*) { ColorClick(true); };
    TBSchrift->OnClick = [this](TObject*) { SchriftClick(); };
    TBSonderzeichen->OnClick = [this](TObject*) { SonderzeichenClick(false); };
    TBSymbol->OnClick = [this](TObject*) { SonderzeichenClick(true); };
    CBSize->OnApply = [this](const QString& Text, bool) {
        ApplySize(Text);
        ScrollCaretIntoView();
    };
    QObject::connect(CBVertAusrichtung, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        // Without the FUpdating test, the selection made by SetInfos would be written back as if
        // the user had chosen it.
        if (FUpdating || !FFeld)
            return;
        FFeld->SetAlignmentV(StringAlignment(CBVertAusrichtung->currentData().toInt()));
        DoTextChanged();
    });
    // This signal also comes for changes made by the code; TextChange sorts those out by
    // FUpdating.
    QObject::connect(REText, &QTextEdit::textChanged, this, [this] { TextChange(); });
    REText->OnSelectionChange = [this](TCustomRichEdit2*) {
        UpdateCharButtons();
        UpdateParaButtons();
        ScrollCaretIntoView();
    };
    QObject::connect(REText, &QTextEdit::cursorPositionChanged, this, [this] {
        UpdateCharButtons();
        UpdateParaButtons();
        ScrollCaretIntoView();
    });
    // Typing, formatting and a new width all change the laid-out size, and the editor's height
    // follows from here.
    QObject::connect(REText->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                     [this] { SizeEditor(); });
    QObject::connect(SBMengenText->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     [this](int value) { RPFText->SetOffset(value); });
}

TFraObjMengentext::~TFraObjMengentext() = default;

// ---------------------------------------------------------------- filling

void TFraObjMengentext::SetInfos(TFeldMengenText* Feld)
{
    // Must come before FFeld is replaced: text still waiting for the timer belongs to the previous
    // field and is written there.
    FlushTyping();
    {
        // Loading sets off textChanged. With the flag up, TextChange ignores it instead of writing
        // the text just read back into the field.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FFeld = Feld;
        // A millimetre's right indent for the editor's paragraph, set before the text is loaded, which brings
        // the indents of its own paragraphs and keeps them. The editor's units are screen pixels.
        REText->Paragraph()->SetRightIndent(REText->TwipsToUnits(TwipsPerMillimetre));
        // The width first: the text is read for the width it is laid out at.
        REText->ChangeClientWidth(int32_t(std::lround(Feld->InnerWidth() / 10)));
        // From here on ReadNotes describes this text: whether it was cut and how many format
        // changes were dropped. The lines below and TextChange rely on it.
        REText->SetFormatedText(Feld->PaintBytes());
        // A text longer than a text holds is shown, not changed: a change would lose the rest of it.
        REText->setReadOnly(REText->ReadNotes().Cut);
        // Queued, so that the message appears only after the filling is complete and control is
        // back in the event loop. ZuLangMelden checks the conditions again, since another field
        // may be loaded by then.
        if (REText->ReadNotes().Cut)
            QMetaObject::invokeMethod(this, [this] { ZuLangMelden(); }, Qt::QueuedConnection);
        // A consent counts for one loaded text only; the next one asks again.
        FVereinfachenErlaubt = false;
        UpdateEditWidth();
        // findData gives -1 for a value not in the list, and the first entry is then selected.
        CBVertAusrichtung->setCurrentIndex(std::max(0, CBVertAusrichtung->findData(int(Feld->AlignmentV()))));
    }
    UpdateCharButtons();
    UpdateParaButtons();
}

void TFraObjMengentext::UpdateEditWidth()
{
    if (!FFeld)
        return;
    // The field's inner width is divided by ten and rounded for the editor: 1234 becomes 123.
    REText->ChangeClientWidth(int32_t(std::lround(FFeld->InnerWidth() / 10)));
    {
        // A narrower editor lays the text out taller: past what it can lay out, it shows the sizes smaller.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        REText->FitLayout();
    }
    SizeEditor();
}

void TFraObjMengentext::SizeEditor()
{
    // A viewport 100 high still gives 132, one of 400 gives 400.
    const int32_t sichtbar = std::max(MindestHoehe, SBMengenText->viewport()->height());
    // A text of very many paragraphs scrolls in the editor itself, which lays out what it shows and the
    // rest a part at a time: grown to its whole text, the editor would lay out every paragraph first.
    // Its scroll bar is there from the start, beside the text's width, so that the text stays as wide as
    // on the label.
    const bool eigenesRollen = REText->document()->blockCount() > EigenesRollenAb ||
        REText->document()->characterCount() > EigenesRollenZeichen;
    const Qt::ScrollBarPolicy rollen = eigenesRollen ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Acts only when the policy really changes. The bar takes room from the text, so the width is
    // fitted again, which can lay out the text and lead back here; the second time the policy
    // already matches.
    if (REText->verticalScrollBarPolicy() != rollen) {
        REText->setVerticalScrollBarPolicy(rollen);
        REText->FitClientWidth();
    }
    if (eigenesRollen) {
        REText->resize(REText->width(), sichtbar);
        return;
    }
    // The height is rounded up with 4 pixels to spare: a text 300.2 high gives 305. If the visible
    // height is greater, the editor fills that, so a click below a short text still reaches it.
    const int32_t inhalt = int32_t(std::ceil(REText->document()->size().height())) + 4;
    REText->resize(REText->width(), std::max(sichtbar, inhalt));
}

bool TFraObjMengentext::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == SBMengenText->viewport() && Event->type() == QEvent::Resize)
        SizeEditor();
    // A hidden editor knows its frame only once shown: the width is set again then.
    if (Watched == REText && Event->type() == QEvent::Show)
        UpdateEditWidth();
    // Both events are only observed and go on to their receivers.
    return TCustomControlBase::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- reports

void TFraObjMengentext::DoTextChanged()
{
    // A long text left unwritten by TextChange is written before the report, so that the receiver
    // finds the current text in the field.
    if (FUngeschrieben && FFeld)
        WriteText();
    if (OnTextChanged)
        OnTextChanged(this);
}

void TFraObjMengentext::FlushTyping()
{
    if (!Timer1->Active()) {
        FUngeschrieben = false; // the report was dropped with its field
        return;
    }
    // The report that was due is made now rather than after the rest of the pause, and the timer
    // is stopped so that it does not come twice.
    Timer1->SetEnabled(false);
    DoTextChanged();
}

// Does not test FFeld itself; callers have to make sure that a field is set. Clearing the flag
// here keeps DoTextChanged from writing the same text a second time.
void TFraObjMengentext::WriteText()
{
    FUngeschrieben = false;
    FFeld->SetMengenText(AnsiToString(REText->FormatedText()));
}

// Returns a reference to the static function, so that assigning to it replaces the question for
// all frames. The default opens a window and gives true only for Yes; an empty function counts as
// No in FrageVereinfachen.
std::function<bool(QWidget*, const QString&)>& TFraObjMengentext::FrageHook()
{
    static std::function<bool(QWidget*, const QString&)> hook = [](QWidget* Parent, const QString& Text) {
        TExtDialog frage(Parent);
        frage.Title = QStringLiteral("Text ändern");
        frage.DialogType = mtConfirmation;
        frage.Info = Text.split(u'\n');
        frage.SetBtnSystem({mbYes, mbNo});
        frage.SetBtnDefault(2);
        return frage.Execute() == mrYes;
    };
    return hook;
}

QString TFraObjMengentext::FrageText(int32_t Formatwechsel, int32_t Absaetze)
{
    return QStringLiteral("Der Text wechselt öfter die Formatierung, als der Editor zeigen kann: %1 dieser Wechsel "
                          "in %2 Absätzen zeigt er in der Formatierung davor.\nWenn Sie den Text ändern, gehen diese "
                          "Wechsel verloren. Ohne Änderung bleibt der Text, wie er ist.\n\nDen Text trotzdem "
                          "ändern?")
        .arg(FormatThousands(Formatwechsel), FormatThousands(Absaetze));
}

// Replaceable in the same way as FrageHook; with an empty function the message is left out.
std::function<void(QWidget*, const QString&)>& TFraObjMengentext::ZuLangHook()
{
    static std::function<void(QWidget*, const QString&)> hook = [](QWidget* Parent, const QString& Text) {
        TExtDialog meldung(Parent);
        meldung.Title = QStringLiteral("Text ändern");
        meldung.DialogType = mtError;
        meldung.Info = Text.split(u'\n');
        meldung.Execute();
    };
    return hook;
}

QString TFraObjMengentext::ZuLangText()
{
    return QStringLiteral("Der Text dieses Feldes ist länger, als der Editor ändern kann: höchstens %1 Zeichen in %2 "
                          "Absätzen.\nDer Editor zeigt nur seinen Anfang und kann ihn nicht ändern, ohne den Rest zu "
                          "verlieren.\nDer Text bleibt, wie er ist. Kürzen Sie ihn dort, wo er entstanden ist, und "
                          "setzen Sie ihn neu ein.")
        .arg(FormatThousands(TMyRichEdit::MaxTextChars), FormatThousands(TMyRichEdit::MaxParagraphs));
}

void TFraObjMengentext::ZuLangMelden()
{
    // Tested again because the call may come from the queue, after the field has been changed or
    // removed.
    if (FFeld && REText->ReadNotes().Cut && ZuLangHook())
        ZuLangHook()(this, ZuLangText());
}

// Runs from the queue after TextChange has held back a change. A cut text is reported and
// restored; otherwise the user decides between keeping the change and undoing it. FFrageOffen has
// to be cleared on all ways out, or TextChange would neither write nor ask again.
void TFraObjMengentext::FrageVereinfachen()
{
    if (FFeld && REText->ReadNotes().Cut) {
        // A change made through the buttons, which the editor's being read-only does not hold back.
        ZuLangMelden();
        FFrageOffen = false;
        Zuruecknehmen();
        return;
    }
    // Between the change and this call the field may have gone, or the consent may have been
    // given; then there is nothing to ask.
    if (!FFeld || FVereinfachenErlaubt) {
        FFrageOffen = false;
        return;
    }
    const RichEditRtf::TReadNotes& notes = REText->ReadNotes();
    const QString text = FrageText(notes.DroppedChanges, notes.SimplifiedParagraphs);
    const bool weiter = FrageHook() && FrageHook()(this, text);
    FFrageOffen = false;
    if (weiter) {
        FVereinfachenErlaubt = true;
        // The change is already in the editor but was not written. With the consent set, this
        // second call gets past the check and writes it.
        TextChange();
        return;
    }
    Zuruecknehmen();
}

// Takes the editor back to the text before the refused change by undoing all there is. FUpdating
// keeps these steps from being treated as new input, and clearing the stacks stops Redo from
// bringing the refused change back.
void TFraObjMengentext::Zuruecknehmen()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    while (REText->document()->isUndoAvailable())
        REText->document()->undo();
    REText->document()->clearUndoRedoStacks();
}

void TFraObjMengentext::TextChange()
{
    if (FUpdating || !FFeld)
        return;
    if (REText->ReadNotes().Cut || (!FVereinfachenErlaubt && REText->ReadNotes().DroppedChanges > 0)) {
        // Asked once the change is done, before anything is written.
        if (!FFrageOffen) {
            // Several changes can arrive before the queued call runs; the flag makes them share
            // one question.
            FFrageOffen = true;
            QMetaObject::invokeMethod(this, [this] { FrageVereinfachen(); }, Qt::QueuedConnection);
        }
        return;
    }
    // Switching the timer off and on starts the pause again, so continuous typing puts off the
    // report. The text itself is written here at up to 50000 characters; at 50001 it waits for
    // DoTextChanged.
    Timer1->SetEnabled(false);
    if (REText->document()->characterCount() > SofortSchreibenBis)
        FUngeschrieben = true;
    else
        WriteText();
    Timer1->SetEnabled(true);
    // Reported at once for the change, unlike OnTextChanged, which waits for the pause.
    if (OnTyping)
        OnTyping(this);
}

// ---------------------------------------------------------------- buttons from the selection

void TFraObjMengentext::UpdateCharButtons()
{
    if (!FFeld)
        return;
    // Showing states on the buttons and the size box must not come back as clicks; the handlers
    // return while this flag is set.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    TTextAttributes2* a = REText->SelAttributes();
    // A bit is set where the whole selection agrees on an attribute. For a mixed selection the
    // button is shown released and the size box empty, rather than with the value of one part.
    const TConsistentAttributes2 gleich = a->ConsistentAttributes();
    const auto uniform = [gleich](TConsistentAttribute2 x) { return (gleich & (1 << x)) != 0; };
    const TREFontStyles stil = a->Style();
    TBFett->ShowDown(uniform(isBold) && (stil & StyleBit(rfsBold)));
    TBKursiv->ShowDown(uniform(isItalic) && (stil & StyleBit(rfsItalic)));
    TBUnterstr->ShowDown(uniform(isUnderline) && (stil & StyleBit(rfsUnderline)));
    CBSize->ShowText(uniform(isSize) ? QString::number(a->Size()) : QString());
    // Light text on a dark ground, so that white text stays readable.
    const uint32_t farbe = a->Color() == clWindowTextAuto ? 0 : a->Color();
    // The strongest of the three colour parts decides: pure red has 255, which is above 200 and
    // gives the dark ground; a middle grey of 128 keeps the white one.
    const uint32_t hellster = std::max({farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF});
    QPalette pal = REText->palette();
    const QColor grund = hellster > 200 ? QColor(QRgb(DunklerHintergrund)) : QColor(Qt::white);
    // This runs at each move of the caret, so the palette is set only when the ground really
    // changes.
    if (pal.color(QPalette::Base) != grund) {
        pal.setColor(QPalette::Base, grund);
        REText->setPalette(pal);
    }
}

void TFraObjMengentext::UpdateParaButtons()
{
    if (!FFeld)
        return;
    const QScopedValueRollback<bool> updating(FUpdating, true);
    TParaAttributes2* p = REText->Paragraph();
    // As with the characters, a button is shown pressed only if the selected paragraphs agree on
    // the attribute.
    const TSameParaAttributes gleich = p->SameParaAttributes();
    const bool ausrichtung = gleich & (1 << isAlignment);
    const TParaAlignment a = p->Alignment();
    TBLinks->ShowDown(ausrichtung && a == paaLeft);
    TBRechts->ShowDown(ausrichtung && a == paaRight);
    TBZentriert->ShowDown(ausrichtung && a == paaCenter);
    TBBlock->ShowDown(ausrichtung && a == paaJustify);
    const bool nummern = gleich & (1 << isNumbering);
    TBBullet->ShowDown(nummern && p->Numbering() == nusBullet);
    TBNummern->ShowDown(nummern && p->Numbering() == nusNumbers);
}

void TFraObjMengentext::ScrollCaretIntoView()
{
    const QRect caret = REText->cursorRect();
    // The caret is given relative to the editor's own viewport and is converted to the widget that
    // the scroll box moves.
    const QPoint imRahmen = REText->viewport()->mapTo(SBMengenText->widget(), caret.center());
    // Half an inch of margin around the caret: 48 pixels at 96 dpi. Vertically it is at most a
    // third of the visible height, so in a viewport 120 high it is 40 and the margins above and
    // below cannot fill a low box.
    const int32_t rand = std::max(1, REText->logicalDpiX() / 2);
    SBMengenText->ensureVisible(imRahmen.x(), imRahmen.y(), rand, std::min(rand, SBMengenText->viewport()->height() / 3));
    RPFText->SetOffset(SBMengenText->horizontalScrollBar()->value());
}

// ---------------------------------------------------------------- tool bar

void TFraObjMengentext::StyleClick(TFormatKnopf* Knopf)
{
    if (FUpdating || !FFeld)
        return;
    const TREFontStyle element = Knopf == TBFett ? rfsBold : Knopf == TBKursiv ? rfsItalic : rfsUnderline;
    // The button's state is the wanted one. Underline decides the dotted line as well, so pressing
    // the button replaces dots by a solid line and releasing it removes either.
    ApplyStyleElements(REText, Knopf->Down() ? StyleBit(element) : 0,
                       StyleBit(element) | (element == rfsUnderline ? StyleBit(rfsDotted) : 0));
}

void TFraObjMengentext::AlignClick(TFormatKnopf* Knopf)
{
    // A button that is not down asks for nothing: an alignment can be replaced by another but not
    // switched off.
    if (FUpdating || !FFeld || !Knopf->Down())
        return;
    REText->Paragraph()->SetAlignment(Knopf == TBZentriert ? paaCenter
                                      : Knopf == TBRechts  ? paaRight
                                      : Knopf == TBBlock   ? paaJustify
                                                           : paaLeft);
}

void TFraObjMengentext::NumberingClick(TFormatKnopf* Knopf)
{
    if (FUpdating || !FFeld)
        return;
    // Unlike an alignment, a list can be switched off: the released button sets nusNone.
    REText->Paragraph()->SetNumbering(!Knopf->Down() ? nusNone : Knopf == TBBullet ? nusBullet : nusNumbers);
}

void TFraObjMengentext::ColorClick(bool Hintergrund)
{
    if (FUpdating || !FFeld)
        return;
    TTextAttributes2* a = REText->SelAttributes();
    if (Hintergrund) {
        // The automatic ground is passed to the dialog as it is, while the automatic text colour
        // below is offered as black.
        TColor farbe = a->BkColor() == clAutoBackColor ? TColor(clAutoBackColor) : TColor(a->BkColor());
        if (!TDlgColors::Execute(farbe, true))
            return;
        // Both the automatic colour and no colour end as the automatic ground. FUpdating is not
        // set here, so the editor's change signal leads through TextChange to the field.
        a->SetBkColor(farbe == TColor(clAutoBackColor) || farbe == clNone ? clAutoBackColor : farbe);
    } else {
        TColor farbe = a->Color() == clWindowTextAuto ? TColor(0) : TColor(a->Color());
        if (!TDlgColors::Execute(farbe, false))
            return;
        a->SetColor(farbe == clNone ? clWindowTextAuto : farbe);
    }
    // A new text colour can call for the other editor ground, which is chosen there.
    UpdateCharButtons();
}

void TFraObjMengentext::SchriftClick()
{
    if (FUpdating || !FFeld)
        return;
    bool ok = false;
    {
        // While the dialog is open and its result is applied, TextChange is silenced. The text
        // therefore has to be written by hand here and reported by hand below.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        TDlgRichEditFont* dlg = TDlgRichEditFont::Instance();
        ok = TDlgRichEditFont::Execute(REText->SelAttributes(), REText->SelText(), TrueTypeFontList());
        if (ok) {
            // Only what the dialog decided: mixed elements keep their parts.
            ApplyStyleElements(REText, dlg->NewStyles(), dlg->DecidedStyles());
            WriteText();
        }
    }
    // Placed after the block, so that FUpdating has its old value again when the receiver of the
    // report reacts.
    if (ok) {
        UpdateCharButtons();
        DoTextChanged();
    }
}

void TFraObjMengentext::SonderzeichenClick(bool Symbole)
{
    if (FUpdating || !FFeld)
        return;
    bool ok = false;
    {
        // Same pattern as in SchriftClick: the dialog works on the editor with TextChange
        // silenced, and the result is written once, and only if it returned 1.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        ok = TDlgSonderzeichen::Execute(REText, Symbole) == 1;
        if (ok)
            WriteText();
    }
    if (ok) {
        UpdateCharButtons();
        DoTextChanged();
    }
}

void TFraObjMengentext::ApplySize(const QString& Text)
{
    if (FUpdating || !FFeld)
        return;
    bool ok = false;
    // An entry such as "abc" leaves ok false. An empty box is no mistake worth a message; it just
    // gets the current size back.
    int32_t size = NumEditLogic::TypedNumberText(Text, false).toInt(&ok);
    if (!ok) {
        // Nothing is applied for a text that is no whole size; the box shows the size the text has again.
        if (!Text.trimmed().isEmpty())
            RefuseNumberInput(CBSize, QStringLiteral("„%1“ ist kein Schriftgrad. Geben Sie eine ganze Zahl wie 10 ein.")
                                          .arg(Text.trimmed().left(30)));
        UpdateCharButtons();
        return;
    }
    if (size < 1) {
        UpdateCharButtons(); // no font of less than a point
        return;
    }
    // Larger entries are not refused but lowered to the greatest size allowed.
    size = std::min(size, RichEditRtf::MaxPointSize);
    REText->SelAttributes()->SetSize(size);
    // Whether the text still fits is known only after the size is set, hence the test afterwards
    // and one undo step if it fails. The message comes after the undo, so the box and the text
    // already show the old size.
    if (!REText->LayoutFits()) {
        // The editor could not lay the text out at that size: the change goes back.
        REText->document()->undo();
        UpdateCharButtons();
        TExtDialog msg(this);
        msg.Title = QStringLiteral("Schriftgrad");
        msg.DialogType = mtWarning;
        msg.Info = {QStringLiteral("In %1 pt wäre der Text zu hoch für den Editor.").arg(FormatThousands(size)),
                    QStringLiteral("Wählen Sie einen kleineren Schriftgrad oder markieren Sie weniger Text.")};
        msg.Execute();
    }
    // Typing can go on in the text at once, also after a size that was taken back.
    REText->setFocus(Qt::OtherFocusReason);
}
