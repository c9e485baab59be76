/*
 * Keeps a WMF or EMF picture as raw bytes in a layout field and loads, saves, copies and paints
 * it. MetafileLength sizes a picture from its header, and LoadMetafile, TakeMetafile and the
 * stream reader compare that claim with the bytes at hand before storing them. Where the bytes lie
 * in a layout depends on its sub-version: _Read takes them itself from 17 on, while for older
 * files the hooks set up in RegisterFeldGrafik fetch them after _Read, relying on the flag and
 * sub-version it stored. Painting parses the stored bytes afresh each time.
 */
#include "document/fields/FeldGrafik.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/MetafileCheck.h"
#include "platform/rtl/ByteOrder.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString GrafikHinweis = QStringLiteral("Grafik kann nicht\n\rangezeigt werden!");

} // namespace

// Looks at header fields only, so the first bytes of a larger stream are enough: at most 52 for
// EMF and 22 + 18 = 40 for a placeable WMF. The result is merely what the header claims; callers
// must compare it with the size they really have.
int64_t MetafileLength(const QByteArray& Head)
{
    if (Head.size() >= 52 && ReadLe32(Head, 0) == 1 && ReadLe32(Head, 40) == 0x464D4520) // EMF header record
        return ReadLe32(Head, 48);
    qsizetype start = 0;
    if (Head.size() >= 22 && ReadLe32(Head, 0) == 0x9AC6CDD7) // placeable header
        start = 22;
    // A plain WMF header starts at 0, one behind a placeable header at 22; its 18 bytes must be
    // there in full.
    if (Head.size() >= start + 18) {
        const uint16_t typ = ReadLe16(Head, start);
        const uint16_t kopf = ReadLe16(Head, start + 2);
        // WMF counts in 16-bit words, so 1000 words behind a placeable header make 22 + 1000 * 2 =
        // 2022 bytes. Widening before the multiplication keeps large counts from overflowing.
        if ((typ == 1 || typ == 2) && kopf == 9)
            return start + int64_t{ReadLe32(Head, start + 6)} * 2;
    }
    return 0;
}

TFeldGrafik::TFeldGrafik(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    SetFeldType(ftGrafik);
    SetCanRotate(true);
}

TFeldGrafik::TFeldGrafik(const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldGrafik(Bereich, Preview, PosX, PosY)
{
    FGrafik = NamedFileBytes(FileName);
    const QFileInfo info(FileName);
    FDatei = info.fileName();
    // The slash belongs to the stored path, because FullName joins path and name without adding
    // one.
    FPfad = info.absolutePath() + '/';
    SetIstNeu(false);
}

// The base constructor cannot reach the members of this class, so the graphic part is copied here
// once they exist.
TFeldGrafik::TFeldGrafik(const TFeldBasis* Source) : TFeldFlaeche(Source) { CopyGrafik(Source); }

TFeldGrafik::TFeldGrafik(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    CopyGrafik(Source);
}

TFeldGrafik::~TFeldGrafik() = default;

void TFeldGrafik::CopyGrafik(const TFeldBasis* Source)
{
    // A source of another field kind leaves the graphic values alone, so CopyValues then carries
    // over just what the base class takes.
    const auto* quelle = dynamic_cast<const TFeldGrafik*>(Source);
    if (!quelle)
        return;
    FGrafik = quelle->FGrafik;
    FPfad = quelle->FPfad;
    FDatei = quelle->FDatei;
    FIntern = quelle->FIntern;
    FStretch = quelle->FStretch;
    SetAbstand(quelle->Abstand());
}

void TFeldGrafik::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    CopyGrafik(Source);
}

void TFeldGrafik::LoadFromFile(const QString& FileName)
{
    // The names must be set before loading, since LoadMetafile finds the file through FullName.
    // The bytes change only if that file is accepted.
    const QFileInfo info(FileName);
    FDatei = info.fileName();
    FPfad = info.absolutePath() + '/';
    LoadMetafile();
}

bool TFeldGrafik::TakeMetafile(const QByteArray& Bytes)
{
    // A metafile cut short announces more bytes than it has.
    const int64_t laenge = MetafileLength(Bytes);
    if (laenge <= 0 || laenge > Bytes.size() || TGPMetafile(Bytes).GetLastStatus() != Ok)
        return false;
    FGrafik = Bytes;
    return true;
}

bool TFeldGrafik::TryLoadFromFile(const QString& FileName, QString& Error)
{
    const TRegularFile file = ReadRegularFile(FileName, MaxPictureFileBytes());
    if (!file.Ok()) {
        Error = RegularFileProblem(QDir::toNativeSeparators(FileName), file, MaxPictureFileBytes());
        return false;
    }
    if (!TakeMetafile(file.Bytes)) {
        Error = QStringLiteral("Die Datei \"%1\" enthält keine lesbare Grafik (WMF oder EMF).\n"
                               "Bitte wählen Sie eine unbeschädigte Grafikdatei aus.")
                    .arg(QDir::toNativeSeparators(FileName));
        return false;
    }
    // Reached only once the bytes were taken, so names and picture change together.
    const QFileInfo info(FileName);
    FDatei = info.fileName();
    FPfad = info.absolutePath() + '/';
    return true;
}

void TFeldGrafik::LoadMetafile()
{
    // An old layout names the file, and a layout may come from anyone: only a metafile is taken, and of
    // it only its own records, so no other file of the user's is saved into the next layout.
    const QByteArray bytes = NamedFileBytes(FullName());
    const int64_t laenge = MetafileLength(bytes);
    if (laenge <= 0 || laenge > bytes.size())
        return;
    // Data behind the announced end is cut off before the check: a 5000-byte file whose header
    // says 3000 keeps 3000 bytes.
    const QByteArray grafik = bytes.left(laenge);
    // The length does not tell which format was found, so passing either check is enough.
    if (GdipCodecs::EmfWellFormed(grafik) || GdipCodecs::WmfWellFormed(grafik))
        FGrafik = grafik;
}

void TFeldGrafik::LoadFromClipboard()
{
    TStringList dateien;
    if (ExtClipboard()->GetMetaFiles(&dateien) && dateien.Count() > 0)
        LoadFromFile(dateien.Strings(0));
}

void TFeldGrafik::_ReadGrafik(TStream* Stream)
{
    // A picture kept as an outside file takes nothing from the stream, whose position stays put
    // for the next field.
    if (!FIntern) {
        LoadMetafile();
        return;
    }
    // No length is stored in front of the picture. Up to 64 bytes are peeked to work it out, then
    // the position is put back and exactly one metafile is read, which leaves the stream right
    // behind it.
    const int64_t pos = Stream->Position();
    const QByteArray kopf = Stream->ReadBytes(std::min<int64_t>(64, Stream->Size() - pos));
    const int64_t laenge = MetafileLength(kopf);
    Stream->SetPosition(pos);
    if (laenge <= 0 || laenge > Stream->Size() - pos)
        throw EReadError(QStringLiteral("Ungültige Grafik in der Layoutdatei."));
    FGrafik = Stream->ReadBytes(laenge);
}

void TFeldGrafik::_ReadGrafik(TReader* Reader)
{
    if (!FIntern) {
        LoadMetafile();
        return;
    }
    if (Reader->ReadValue() != vaBinary)
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    FGrafik = Reader->ReadBinaryBytes();
}

void TFeldGrafik::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    const int32_t sub = Reader->SubVersion();
    FReadSubVersion = sub;
    // The order of reads must mirror _Write. Sub-versions from 17 on have no such flag, as their
    // picture is part of the field's values.
    if (sub <= 16)
        FIntern = Reader->ReadBoolean();
    FStretch = Reader->ReadBoolean();
    FDatei = Reader->ReadString();
    FPfad = Reader->ReadString();
    // The distance was a whole number up to sub-version 12 and is a float after that.
    SetAbstand(sub <= 12 ? static_cast<float>(Reader->ReadInteger()) : static_cast<float>(Reader->ReadFloat()));
    if (sub >= 17) {
        FIntern = true;
        const int32_t n = Reader->ReadInteger();
        if (n < 0)
            throw EReadError(QStringLiteral("Ungültige Grafik in der Layoutdatei."));
        FGrafik = Reader->ReadBytes(n);
    } else if (!FIntern) {
        // The metafile was kept as a file of its own; it is taken in now and saved with the layout.
        LoadMetafile();
    }
}

void TFeldGrafik::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    Writer->WriteBoolean(FStretch);
    Writer->WriteString(FDatei);
    Writer->WriteString(FPfad);
    Writer->WriteFloat(Abstand());
    // The count goes ahead of the bytes so that _Read needs no metafile header; an empty picture
    // is written as 0 with nothing behind it.
    Writer->WriteInteger(static_cast<int32_t>(FGrafik.size()));
    Writer->Write(FGrafik.constData(), FGrafik.size());
}

void TFeldGrafik::FreeMoveBitmap()
{
    TFeldFlaeche::FreeMoveBitmap();
    // A plain move keeps the show bitmap, while a resize drops it too, as it was made for the old
    // size.
    if (SizeChanged())
        FreeShowBitmap();
}

void TFeldGrafik::PaintGrafik(TMyGraphics* Graphics, const TGPRectF& Rect, float Angle)
{
    if (FGrafik.isEmpty())
        return;
    TGPMetafile bild(FGrafik);
    TGPRectF r = Rect;
    InsetContentRect(r);
    // Restores the graphics state on each way out, including the early return below, so the
    // rotation does not reach later drawing.
    TGraphicsStateGuard guard(Graphics);
    if (Angle != 0)
        Graphics->RotateTransform(-Angle);
    if (bild.GetLastStatus() != Ok) {
        // Damaged bytes, or a metafile its converter gave up on: the label shows that its graphic is
        // missing instead of printing without it unnoticed.
        const TFontInfo standard;
        // The fallback font lives until the function returns, so the pointer stays valid while the
        // box is drawn.
        const TFontInfo* font = Bereich() && Bereich()->CurrentFontInfo() ? Bereich()->CurrentFontInfo() : &standard;
        DrawErrorBox(Graphics, font, r, GrafikHinweis);
        return;
    }
    if (FStretch)
        Graphics->DrawImage(&bild, r);
    else
        Graphics->DrawScaledImage(&bild, r);
}

void TFeldGrafik::Paint(TMyGraphics* Graphics)
{
    PaintSurfaceWith(Graphics, [this](TMyGraphics* G, const TGPRectF& Rect, float A) { PaintGrafik(G, Rect, A); });
}

void TFeldGrafik::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintGrafik(Graphics, RelRect(), Angle());
}

void TFeldGrafik::RemoveImagePathInfos()
{
    TFeldFlaeche::RemoveImagePathInfos();
    // Just the folder goes; the file name and the bytes stay, so the picture can still be painted.
    FPfad.clear();
}

void RegisterFeldGrafik()
{
    DescribeFieldKind(ftGrafik).ToolAction = QStringLiteral("AcFelderGrafik");
    RegisterFeldKlasse(ftGrafik,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldGrafik(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldGrafik(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldGrafik(S, X, Y); },
                        [](TFeldBasis* Feld, TStream* Stream) {
                            auto* grafik = static_cast<TFeldGrafik*>(Feld);
                            // Files of sub-versions 13 to 16 keep the metafiles of graphic fields outside groups
                            // behind the value stream as well; without such data the field stays empty.
                            if (grafik->ReadSubVersion() >= 13) {
                                // A grouped field got its picture inline, and one loaded from its
                                // outside file needs none. Before sub-version 13 this test is
                                // skipped, so missing data behind an internal graphic raises
                                // EReadError.
                                if (grafik->Gruppe() || grafik->HasGraphic() || Stream->Position() >= Stream->Size())
                                    return;
                            }
                            grafik->_ReadGrafik(Stream);
                        },
                        {},
                        // Graphic fields nested in old group records carry their metafile inline.
                        [](TFeldBasis* Feld, TReader* Reader) {
                            // From sub-version 17 on _Read has already taken the bytes; reading
                            // again would swallow the group's next value.
                            if (Reader->SubVersion() <= 16)
                                static_cast<TFeldGrafik*>(Feld)->_ReadGrafik(Reader);
                        }});
    TFieldPicture& grafik = DescribeFieldKind(ftGrafik).Picture;
    grafik.Metafiles = true;
    grafik.FromFile = [](const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
        return new TFeldGrafik(FileName, Bereich, Preview, X, Y);
    };
    // The casts in these hooks are unchecked, so they must be handed a field of this kind.
    grafik.HasPicture = [](const TFeldBasis* Feld) { return static_cast<const TFeldGrafik*>(Feld)->HasGraphic(); };
    grafik.Load = [](TFeldBasis* Feld, const QString& FileName) { static_cast<TFeldGrafik*>(Feld)->LoadFromFile(FileName); };
}
