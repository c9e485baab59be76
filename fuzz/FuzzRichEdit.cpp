// RTF into the rich edit of the text dialogs: the whole content set from the input and written back,
// the selection's character and paragraph formats read, numbers set on all of it, the whole copied and
// pasted at the end, the control painted, the input pasted as RTF at a caret, and pasted as another
// program's HTML and plain text.
#include "FuzzSetup.h"

#include "ui/controls/richedit/MyRichEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > 65536)
        return 0; // layout time grows with the text; the RTF target takes longer inputs
    static TMyRichEdit* edit = [] {
        // A refused paste says so in a window nobody closes here.
        TCustomRichEdit2::PasteRefusedHook() = [](QWidget*, const QString&) {};
        return new TMyRichEdit(); // lives until the process ends, with the application
    }();
    const QByteArray bytes = FuzzBytes(Data, Size);
    Refusable([&] {
        edit->SetFormatedText(bytes);
        (void)edit->FormatedText();
        edit->selectAll();
        (void)edit->GetParaFormat();
        (void)edit->SelAttributes();
        (void)edit->Lines()->Count();
        edit->Paragraph()->SetNumbering(nusNumbers);
        edit->selectAll();
        edit->CopyToClipboard();
        edit->SetSelStart(edit->document()->characterCount() - 1);
        edit->PasteFromClipboard();
        (void)edit->grab();
        (void)edit->FormatedText();
        edit->SetSelStart(1);
        edit->SetSelLength(2);
        edit->SetSelText(QString::fromLatin1(bytes.startsWith("{\\rtf") ? bytes : "{\\rtf1 " + bytes + "}"));
        (void)edit->FormatedText();
        auto* foreign = new QMimeData;
        foreign->setHtml(QString::fromUtf8(bytes));
        foreign->setText(QString::fromUtf8(bytes));
        QGuiApplication::clipboard()->setMimeData(foreign);
        edit->PasteFromClipboard();
        (void)edit->FormatedText();
    });
    edit->SetFormatedText(QByteArray());
    return 0;
}
