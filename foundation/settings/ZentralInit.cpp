// Start-up and shut-down of the program globals, and the two services that need the font
// descriptions and the drawing class.
#include "foundation/settings/Zentral.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/RegistryValues.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/Strukturen.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPainter>

void RegisterUsedFontInfo(const TFontInfo* FontInfo)
{
    // Without a description nothing is registered.
    if (!FontInfo)
        return;
    QFont F(FontInfo->Name());
    // QFont accepts only point sizes above zero, so a size of 0.4, which rounds to 0, becomes 1.
    F.setPointSize(int(std::max<int64_t>(1, Round(FontInfo->Size()))));
    F.setBold(FontInfo->Style().testFlag(fsBold));
    F.setItalic(FontInfo->Style().testFlag(fsItalic));
    F.setUnderline(FontInfo->Style().testFlag(fsUnderline));
    F.setStrikeOut(FontInfo->Style().testFlag(fsStrikeOut));
    // Only the family name ends up in the list; size and style matter just as far as they
    // influence which face is matched.
    RegisterUsedFont(F);
}

void DrawErrorBox(TMyGraphics* Graphics, const TGPFontInfo* FontInfo, const TGPRectF& Rect, const QString& Text)
{
    if (!Graphics || !FontInfo)
        return;
    // Grows the box by 10 on each side: a Rect at 100, 50 of 200 by 80 becomes 90, 40 of 220 by
    // 100. The pen, 10 wide and centred on that edge, thus stays 5 clear of Rect.
    const TGPRectF R(Rect.X - 10, Rect.Y - 10, Rect.Width + 20, Rect.Height + 20);
    const TGPPen Pen(0xFFFF0000, 10);
    Graphics->DrawRectangle(&Pen, R);
    Graphics->DrawLine(&Pen, R.X, R.Y, R.X + R.Width, R.Y + R.Height);
    Graphics->DrawLine(&Pen, R.X, R.Y + R.Height, R.X + R.Width, R.Y);
    const std::unique_ptr<TGPFont> Font = FontInfo->CreateFont(Graphics);
    TGPStringFormat Format;
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
    TGPRectF Bounds;
    // Unmeasured text still goes in the box, on the box's own background.
    if (Graphics->MeasureString(Text, -1, Font.get(), R, &Format, &Bounds) != Ok)
        Bounds = R;
    TGPSolidBrush* Brush = SharedBrush();
    // White goes over the crossing lines first and the red text on top of it. The brush is shared,
    // so its colour must be set before each use and may not be assumed from earlier.
    Brush->SetColor(0xFFFFFFFF);
    Graphics->FillRectangle(Brush, Bounds);
    Brush->SetColor(0xFFFF0000);
    Graphics->DrawString(Text, -1, Font.get(), Bounds, &Format, Brush);
}

namespace {

// Indexed by font kind, like Families and Glyphs in LoadFontKindBitmap and like FontKindBitmaps;
// the order must agree in all four.
const char* const FontKindResources[FontKindCount] = {"BM_FONT_DECORATIVE", "BM_FONT_MODERN", "BM_FONT_ROMAN",
                                                      "BM_FONT_SCRIPT",     "BM_FONT_SWISS",  "BM_FONT_SYMBOL",
                                                      "BM_FONT_DONTCARE"};

struct TCursorEntry {
    int32_t Id;
    const char* Name;
};

// InitZentral registers each row, so a further cursor takes one row with an unused Id and its
// resource. The Ids are written out because they jump from 209 to 301.
const TCursorEntry ToolCursors[] = {
    {202, "CR_ADDCTRLPTR"},      {203, "CR_DELCTRLPTR"},    {204, "CR_MOVECTRLPTR"},  {205, "CR_VERTCTRLPTR"},
    {206, "CR_LineRotate"},      {207, "CR_LineMove"},      {208, "CR_LineHMove"},    {209, "CR_LineVMove"},
    {301, "CR_ObjText"},         {302, "CR_ObjSammel"},     {303, "CR_ObjBild"},      {304, "CR_ObjFlaeche"},
    {305, "CR_ObjForm"},         {306, "CR_ObjLinie"},      {307, "CR_ObjGrafik"},    {308, "CR_ObjObjekt"},
    {309, "CR_ObjRahmen"},       {310, "CR_ObjKalender"},   {311, "CR_ObjKalBilder"}, {312, "CR_ObjTabelle"},
    {313, "CR_ObjStrichcode1D"}, {314, "CR_ObjWochenKal"},  {315, "CR_ObjNotizen"},   {316, "CR_ObjMengentext"},
    {317, "CR_ObjShape"},        {318, "CR_ObjGrafiktext"}, {319, "CR_ObjCLPGHS"},    {320, "CR_ObjStrichcode2D"},
    {321, "CR_ObjVarText"},      {322, "CR_ObjNWKTabelle"}, {323, "CR_ObjNWKTonnen"}, {324, "CR_ObjPassepartout"},
};

// The font-kind picture of the resources, or, while the program ships none, one drawn here: a "T"
// in a face of that kind.
TGPBitmap* LoadFontKindBitmap(int32_t Kind)
{
    // A null result and an Exception both lead on to the drawing. Kind is used as an index without
    // a check and must lie from 0 to FontKindCount - 1; the caller owns the bitmap.
    try {
        if (TGPBitmap* B = BitmapFromResource(QString::fromLatin1(FontKindResources[Kind]), RT_BITMAP))
            return B;
    } catch (const Exception&) {
        // not among the resources: drawn below
    }
    static const char* const Families[FontKindCount] = {"DejaVu Sans",  "Liberation Mono", "Liberation Serif",
                                                        "DejaVu Serif", "Liberation Sans", "DejaVu Sans",
                                                        "DejaVu Sans"};
    static const char16_t Glyphs[FontKindCount] = {u'T', u'T', u'T', u'T', u'T', u'\u03A9', u'?'};
    QImage Img(16, 16, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    P.setRenderHint(QPainter::TextAntialiasing);
    QFont F(QString::fromLatin1(Families[Kind]));
    F.setPixelSize(14);
    // Kinds 0, 5 and 6 share a family, so bold italics set 0 apart, and the other two have glyphs
    // of their own.
    F.setBold(Kind == 0);
    F.setItalic(Kind == 0 || Kind == 3);
    P.setFont(F);
    P.setPen(Kind == 5 ? QColor(0x80, 0, 0) : QColor(0, 0, 0x80));
    P.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(Glyphs[Kind])));
    // The painter has to let go of the image before it is handed on.
    P.end();
    return new TGPBitmap(Img);
}

} // namespace

void InitZentral(const QString& ProgramFilesDir)
{
    // Steps 1, 2 and 12 (help file name, classic dialogs, help contexts of the colour dialog) belong to
    // the application shell and the colour dialog here; they do not exist yet.
    LayoutSubVersion = 37;
    // The order counts from here on: the names must be set before the folders are filled, and the
    // folders filled before textures and structures are loaded from them.
    SetGlobalFolders(ProgramFilesDir);
    EnsureUserPatternFolders();
    const QStringList Exts = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("png"),
                              QStringLiteral("gif")};
    LoadTextureLibrary(PatternFolder, Exts);
    if (GlobalStrukturen)
        GlobalStrukturen->Load(StructureFolder, Exts);
    for (const TCursorEntry& C : ToolCursors)
        RegisterScreenCursor(C.Id, LoadCursorResource(QString::fromLatin1(C.Name)));
    EnsureSettingsFolder();
    const auto MakeFontList = [] {
        // Sorting comes with dupIgnore because a TStringList checks for duplicates only while it
        // is sorted; adding a font again then changes nothing.
        auto* L = new TStringList();
        L->SetSorted(true);
        L->SetDuplicates(dupIgnore);
        return L;
    };
    // Deleting first lets InitZentral run again without leaking the earlier list. The new list
    // must exist before FillSymbolFontList, which otherwise returns without filling anything. Its
    // exception, when there is no GUI application, also leaves the steps below undone.
    delete SymbolFontList;
    SymbolFontList = MakeFontList();
    FillSymbolFontList();
    delete UsedFontList;
    UsedFontList = MakeFontList();
    for (int32_t I = 0; I < FontKindCount; ++I) {
        delete FontKindBitmaps[I];
        FontKindBitmaps[I] = LoadFontKindBitmap(I);
    }
    FieldClipboardFormat = RegisterClipboardFormat(QStringLiteral("KLT: VXM-Field"));
}

// Here the name means the global variable, which must already be filled; in the overload above,
// the parameter hides it.
void InitZentral() { InitZentral(ProgramFilesDir); }

void DoneZentral()
{
    // Taken by reference so that the array entries themselves become null. With all pointers null,
    // a second call deletes nothing, and RegisterUsedFont quietly does nothing.
    for (TGPBitmap*& B : FontKindBitmaps) {
        delete B;
        B = nullptr;
    }
    delete SymbolFontList;
    SymbolFontList = nullptr;
    delete UsedFontList;
    UsedFontList = nullptr;
}
