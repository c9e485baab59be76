/*
 * Offers the system clipboard through numeric formats, each translated to a MIME type. Changes
 * collect in a pending set, which starts as a copy of the clipboard's content, and Publish hands
 * it over once the last Close has balanced every Open. Reads prefer the pending set, so a caller
 * sees its own changes before they are published. TExtClipboard adds streams, dropped files and
 * HTML text on top, and ExtClipboard creates its shared instance on demand.
 */
#include "foundation/settings/ExtClipboard.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <cstring>

namespace {

struct TFormatTable {
    QHash<QString, uint16_t> ByName; // lower-case name
    QHash<uint16_t, QString> Mime;
    // Numbers are given out upward from here, so they stay clear of the predefined CF_ formats.
    uint16_t Next = 0xC000;
};

TFormatTable& Formats()
{
    static TFormatTable T;
    return T;
}

const QString WmfMime = QStringLiteral("image/x-wmf");
const QString EmfMime = QStringLiteral("image/x-emf");

QString MimeFromName(const QString& Name)
{
    // "KLT: VXM-Field" -> application/x-kalto-vxm-field
    QString S = Name.toLower();
    // The prefix is dropped and each run of other characters becomes one hyphen: "KLT: HTML-Text"
    // gives application/x-kalto-html-text.
    if (S.startsWith(QStringLiteral("klt:")))
        S = S.mid(4);
    QString Out;
    for (QChar C : S.trimmed()) {
        if ((C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9'))
            Out += C;
        else if (!Out.endsWith(u'-'))
            Out += u'-';
    }
    return "application/x-kalto-" + Out;
}

QClipboard* SystemClipboard()
{
    // QGuiApplication::clipboard needs a GUI application; without one the callers get null and
    // work on the pending set alone.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

uint16_t RegisterClipboardFormat(const QString& Name)
{
    TFormatTable& T = Formats();
    // Names differing only in case share one number, and registering a name again returns the
    // number it already has.
    const QString Key = Name.toLower();
    if (auto It = T.ByName.find(Key); It != T.ByName.end())
        return *It;
    // Zero means "no format". It has no MIME type, so HasFormat answers false for it and PutFormat
    // raises an exception.
    if (T.Next == 0xFFFF || Name.isEmpty())
        return 0;
    const uint16_t F = T.Next++;
    T.ByName.insert(Key, F);
    T.Mime.insert(F, MimeFromName(Name));
    return F;
}

QString ClipboardFormatMimeType(uint16_t Format)
{
    switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return QStringLiteral("text/plain");
    case CF_BITMAP: return QStringLiteral("application/x-qt-image");
    case CF_METAFILEPICT: return WmfMime;
    case CF_ENHMETAFILE: return EmfMime;
    case CF_HDROP: return QStringLiteral("text/uri-list");
    default: return Formats().Mime.value(Format);
    }
}

// ---------------------------------------------------------------- TClipboard

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

const QMimeData* TClipboard::Current() const
{
    // The result belongs to the pending set or to the clipboard. Callers must not delete it or
    // keep it past the next change.
    if (FPending)
        return FPending.get();
    QClipboard* C = SystemClipboard();
    return C ? C->mimeData() : nullptr;
}

QMimeData* TClipboard::Pending()
{
    if (!FPending) {
        // Start from what the clipboard holds, so that added formats keep the others.
        auto Copy = std::make_unique<QMimeData>();
        if (const QMimeData* Cur = Current()) {
            for (const QString& F : Cur->formats())
                Copy->setData(F, Cur->data(F));
            // The image is held as an object rather than as bytes of a format, so it is copied
            // separately.
            if (Cur->hasImage())
                Copy->setImageData(Cur->imageData());
        }
        FPending = std::move(Copy);
    }
    return FPending.get();
}

void TClipboard::Publish()
{
    // Does nothing while an Open is outstanding or when nothing was changed, so opening and
    // closing just to read leaves the clipboard alone.
    if (FOpenCount > 0 || !FPending)
        return;
    QClipboard* C = SystemClipboard();
    if (C)
        C->setMimeData(FPending.release());
    // Without a system clipboard the pending set is dropped here. Otherwise release has already
    // passed its ownership to the clipboard.
    FPending.reset();
}

void TClipboard::Open() { ++FOpenCount; }

void TClipboard::Close()
{
    // A Close without an Open is ignored, which keeps the count from falling below zero.
    if (FOpenCount == 0)
        return;
    --FOpenCount;
    Publish();
}

void TClipboard::Clear()
{
    // An empty set replaces the pending one, so formats added afterwards do not bring back the old
    // content.
    FPending = std::make_unique<QMimeData>();
    Publish();
}

bool TClipboard::HasFormat(uint16_t Format) const
{
    const QMimeData* D = Current();
    if (!D)
        return false;
    // Pictures, text and files are asked for by kind, since Qt can offer them under several MIME
    // types.
    switch (Format) {
    case CF_BITMAP: return D->hasImage();
    case CF_TEXT:
    case CF_UNICODETEXT: return D->hasText();
    case CF_HDROP: return D->hasUrls();
    default: {
        const QString Mime = ClipboardFormatMimeType(Format);
        return !Mime.isEmpty() && D->hasFormat(Mime);
    }
    }
}

QByteArray TClipboard::GetBuffer(uint16_t Format) const
{
    const QMimeData* D = Current();
    const QString Mime = ClipboardFormatMimeType(Format);
    return D && !Mime.isEmpty() ? D->data(Mime) : QByteArray();
}

void TClipboard::PutFormat(uint16_t Format, const QByteArray& Data)
{
    const QString Mime = ClipboardFormatMimeType(Format);
    if (Mime.isEmpty())
        throw Exception(QStringLiteral("Zwischenablage unterstützt das Format %1 nicht").arg(Format));
    // Only fills the pending set. The caller has to hold the clipboard open and close it for the
    // data to be published.
    Pending()->setData(Mime, Data);
}

void TClipboard::SetBuffer(uint16_t Format, const QByteArray& Data)
{
    // Open holds back publishing, so clearing and filling reach the system as one change. The
    // catch block closes again, because an unbalanced count would block every later Publish.
    Open();
    try {
        Clear();
        PutFormat(Format, Data);
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

QString TClipboard::AsText() const
{
    const QMimeData* D = Current();
    return D ? D->text() : QString();
}

void TClipboard::SetAsText(const QString& Text)
{
    Open();
    Clear();
    Pending()->setText(Text);
    Close();
}

// ---------------------------------------------------------------- TExtClipboard

namespace {
TExtClipboard* GInstance = nullptr;
}

TExtClipboard::TExtClipboard()
    : FGraphicExts(QStringLiteral(".bmp.png.jpg.jpeg.tif.tiff")), FMetaExts(QStringLiteral(".wmf.emf"))
{}

TExtClipboard::~TExtClipboard()
{
    // Only the shared instance is forgotten; destroying another object leaves the pointer alone.
    if (GInstance == this)
        GInstance = nullptr;
}

void TExtClipboard::SetMemoryStream(uint16_t Format, TMemoryStream* MemStream)
{
    SetBuffer(Format, MemStream->ToBytes());
}

bool TExtClipboard::GetMemoryStream(uint16_t Format, TMemoryStream* MemStream)
{
    // The stream is emptied first, so a missing format leaves it empty and returns false.
    MemStream->Clear();
    Open();
    bool Ok = false;
    if (HasFormat(Format)) {
        const QByteArray Data = GetBuffer(Format);
        MemStream->WriteBytes(Data);
        // Writing left the position at the end; readers expect to start at the front.
        MemStream->SetPosition(0);
        Ok = true;
    }
    Close();
    return Ok;
}

void TExtClipboard::AddBuffer(uint16_t Format, const void* Buffer, int32_t Size)
{
    // QByteArray takes a negative size as a request to measure up to the first zero byte, which
    // could read past the buffer.
    if (Size < 0)
        Size = 0;
    Open();
    try {
        PutFormat(Format, QByteArray(static_cast<const char*>(Buffer), Size));
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TExtClipboard::ReadDroppedFiles(TStrings* List)
{
    List->Clear();
    const QMimeData* D = Current();
    if (D && D->hasUrls())
        for (const QUrl& Url : D->urls())
            if (Url.isLocalFile())
                List->Add(Url.toLocalFile());
    // The file manager lists the clicked file first; it belongs after the others.
    if (List->Count() > 1) {
        // Three files C, A, B come out as A, B, C.
        const QString First = List->Strings(0);
        List->Delete(0);
        List->Add(First);
    }
}

bool TExtClipboard::GetGraphicFiles(TStrings* Files)
{
    ReadDroppedFiles(Files);
    // Runs backward, because deleting an entry moves up those behind it.
    for (int I = Files->Count() - 1; I >= 0; --I)
        if (!IsGraphicFile(Files->Strings(I)))
            Files->Delete(I);
    return Files->Count() > 0;
}

bool TExtClipboard::GetMetaFiles(TStrings* Files)
{
    ReadDroppedFiles(Files);
    for (int I = Files->Count() - 1; I >= 0; --I)
        if (!IsMetaFile(Files->Strings(I)))
            Files->Delete(I);
    return Files->Count() > 0;
}

int32_t TExtClipboard::CountDroppedFiles(bool Meta)
{
    TStringList Files;
    // The comma operator fills and filters the list before its count is read.
    return Meta ? (GetMetaFiles(&Files), Files.Count()) : (GetGraphicFiles(&Files), Files.Count());
}

bool TExtClipboard::HasGraphic()
{
    int32_t N = 0;
    return HasGraphic(N);
}

bool TExtClipboard::HasGraphic(int32_t& FileCount)
{
    // A count of zero with the result true means that the picture itself is on the clipboard and
    // not a file.
    FileCount = 0;
    if (HasFormat(CF_BITMAP))
        return true;
    FileCount = CountDroppedFiles(false);
    return FileCount > 0;
}

bool TExtClipboard::HasMetafile()
{
    int32_t N = 0;
    return HasMetafile(N);
}

bool TExtClipboard::HasMetafile(int32_t& FileCount)
{
    FileCount = 0;
    // No system here turns an enhanced metafile into a metafile picture on the clipboard: either is one.
    if (HasFormat(CF_METAFILEPICT) || HasFormat(CF_ENHMETAFILE))
        return true;
    FileCount = CountDroppedFiles(true);
    return FileCount > 0;
}

bool TExtClipboard::IsGraphicFile(const QString& FileName) const
{
    const QString Ext = ExtractFileExt(FileName).toLower();
    // The empty extension needs its own test, because every string contains the empty one. The
    // list is in lower case, hence the toLower above.
    return !Ext.isEmpty() && FGraphicExts.contains(Ext);
}

bool TExtClipboard::IsMetaFile(const QString& FileName) const
{
    const QString Ext = ExtractFileExt(FileName).toLower();
    return !Ext.isEmpty() && FMetaExts.contains(Ext);
}

namespace {

QByteArray HtmlBytes(const QString& Value)
{
    // UTF-16 with the low byte first and a closing zero unit: "A" becomes 41 00 00 00.
    QByteArray B(qsizetype(Value.size() + 1) * 2, '\0');
    for (qsizetype I = 0; I < Value.size(); ++I) {
        const char16_t U = Value[I].unicode();
        B[2 * I] = char(U & 0xFF);
        B[2 * I + 1] = char(U >> 8);
    }
    return B;
}

} // namespace

void TExtClipboard::SetHtmlText(const QString& Value) { SetBuffer(HtmlClipboardFormat(), HtmlBytes(Value)); }

// Keeps the other formats on the clipboard, whereas SetHtmlText replaces them.
void TExtClipboard::AddHtmlText(const QString& Value)
{
    const QByteArray B = HtmlBytes(Value);
    AddBuffer(HtmlClipboardFormat(), B.constData(), int32_t(B.size()));
}

QString TExtClipboard::GetHtmlText()
{
    Open();
    const QByteArray B = GetBuffer(HtmlClipboardFormat());
    Close();
    QString S;
    // Stops at the zero unit or at the end of the data, and a single byte left over is ignored.
    for (qsizetype I = 0; I + 1 < B.size(); I += 2) {
        // The casts to uint8_t keep bytes from 0x80 up from being extended with their sign and
        // spoiling the other half.
        const char16_t U = char16_t(uint8_t(B[I]) | (uint8_t(B[I + 1]) << 8));
        if (U == 0)
            break;
        S += QChar(U);
    }
    return S;
}

TExtClipboard* ExtClipboard()
{
    // The instance lives until FreeExtClipboard; callers must not delete it.
    if (!GInstance)
        GInstance = new TExtClipboard();
    return GInstance;
}

uint16_t HtmlClipboardFormat()
{
    // Registered once on first use, so writers and readers share the same number.
    static const uint16_t F = RegisterClipboardFormat(QStringLiteral("KLT: HTML-Text"));
    return F;
}

void FreeExtClipboard()
{
    // Deleting null does nothing, so a second call is harmless. A later ExtClipboard call creates
    // a new instance.
    delete GInstance; // the destructor forgets it
}
