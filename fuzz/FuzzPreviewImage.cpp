// The thumbnail in a layout file's header as the picture plugin "tgl" and the desktop's thumbnailer
// read it: whatever the bytes, either a refusal with the reader's own error and an empty picture, or a
// picture within the thumbnail's limit; the stream at its end either way; and the fitted copy the
// thumbnailer writes.
#include "FuzzSetup.h"

#include "workspace/printing/PreviewImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TBytesStream stream(FuzzBytes(Data, Size));
    TPreviewImage preview;
    try {
        preview.LoadFromStream(&stream);
    } catch (const EInvalidGraphic&) {
        if (!preview.isNull() || stream.Position() != stream.Size())
            __builtin_trap();
        return 0;
    }
    if (preview.isNull() || int64_t(preview.width()) * preview.height() > MaxPreviewImagePixels ||
        stream.Position() != stream.Size())
        __builtin_trap();
    const QImage fitted = preview.Fitted(128);
    if (fitted.isNull() || fitted.width() > 128 || fitted.height() > 128)
        __builtin_trap();
    return 0;
}
