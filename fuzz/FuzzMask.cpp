// Edit masks as stored in dialogs' settings and field records: the input is "mask\nvalue\nkeys"; the
// mask is parsed in both dialects, the value formatted into it and taken out again, and the keys typed,
// deleted and pasted with the caret moving about.
#include "FuzzSetup.h"

#include "platform/vcl/EditMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QStringList parts = QString::fromUtf8(FuzzBytes(Data, Size)).split(u'\n');
    // Missing lines come out as empty strings and lines after the third are ignored, so an input
    // without a line break is a mask alone.
    const QString source = parts.value(0), value = parts.value(1), keys = parts.value(2);
    for (const TMaskDialect dialect : {TMaskDialect::Platform, TMaskDialect::Extended}) {
        Refusable([&] {
            const TEditMask mask(source, dialect);
            // Positions outside the mask are asked for on purpose: a Count() of 3 is probed from
            // -1 to 4.
            for (int32_t p = -1; p <= mask.Count() + 1; ++p) {
                QChar out;
                (void)mask.Accepts(p, value.isEmpty() ? QChar(u'1') : value[0], out);
                (void)mask.TakesSpace(p);
                (void)mask.FillChar(p);
                (void)mask.Hint(p);
                (void)mask.NextInput(p);
                (void)mask.PrevInput(p);
            }
            const QString shown = mask.FormatText(value, true);
            (void)mask.FormatText(value, false);
            (void)mask.ExtractText(shown);
            (void)mask.Conform(value);
            (void)mask.Validate(shown);
            (void)mask.IsBlank(shown);
            (void)mask.Complete(value, true);
            // Editing starts from the blank text with the caret at 0 and nothing selected;
            // CheckCursor then adjusts that state before the first key.
            TMaskEditState s{mask.BlankText(), 0, 0};
            MaskEditing::CheckCursor(mask, s);
            // The character's code picks the action: 'b' (98, remainder 0) moves left, while 'a'
            // (97, remainder 6) is typed as itself.
            for (const QChar c : keys) {
                switch (c.unicode() % 7) {
                case 0: MaskEditing::MoveLeft(mask, s); break;
                case 1: MaskEditing::MoveRight(mask, s); break;
                // Bit 3 of the code sets the flag: 'd' (100) passes false, 'k' (107) true.
                case 2: MaskEditing::DeleteKey(mask, s, c.unicode() & 8); break;
                // Carets run from -5 to 34, so SetCursor also gets places outside the text; 'e'
                // (101) asks for 16.
                case 3: MaskEditing::SetCursor(mask, s, int32_t(c.unicode() % 40) - 5); break;
                case 4: MaskEditing::ClearRange(mask, s, s.SelStart, int32_t(c.unicode() % 5)); break;
                case 5: MaskEditing::Paste(mask, s, value); break;
                default: (void)MaskEditing::InputChar(mask, s, c);
                }
                // After every key the selection must lie within the text, its end included. The
                // trap stops the process at the key that broke this.
                if (s.SelStart < 0 || s.SelStart > s.Text.size() || s.SelLength < 0 ||
                    s.SelStart + s.SelLength > s.Text.size())
                    __builtin_trap();
            }
        });
    }
    return 0;
}
