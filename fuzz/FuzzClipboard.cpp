// Clipboard content from other programs or other copies of this one: the first byte chooses the
// format, the rest is put on the clipboard and pasted as the program pastes it (fields into the
// active layer, formatted text at a caret, dropped files, the private HTML text).
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "foundation/settings/ExtClipboard.h"
#include "platform/rtl/Lists.h"
#include "text/formatted/MyFormCaret.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const QByteArray bytes = FuzzBytes(Data + 1, Size - 1);
    switch (Data[0] % 4) {
    case 0:
    case 1: {
        TFuzzDocument doc;
        ExtClipboard()->SetBuffer(Data[0] % 2 ? VXMFieldClipboardFormat() : TGAFieldClipboardFormat(), bytes);
        Refusable([&] { (void)doc.Felder.ClipboardPaste(doc.Layout->LayoutEtikett1()); });
        break;
    }
    case 2: {
        StartFuzzApplication();
        auto text = std::make_unique<TMyFormText>(QStringLiteral("Arial"), 10, false, false);
        text->SetText(QStringLiteral("ab «Name» cd\rzwei"), btjustLeft);
        text->FormatText(2000, 500);
        TMyFormCaretPos caret(text.get());
        caret.MoveTextStart();
        caret.MoveRight();
        Refusable([&] {
            if (caret.SelRange()->InsertClipboardData(bytes)) {
                caret.MoveTextEnd();
                (void)caret.SelRange()->ClipboardData();
            }
        });
        break;
    }
    case 3: {
        StartFuzzApplication();
        TExtClipboard* clipboard = ExtClipboard();
        clipboard->SetBuffer(HtmlClipboardFormat(), bytes);
        (void)clipboard->GetHtmlText();
        clipboard->SetBuffer(CF_HDROP, bytes);
        TStringList files;
        (void)clipboard->GetGraphicFiles(&files);
        (void)clipboard->GetMetaFiles(&files);
        break;
    }
    }
    return 0;
}
