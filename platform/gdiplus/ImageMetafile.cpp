// TGPMetafile: a picture that must be a metafile.
#include "platform/gdiplus/Image.h"

TGPMetafile::TGPMetafile(const QString& FileName)
{
    // The kind is tested only after a successful load: a readable bitmap ends in GenericError,
    // while a failed load does not reach this Fail call.
    if (LoadFile(FileName) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPMetafile::TGPMetafile(TStream* Stream)
{
    if (LoadStream(Stream) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPMetafile::TGPMetafile(const QByteArray& Bytes)
{
    if (LoadBytes(Bytes) == Ok && FKind != TKind::Metafile)
        Fail(GenericError);
}

TGPImage* TGPMetafile::Clone() const { return TGPImage::Clone(); }
