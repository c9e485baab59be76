/*
 * Carries an embedded object through loading, copying and saving as an opaque block of bytes, and
 * paints a notice where the object would appear. _Read takes the settings and a flag from the
 * value stream; one of the two _ReadObject overloads must run after it, because that flag decides
 * whether object data is taken at all. On saving, _Write stores a fresh flag derived from the
 * bytes held, and _WriteObject then puts out those same bytes. RegisterFeldObjekt hands these
 * steps to the field factory as callbacks.
 */
#include "fields/graphic/FeldObjekt.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QScopeGuard>
#include <QtEndian>

namespace {

// The object container's stream header: signature "BDOC", display aspect, length of the data behind.
constexpr int64_t KopfLaenge = 12;
// Compared after a little-endian read: the bytes 42 44 4F 43 in the stream, "BDOC", give
// 0x434F4442.
constexpr uint32_t Signatur = 0x434F4442;

} // namespace

const QString& TFeldObjekt::Hinweis()
{
    static const QString hinweis = QStringLiteral("Objekt-Feld:\n\rWird ab Version 5\n\rnicht mehr unterstützt!");
    return hinweis;
}

TFeldObjekt::TFeldObjekt(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetCanEdit(false);
    SetFeldType(ftObjekt);
    SetCanRotate(true);
}

TFeldObjekt::TFeldObjekt(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    SetCanEdit(false);
    CopyObjekt(Source);
}

TFeldObjekt::TFeldObjekt(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    SetCanEdit(false);
    CopyObjekt(Source);
}

TFeldObjekt::~TFeldObjekt() = default;

void TFeldObjekt::CopyObjekt(const TFeldBasis* Source)
{
    // A source of another field class leaves the object data, flags and distance of this field as
    // they are.
    const auto* quelle = dynamic_cast<const TFeldObjekt*>(Source);
    if (!quelle)
        return;
    FObjekt = quelle->FObjekt;
    FLoadObject = quelle->FLoadObject;
    FStretch = quelle->FStretch;
    SetAbstand(quelle->Abstand());
}

void TFeldObjekt::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    CopyObjekt(Source);
}

void TFeldObjekt::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    FStretch = Reader->ReadBoolean();
    // The distance was a whole number before sub-version 13; reading it with the wrong type would
    // break the reads after it.
    SetAbstand(Reader->SubVersion() < 13 ? static_cast<float>(Reader->ReadInteger())
                                         : static_cast<float>(Reader->ReadFloat()));
    FLoadObject = Reader->ReadBoolean();
}

void TFeldObjekt::_Write(TWriter* Writer)
{
    // The field is not edited here, yet it is written as it was read so that the layout keeps it.
    WriteFeldKopf(Writer);
    SetCanEdit(true);
    // The guard takes the flag back on every way out, a throwing write included.
    const auto zurueck = qScopeGuard([this] { SetCanEdit(false); });
    TFeldFlaeche::_Write(Writer);
    Writer->WriteBoolean(FStretch);
    Writer->WriteFloat(Abstand());
    // Written from the bytes held, not from FLoadObject, so that the flag agrees with what
    // _WriteObject puts out.
    Writer->WriteBoolean(HasObjekt());
}

void TFeldObjekt::_ReadObject(TStream* Stream)
{
    if (!FLoadObject)
        return;
    // Counts header and data together: with 20 bytes left, a length of up to 8 passes the check
    // below.
    const int64_t rest = Stream->Size() - Stream->Position();
    if (rest < KopfLaenge)
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    QByteArray daten = Stream->ReadBytes(KopfLaenge);
    if (qFromLittleEndian<uint32_t>(daten.constData()) != Signatur)
        throw EReadError(QStringLiteral("Die Daten eines Objekt-Feldes in der Layoutdatei sind beschädigt."));
    const int64_t laenge = qFromLittleEndian<int32_t>(daten.constData() + 8);
    if (laenge < 0 || laenge > rest - KopfLaenge)
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    // The header stays in front of the data, so _WriteObject can write the block back unchanged.
    // FObjekt is set last; a read error leaves its former value.
    daten += Stream->ReadBytes(laenge);
    FObjekt = daten;
}

void TFeldObjekt::_ReadObject(TReader* Reader)
{
    if (!FLoadObject)
        return;
    // ReadValue consumes the type mark, so the bytes must follow directly. Unlike the stream
    // overload, this one does not check the container's header.
    if (Reader->ReadValue() != vaBinary)
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    FObjekt = Reader->ReadBinaryBytes();
}

void TFeldObjekt::_WriteObject(TStream* Stream) const
{
    if (HasObjekt())
        Stream->WriteBytes(FObjekt);
}

void TFeldObjekt::PaintHinweis(TMyGraphics* Graphics, const TGPRectF& Rect, float Angle)
{
    TGraphicsStateGuard guard(Graphics);
    if (Angle != 0)
        Graphics->RotateTransform(-Angle);
    const TFontInfo standard;
    // A field without an area, or an area without a current font, falls back to the default font.
    const TFontInfo* font = Bereich() && Bereich()->CurrentFontInfo() ? Bereich()->CurrentFontInfo() : &standard;
    DrawErrorBox(Graphics, font, Rect, Hinweis());
}

void TFeldObjekt::Paint(TMyGraphics* Graphics)
{
    PaintSurfaceWith(Graphics, [this](TMyGraphics* G, const TGPRectF& Rect, float A) { PaintHinweis(G, Rect, A); });
}

void TFeldObjekt::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintHinweis(Graphics, RelRect(), Angle());
}

void RegisterFeldObjekt()
{
    RegisterFeldKlasse(ftObjekt,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldObjekt(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldObjekt(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldObjekt(S, X, Y); },
                        [](TFeldBasis* Feld, TStream* Stream) { static_cast<TFeldObjekt*>(Feld)->_ReadObject(Stream); },
                        [](TFeldBasis* Feld, TStream* Stream) { static_cast<TFeldObjekt*>(Feld)->_WriteObject(Stream); },
                        [](TFeldBasis* Feld, TReader* Reader) {
                            // From sub-version 28 on nothing is taken from the reader here.
                            if (Reader->SubVersion() < 28)
                                static_cast<TFeldObjekt*>(Feld)->_ReadObject(Reader);
                        }});
}
