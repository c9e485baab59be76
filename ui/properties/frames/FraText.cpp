/*
 * Connects a text memo and its font tool panel to a text field. Each edit in the memo goes
 * straight into the field and restarts a timer; when that fires, the field's layout is dropped,
 * the host is called and the text direction frame gets the new text. Changes made in the panel
 * reach the host at once, without the timer. SetInfos must bind a field first, and FUpdating keeps
 * its own filling of the memo from counting as an edit.
 */
#include "ui/properties/frames/FraText.h"

#include "fields/text/FeldTextBasis.h"
#include "fields/text/ui/FraTextInfos.h"
#include "platform/vcl/Timer.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Ctrl+minus puts the conditional hyphen at the caret instead of a minus.
class TTrennstellenTaste : public QObject {
public:
    using QObject::QObject;
    // Returning true consumes the key press, so the memo does not process the combination as well.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
                if (auto* memo = qobject_cast<QPlainTextEdit*>(Watched))
                    memo->insertPlainText(QString(QChar(Trennstelle)));
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

TFraText::TFraText(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBText = new TKalGroupBox(this);
    GBText->SetCaption(QStringLiteral(" Text: "));
    GBText->setProperty("HelpContext", 161);
    haupt->addWidget(GBText);
    auto* innen = new QVBoxLayout(GBText);
    PnSchrift = new TSchriftWerkzeuge(GBText);
    innen->addWidget(PnSchrift);
    MmText = new TPromptMemo(GBText);
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmText->setFont(QFont(QStringLiteral("Arial"), 10));
    // The filter is a child of the memo and is deleted with it.
    MmText->installEventFilter(new TTrennstellenTaste(MmText));
    innen->addWidget(MmText, 1);
    Timer1 = new TTimer(this);
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject*) { TimerFired(); };
    MmText->OnChange = [this](TObject*) { MemoChanged(); };
    PnSchrift->InsertText = [this](const QString& text) { MmText->insertPlainText(text); };
    // The selected text, or the first line of the memo if nothing is selected.
    PnSchrift->SampleText = [this] {
        const QString auswahl = MmText->textCursor().selectedText();
        return auswahl.isEmpty() ? MmText->Text().section(u'\n', 0, 0) : auswahl;
    };
    // The panel has already dropped the field's layout at this point, so the change is passed on
    // directly instead of through NotifyChange.
    PnSchrift->OnChanged = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
    PnSchrift->OnMemoFont = [this](TObject*) { UpdateMemoFont(); };
}

TFraText::~TFraText() = default;

// OrgFeld must not be null, as its text and alignment are read at once.
void TFraText::SetInfos(TFeldTextBasis* OrgFeld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos,
                        const QString& Prompt)
{
    FOrgFeld = OrgFeld;
    FFraSchrift = FraSchrift;
    FFraTextInfos = FraTextInfos;
    FUpdating = true;
    const auto ende = qScopeGuard([this] { FUpdating = false; });
    MmText->SetPrompt(QString(Prompt).replace(u'\r', u'\n'));
    MmText->SetText(FeldToEditorText(OrgFeld->Text()));
    MmText->SetAlignment(OrgFeld->TextInfo()->AktHorzAlignment());
    // The style buttons show the text font from the start.
    PnSchrift->SetFeld(OrgFeld, FraSchrift);
    // Has to follow SetFeld, because the panel derives the memo font from its bound field.
    UpdateMemoFont();
}

void TFraText::NotifyChange()
{
    if (!FOrgFeld)
        return;
    FOrgFeld->ResetTextChars();
    if (OnChange)
        OnChange(this);
}

void TFraText::UpdateMemoFont()
{
    QFont f = MmText->font();
    f.setFamily(PnSchrift->MemoFontName());
    MmText->setFont(f);
}

// Switching the timer off and on restarts the 500 ms: edits at 0 and 300 ms lead to a single
// report at about 800 ms.
void TFraText::MemoChanged()
{
    if (FUpdating || !FOrgFeld)
        return;
    Timer1->SetEnabled(false);
    FOrgFeld->SetText(EditorToFeldText(MmText->Text()));
    Timer1->SetEnabled(true);
}

// The timer is stopped first, so it fires once per pause in typing.
void TFraText::TimerFired()
{
    Timer1->SetEnabled(false);
    NotifyChange();
    if (FFraTextInfos && FOrgFeld)
        FFraTextInfos->TextChanged(FOrgFeld->Text());
}
