// TMyFormText, TMyFormTextParagraph and TMyFormTextPart: the model of formatted text, its
// attributes and their defaults, copying, and the conversion from and to plain text.
#include "text/formatted/MyFormText.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/Math.h"
#include "text/formatted/FormTextFonts.h"

#include <bit>
#include <cmath>

// Models rich text as a tree: a text owns paragraphs, a paragraph owns parts, and a part is a run
// of characters with one attribute set and a terminator for what follows it. Parts share attribute
// sets until one changes, and attributes equal to the text's default font or colour are stored as
// unset, so the Akt getters look them up through the parent chain. SetText parses plain text into
// this tree and AsString writes it out. Fonts, pieces and values live in a separate layout object
// made on demand, so UpdateFont has to run after attribute changes.
int32_t TenthMMToCaretPixels(float X)
{
    // 254 tenths of a millimetre make one inch, so at 96 pixels per inch an X of 254 gives 96 *
    // 1.5 = 144.
    return int32_t(Round(double(X) / 254.0 * TMyGraphics::ScreenPixelsPerInch() * 1.5));
}

// Inverse of TenthMMToCaretPixels up to its rounding to whole numbers: at 96 pixels per inch 100
// becomes 57 there, and 57 comes back as about 100.5.
float CaretPixelsToTenthMM(float P) { return P * 254.0f / float(TMyGraphics::ScreenPixelsPerInch()) / 1.5f; }

// ---------------------------------------------------------------- attributes

// Sizes compare as stored, bit for bit, so that parts sharing attributes write back what they read.
bool TMyFormTextStyle::operator==(const TMyFormTextStyle& Other) const
{
    // The bit comparison makes a NaN size equal to itself, which a float comparison would not,
    // while 0.0 and -0.0 count as different.
    return Bold.Raw() == Other.Bold.Raw() && Italic.Raw() == Other.Italic.Raw() && Uppercase == Other.Uppercase &&
        SmallCaps == Other.SmallCaps && Underline.Raw() == Other.Underline.Raw() && UnderWord == Other.UnderWord &&
        UnderColor == Other.UnderColor && FontColor == Other.FontColor && BackColor == Other.BackColor &&
        FontName == Other.FontName && std::bit_cast<uint32_t>(FontSize) == std::bit_cast<uint32_t>(Other.FontSize);
}

namespace {

// The default attributes, one set shared by every part that has no others.
const QSharedDataPointer<TMyFormTextStyle>& DefaultStyle()
{
    // The static pointer holds a reference of its own, so a part sharing this set is not its sole
    // owner and a write through the part's pointer detaches a copy instead of changing the
    // defaults.
    static const QSharedDataPointer<TMyFormTextStyle> style(new TMyFormTextStyle);
    return style;
}

} // namespace

TMyFormTextPartLayout::TMyFormTextPartLayout() = default;
TMyFormTextPartLayout::~TMyFormTextPartLayout() = default;

// ---------------------------------------------------------------- part

TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* Parent, TMFTTerminator Terminator)
    : FParent(Parent), FStyle(DefaultStyle()), FTerminator(Terminator)
{}

// Takes over terminator and attributes but not the text; Clone adds the text, while SetText uses
// the empty result to continue a run after a variable or function.
TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source)
    : TMyFormTextPart(Parent, Source->FTerminator.Get())
{
    // Copies the stored terminator as it is, where the delegated constructor received just the
    // value that Get() returns.
    FTerminator = Source->FTerminator;
    CopyAttributes(Source);
}

// A space is held as the terminator with empty text, not as a character, the same form SetText
// gives a space before a variable. GetText puts it back, so the part still reads as one space.
TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source, QChar Ch)
    : TMyFormTextPart(Parent, mfttNone)
{
    CopyAttributes(Source);
    if (Ch == u' ')
        FTerminator = mfttSpace;
    else
        FText = QString(Ch);
}

TMyFormTextPart::~TMyFormTextPart() = default;

// Copies the pointer, not the attributes: both parts use one set until either of them changes a
// value.
void TMyFormTextPart::CopyAttributes(const TMyFormTextPart* Source) { FStyle = Source->FStyle; }

// The layout stays behind, so the clone starts without font and pieces and needs UpdateFont before
// Font() can be relied on.
std::unique_ptr<TMyFormTextPart> TMyFormTextPart::Clone(TMyFormTextParagraph* Parent) const
{
    auto part = std::make_unique<TMyFormTextPart>(Parent, this);
    part->FText = FText;
    return part;
}

// Null for a part without a paragraph; the setters and Akt getters then work without defaults.
TMyFormText* TMyFormTextPart::FormText() const { return FParent ? FParent->Parent() : nullptr; }

void TMyFormTextPart::SetText(const QString& Text, TMFTTerminator Terminator)
{
    FText = Text;
    FTerminator = Terminator;
}

// The default font's name is stored as an empty string, so the part follows a later change of the
// default. With default "Arial", setting "Arial" stores "" and setting "Times" stores "Times".
void TMyFormTextPart::SetFontName(const QString& Value)
{
    const TMyFormText* text = FormText();
    SetStoredFontName(text && text->DefaultFont() && Value == text->DefaultFont()->Fontname() ? QString() : Value);
}

// A changed attribute makes the part's attributes its own; an equal one leaves them shared.
void TMyFormTextPart::SetStoredFontName(const QString& Value)
{
    if (Style().FontName != Value)
        OwnStyle().FontName = Value;
}

// A size exactly equal to the default font's is stored as MftDefaultSize, so the part keeps
// following the default.
void TMyFormTextPart::SetFontSize(float Value)
{
    const TMyFormText* text = FormText();
    const float size =
        text && text->DefaultFont() && Value == text->DefaultFont()->FontSize() ? MftDefaultSize : Value;
    // Compared by bits like the style's operator==, so setting a stored NaN again does not detach
    // the shared attributes.
    if (std::bit_cast<uint32_t>(Style().FontSize) != std::bit_cast<uint32_t>(size))
        OwnStyle().FontSize = size;
}

// Stores bsIndefinite when the value matches the default font. With a bold default, bsTrue is
// stored as bsIndefinite and bsFalse as bsFalse; passing bsIndefinite returns the part to the
// default.
void TMyFormTextPart::SetBold(TBoolState Value)
{
    const TMyFormText* text = FormText();
    const bool isDefault =
        text && text->DefaultFont() && Value != bsIndefinite && (Value == bsTrue) == text->DefaultFont()->Bold();
    const TStoredBoolState state = isDefault ? bsIndefinite : Value;
    if (Style().Bold.Raw() != state.Raw())
        OwnStyle().Bold = state;
}

// Follows the same rule as SetBold, measured against the default font's italic flag.
void TMyFormTextPart::SetItalic(TBoolState Value)
{
    const TMyFormText* text = FormText();
    const bool isDefault =
        text && text->DefaultFont() && Value != bsIndefinite && (Value == bsTrue) == text->DefaultFont()->Italic();
    const TStoredBoolState state = isDefault ? bsIndefinite : Value;
    if (Style().Italic.Raw() != state.Raw())
        OwnStyle().Italic = state;
}

// A stored 0 means the text's default colour, so passing either 0 or the default colour itself
// makes the part follow the default.
void TMyFormTextPart::SetFontColor(uint32_t Value)
{
    const TMyFormText* text = FormText();
    const uint32_t color = text && Value == text->DefaultColor() ? 0u : Value;
    if (Style().FontColor != color)
        OwnStyle().FontColor = color;
}

// The text's defaults play no part in this flag, so the value is stored as given; the comparison
// just avoids detaching shared attributes for nothing.
void TMyFormTextPart::SetUppercase(bool Value)
{
    if (Style().Uppercase != Value)
        OwnStyle().Uppercase = Value;
}

void TMyFormTextPart::SetSmallCaps(bool Value)
{
    if (Style().SmallCaps != Value)
        OwnStyle().SmallCaps = Value;
}

void TMyFormTextPart::SetUnderline(TStoredUnderline Value)
{
    if (Style().Underline.Raw() != Value.Raw())
        OwnStyle().Underline = Value;
}

void TMyFormTextPart::SetUnderWord(bool Value)
{
    if (Style().UnderWord != Value)
        OwnStyle().UnderWord = Value;
}

// A value of 0 makes the underline take the font colour, as AktUnderlineColor resolves it.
void TMyFormTextPart::SetUnderColor(uint32_t Value)
{
    if (Style().UnderColor != Value)
        OwnStyle().UnderColor = Value;
}

void TMyFormTextPart::SetBackColor(uint32_t Value)
{
    if (Style().BackColor != Value)
        OwnStyle().BackColor = Value;
}

// Goes back to the shared default set. Text, terminator and the font already in the layout stay
// until UpdateFont picks the font anew.
void TMyFormTextPart::SetDefault() { FStyle = DefaultStyle(); }

// Goes through the setters, so whatever matches the text's default font ends up unset rather than
// fixed in the part. The colour in FontInfo is not applied, and FontInfo must not be null.
void TMyFormTextPart::ChangeFont(const TGPFontInfo* FontInfo)
{
    SetFontName(FontInfo->Name());
    SetFontSize(FontInfo->Size());
    SetBold(FontInfo->Bold() ? bsTrue : bsFalse);
    SetItalic(FontInfo->Italic() ? bsTrue : bsFalse);
}

// The part's own name wins, then the default font's; without either the result is empty, which
// UpdateFont replaces with a fixed family.
QString TMyFormTextPart::AktFontName() const
{
    if (!Style().FontName.isEmpty())
        return Style().FontName;
    const TMyFormText* text = FormText();
    return text && text->DefaultFont() ? text->DefaultFont()->Fontname() : QString();
}

// A stored size of 0 or less (or not a number) has no font; it lays out at the default size and
// is kept for writing back.
static bool UsableSize(float Size) { return std::isfinite(Size) && Size > 0; }

// An unusable stored size falls through to the default font's size, and to 10 when there is no
// default font.
float TMyFormTextPart::AktFontSize() const
{
    if (UsableSize(Style().FontSize))
        return Style().FontSize;
    const TMyFormText* text = FormText();
    return text && text->DefaultFont() ? text->DefaultFont()->FontSize() : 10.0f;
}

// bsIndefinite defers to the default font, and counts as not bold when there is none.
bool TMyFormTextPart::AktBold() const
{
    if (Style().Bold.Get() != bsIndefinite)
        return Style().Bold.Get() == bsTrue;
    const TMyFormText* text = FormText();
    return text && text->DefaultFont() && text->DefaultFont()->Bold();
}

bool TMyFormTextPart::AktItalic() const
{
    if (Style().Italic.Get() != bsIndefinite)
        return Style().Italic.Get() == bsTrue;
    const TMyFormText* text = FormText();
    return text && text->DefaultFont() && text->DefaultFont()->Italic();
}

// Tries the stored colour, then the text's default, then opaque black for a part outside any text.
uint32_t TMyFormTextPart::AktFontColor() const
{
    if (Style().FontColor != 0)
        return Style().FontColor;
    const TMyFormText* text = FormText();
    return text ? text->DefaultColor() : 0xFF000000;
}

// An unset underline colour follows the font colour, which may itself come from the text's
// default.
uint32_t TMyFormTextPart::AktUnderlineColor() const
{
    return Style().UnderColor != 0 ? Style().UnderColor : AktFontColor();
}

// Brings the layout's font in line with the attributes. The setters change just the attributes, so
// until this runs Font() still gives the earlier font.
void TMyFormTextPart::UpdateFont()
{
    const TMyFormText* text = FormText();
    TMyFormTextFont* def = text ? text->DefaultFont() : nullptr;
    const TMyFormTextStyle& style = Style();
    // With no font attribute of its own the part uses the default font object directly and needs
    // no lookup. The size test is UsableSize, so a stored NaN or negative size also counts as
    // unset.
    if (def && style.FontName.isEmpty() && !UsableSize(style.FontSize) && style.Bold.Get() == bsIndefinite &&
        style.Italic.Get() == bsIndefinite) {
        OwnLayout().Font = def;
        return;
    }
    QString name = AktFontName();
    if (name.isEmpty())
        name = QStringLiteral("Arial");
    // Mixes own and inherited values: with default Arial 10 and a part that is just set to bold,
    // this asks for Arial, 10, bold, not italic.
    OwnLayout().Font = FormTextFonts()->GetFont(name, AktFontSize(), AktBold(), AktItalic());
}

// A TextPart ending in mfttVarBreak, as variables and functions do, does not match. Shared sets
// are recognised by pointer before the values are compared. Fonts are compared as objects, and a
// part that has no font yet is not held to differ.
bool TMyFormTextPart::HasSameAttributes(const TMyFormTextPart* TextPart) const
{
    const TMyFormTextFont* font = Font();
    const TMyFormTextFont* other = TextPart->Font();
    return TextPart->Terminator() != mfttVarBreak && (SharesStyle(TextPart) || Style() == TextPart->Style()) &&
        (font == other || !font || !other);
}

// Turns the terminator back into characters; a paragraph end becomes CR LF, while none and
// mfttVarBreak add nothing.
QString TMyFormTextPart::GetText() const
{
    switch (FTerminator.Get()) {
    case mfttSpace: return FText + u' ';
    case mfttReturn: return FText + u'\n';
    case mfttParaEnd: return FText + QStringLiteral("\r\n");
    default: return FText;
    }
}

QString TMyFormTextPart::AsString() const { return GetText(); }

// Counts a space or return as one character but a paragraph end as none, so this can be less than
// the length of GetText: "ab" with mfttParaEnd counts 2 where GetText gives 4 characters.
int32_t TMyFormTextPart::GetTextLength() const
{
    const TMFTTerminator t = FTerminator.Get();
    return CharCount() + (t == mfttSpace || t == mfttReturn ? 1 : 0);
}

int32_t TMyFormTextPart::GetPartIdx() const { return FParent ? FParent->IndexOfPart(this) : -1; }

// Works from the laid out pieces, so it returns 0 before layout. If the last piece ends in a
// terminator, a space is reported as a space and others as 0; the text's own last character counts
// just when that piece has none.
char16_t TMyFormTextPart::GetLastChar() const
{
    if (Pieces().empty())
        return 0;
    const TMyFormTextSubPart* last = Pieces().back().get();
    if (last->Terminator() != mfttNone)
        return last->Terminator() == mfttSpace ? u' ' : 0;
    return FText.isEmpty() ? 0 : FText.back().unicode();
}

bool TMyFormTextPart::IsLineEnd() const { return !Pieces().empty() && Pieces().back()->IsLineEnd(); }

// Drops the pieces and the region but keeps the layout object, with its font and the value of a
// variable or function.
void TMyFormTextPart::ClearSubParts()
{
    if (FLayout) {
        FLayout->SubParts.clear();
        FLayout->Region.reset();
    }
}

// Creates the layout on first write; readers such as Pieces and LayoutValue accept a null FLayout
// instead of creating one.
TMyFormTextPartLayout& TMyFormTextPart::OwnLayout()
{
    if (!FLayout)
        FLayout = std::make_unique<TMyFormTextPartLayout>();
    return *FLayout;
}

// The static empty vector lets a part without layout return a reference too.
const std::vector<std::unique_ptr<TMyFormTextSubPart>>& TMyFormTextPart::Pieces() const
{
    static const std::vector<std::unique_ptr<TMyFormTextSubPart>> none;
    return FLayout ? FLayout->SubParts : none;
}

// ---------------------------------------------------------------- variable and function parts

namespace {

// The one character of variable and function parts, one copy shared by all of them.
const QString& VarCharText()
{
    static const QString text = QString(QChar(MftVarChar));
    return text;
}

} // namespace

// FText holds one placeholder character while the name is kept apart. Source may be null, and the
// variable then keeps the default attributes.
TMyFormTextVariable::TMyFormTextVariable(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source,
                                         const QString& VarName)
    : TMyFormTextPart(Parent, mfttVarBreak), FVarName(VarName)
{
    if (Source)
        CopyAttributes(Source);
    FText = VarCharText();
}

// Passing this as Source shares the attributes. The value is in the layout and is not copied, so
// the clone starts with an empty one.
std::unique_ptr<TMyFormTextPart> TMyFormTextVariable::Clone(TMyFormTextParagraph* Parent) const
{
    auto part = std::make_unique<TMyFormTextVariable>(Parent, this, FVarName);
    part->FText = FText;
    part->FTerminator = FTerminator;
    return part;
}

// Writes the name between guillemets, the form SetText reads back as a variable, whereas GetText
// gives the placeholder character.
QString TMyFormTextVariable::AsString() const { return u'\u00AB' + FVarName + u'\u00BB'; }

// Returns a reference, hence the static empty string for a part that has no layout yet.
static const QString& LayoutValue(const TMyFormTextPartLayout* Layout)
{
    static const QString none;
    return Layout ? Layout->Value : none;
}

const QString& TMyFormTextVariable::VarText() const { return LayoutValue(FLayout.get()); }

// Built like a variable: the function text is kept apart from the placeholder in FText, and a null
// Source leaves the default attributes.
TMyFormTextFunction::TMyFormTextFunction(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source,
                                         const QString& FuncText)
    : TMyFormTextPart(Parent, mfttVarBreak), FFuncText(FuncText)
{
    if (Source)
        CopyAttributes(Source);
    FText = VarCharText();
}

std::unique_ptr<TMyFormTextPart> TMyFormTextFunction::Clone(TMyFormTextParagraph* Parent) const
{
    auto part = std::make_unique<TMyFormTextFunction>(Parent, this, FFuncText);
    part->FText = FText;
    part->FTerminator = FTerminator;
    return part;
}

const QString& TMyFormTextFunction::FuncValue() const { return LayoutValue(FLayout.get()); }

// ---------------------------------------------------------------- paragraph

TMyFormTextParagraph::TMyFormTextParagraph(TMyFormText* Parent, bool CreatePart)
    : FParent(Parent), FLines(std::make_unique<TMyFormTextLines>())
{
    // An empty part carrying the paragraph end makes the paragraph complete at once. Callers
    // passing false, as Clone and SetText do, add the parts themselves.
    if (CreatePart)
        AddPart(std::make_unique<TMyFormTextPart>(this, mfttParaEnd));
}

// Takes over the parent and the formatting but no parts, unlike Clone, and does not enter the new
// paragraph in the parent's list.
TMyFormTextParagraph::TMyFormTextParagraph(const TMyFormTextParagraph* Source)
    : FParent(Source->FParent), FLines(std::make_unique<TMyFormTextLines>())
{
    CopyAttributes(Source);
}

TMyFormTextParagraph::~TMyFormTextParagraph()
{
    // Lines refer to the parts' sub-parts.
    FLines.reset();
    FParts.clear();
}

// Clone and the copying constructor both rely on this list, so a formatting field added to the
// class has to be added here or copies lose it.
void TMyFormTextParagraph::CopyAttributes(const TMyFormTextParagraph* Source)
{
    Justification = Source->Justification;
    MarginTop = Source->MarginTop;
    MarginBottom = Source->MarginBottom;
    IndentFirst = Source->IndentFirst;
    IndentLeft = Source->IndentLeft;
    IndentRight = Source->IndentRight;
    LineDistance = Source->LineDistance;
    Proportional = Source->Proportional;
    MinLineHeight = Source->MinLineHeight;
    Leading = Source->Leading;
    BackColor = Source->BackColor;
}

// The copied parts get the new paragraph as parent, so their defaults resolve through Parent's
// text and not through the source's.
std::unique_ptr<TMyFormTextParagraph> TMyFormTextParagraph::Clone(TMyFormText* Parent,
                                                                  const TMyFormTextParagraph* Source)
{
    auto para = std::make_unique<TMyFormTextParagraph>(Parent, false);
    para->CopyAttributes(Source);
    for (const auto& part : Source->FParts)
        para->AddPart(part->Clone(para.get()));
    return para;
}

QString TMyFormTextParagraph::AsString() const
{
    QString s;
    for (const auto& part : FParts)
        s += part->AsString();
    return s;
}

// Adds up GetTextLength, so the paragraph end is not counted and the result can be smaller than
// the length of AsString.
int32_t TMyFormTextParagraph::CharCount() const
{
    int32_t n = 0;
    for (const auto& part : FParts)
        n += part->GetTextLength();
    return n;
}

// Searches by address from the front and returns -1 for null or for a part that belongs elsewhere.
int32_t TMyFormTextParagraph::IndexOfPart(const TMyFormTextPart* Part) const
{
    for (size_t i = 0; i < FParts.size(); ++i)
        if (FParts[i].get() == Part)
            return int32_t(i);
    return -1;
}

// Takes ownership and resets the parent, because a part finds its text, and with it the default
// font and colour, through its paragraph.
void TMyFormTextParagraph::AddPart(std::unique_ptr<TMyFormTextPart> Part)
{
    Part->SetParent(this);
    FParts.push_back(std::move(Part));
}

void TMyFormTextParagraph::InsertPart(int32_t Index, std::unique_ptr<TMyFormTextPart> Part)
{
    Part->SetParent(this);
    // An index out of range is moved to the nearest end: with 3 parts, -1 inserts at the front and
    // 9 appends.
    FParts.insert(FParts.begin() + std::clamp<int32_t>(Index, 0, PartsCount()), std::move(Part));
}

// Hands ownership to the caller. Index must be valid, as it is not clamped here, and the part goes
// on naming this paragraph as its parent until it is added to another.
std::unique_ptr<TMyFormTextPart> TMyFormTextParagraph::ExtractPart(int32_t Index)
{
    FLines->Clear(); // the lines may hold the part's sub-parts
    auto part = std::move(FParts[size_t(Index)]);
    FParts.erase(FParts.begin() + Index);
    return part;
}

int32_t TMyFormTextParagraph::GetParaIdx() const { return FParent ? FParent->IndexOfPara(this) : -1; }

// ---------------------------------------------------------------- text

TMyFormText::TMyFormText() = default;

// Starts with one paragraph holding an empty end part, so a new text already has a place for
// input. FontInfo must not be null.
TMyFormText::TMyFormText(const TGPFontInfo* FontInfo) : TMyFormText()
{
    FDefaultFont = FormTextFonts()->GetFont(FontInfo);
    FDefaultColor = FontInfo->Color();
    AddPara(std::make_unique<TMyFormTextParagraph>(this, true));
}

TMyFormText::TMyFormText(const QString& FontName, float FontSize, bool Bold, bool Italic) : TMyFormText()
{
    FDefaultFont = FormTextFonts()->GetFont(FontName, FontSize, Bold, Italic);
    FDefaultColor = 0xFF000000;
    AddPara(std::make_unique<TMyFormTextParagraph>(this, true));
}

// Gives an empty name when the family cannot be read, and the constructor below passes that on to
// the font lookup.
static QString FamilyNameOf(const TGPFont* Font)
{
    TGPFontFamily family;
    return Font->GetFamily(&family) == Ok ? family.GetFamilyName() : QString();
}

TMyFormText::TMyFormText(const TGPFont* Font)
    : TMyFormText(FamilyNameOf(Font), Font->GetSize(), (Font->GetStyle() & FontStyleBold) != 0,
                  (Font->GetStyle() & FontStyleItalic) != 0)
{}

TMyFormText::~TMyFormText() = default;

// A null font leaves the default colour as it was, and setting the same font again changes
// nothing. Parts keep their laid out fonts until their UpdateFont runs.
void TMyFormText::SetDefaultFont(TMyFormTextFont* Value)
{
    if (Value == FDefaultFont)
        return;
    FDefaultFont = Value;
    if (FDefaultFont)
        FDefaultColor = FDefaultFont->FontInfo()->Color();
}

// Takes the colour from FontInfo even if the lookup returns the font already in use, where
// SetDefaultFont would return early.
void TMyFormText::ChangeDefaultFont(const TGPFontInfo* FontInfo)
{
    FDefaultFont = FormTextFonts()->GetFont(FontInfo);
    FDefaultColor = FontInfo->Color();
}

void TMyFormText::Assign(const TMyFormText* Source)
{
    // Without this test, clearing the paragraphs below would destroy the source before it was
    // copied.
    if (Source == this)
        return;
    FDefaultFont = Source->FDefaultFont;
    FDefaultColor = Source->FDefaultColor;
    FParagraphs.clear();
    // Cloned with this text as parent, so the copies share nothing with the source that a change
    // here could reach, apart from attribute sets that detach on write.
    for (const auto& para : Source->FParagraphs)
        FParagraphs.push_back(TMyFormTextParagraph::Clone(this, para.get()));
}

// Makes this text a working copy: it takes over the original's content now, and UpdateOrgFormText
// copies it back later. A null original ends the link and leaves the content alone.
void TMyFormText::SetOrgFormText(TMyFormText* OrgFormText)
{
    FOrgFormText = OrgFormText;
    if (OrgFormText)
        Assign(OrgFormText);
}

void TMyFormText::UpdateOrgFormText()
{
    if (FOrgFormText)
        FOrgFormText->Assign(this);
}

QString TMyFormText::AsString() const
{
    QString s;
    for (const auto& para : FParagraphs)
        s += para->AsString();
    return s;
}

// Cuts the first paragraph at the CR that its end part writes. A return inside the paragraph is
// written as LF and therefore stays in the result.
QString TMyFormText::FirstLineText() const
{
    if (FParagraphs.empty())
        return {};
    const QString s = FParagraphs.front()->AsString();
    const qsizetype cr = s.indexOf(u'\r');
    return cr < 0 ? s : s.left(cr);
}

// Just a text of exactly one paragraph can be empty, so two blank paragraphs do not count.
// Characters up to the space are ignored, which covers the closing CR LF, while the guillemets
// around a variable count as content.
bool TMyFormText::IsEmpty() const
{
    if (FParagraphs.size() != 1)
        return false;
    // Part by part: a long text is known not to be empty at its first letter.
    const TMyFormTextParagraph* para = FParagraphs.front().get();
    for (int32_t i = 0; i < para->PartsCount(); ++i)
        for (const QChar c : para->GetPart(i)->AsString())
            if (c.unicode() > u' ')
                return false;
    return true;
}

int32_t TMyFormText::IndexOfPara(const TMyFormTextParagraph* Paragraph) const
{
    for (size_t i = 0; i < FParagraphs.size(); ++i)
        if (FParagraphs[i].get() == Paragraph)
            return int32_t(i);
    return -1;
}

// Unlike AddPart this sets no parent, so the paragraph must have been created with this text as
// its parent.
void TMyFormText::AddPara(std::unique_ptr<TMyFormTextParagraph> Paragraph)
{
    FParagraphs.push_back(std::move(Paragraph));
}

// Clamps the index as InsertPart does, and likewise expects a paragraph that already names this
// text as parent.
void TMyFormText::InsertPara(int32_t Index, std::unique_ptr<TMyFormTextParagraph> Paragraph)
{
    FParagraphs.insert(FParagraphs.begin() + std::clamp<int32_t>(Index, 0, ParaCount()), std::move(Paragraph));
}

// Destroys the paragraph with its parts; Index must be valid, since it is not clamped.
void TMyFormText::DeletePara(int32_t Index) { FParagraphs.erase(FParagraphs.begin() + Index); }

// The handler fills result through the reference; without a handler the value is an empty string.
QString TMyFormText::VarRequest(const QString& VarName)
{
    QString result;
    if (OnVarRequest)
        OnVarRequest(this, VarName, result);
    return result;
}

QString TMyFormText::FuncRequest(const QString& FuncText)
{
    QString result;
    if (OnFuncRequest)
        OnFuncRequest(this, FuncText, result);
    return result;
}

// Without a handler no function text is accepted, so SetText keeps braces as ordinary characters.
bool TMyFormText::FuncTextOK(const QString& FuncText)
{
    bool result = false;
    if (OnFuncTextOK)
        OnFuncTextOK(this, FuncText, result);
    return result;
}

// Plain text to paragraphs. Variables are written «name» by AsString and »name« by older callers,
// so either guillemet opens a variable and either closes it; a variable left open at a return or
// at the end, and an empty one, stay as the characters that were typed.
void TMyFormText::SetText(const QString& Text, TBTJustification Justification)
{
    // Clearing comes before the test for empty input, so an empty string leaves a text with no
    // paragraphs at all.
    FParagraphs.clear();
    if (Text.isEmpty())
        return;
    auto newPara = [&] {
        auto p = std::make_unique<TMyFormTextParagraph>(this, false);
        p->Justification = Justification;
        return p;
    };
    auto para = newPara();
    // Collects the current run of plain characters; it joins the paragraph when a variable, a
    // function or the paragraph's end closes it.
    auto part = std::make_unique<TMyFormTextPart>(para.get(), mfttNone);
    bool inVar = false;
    QChar varOpen;
    QString varName;
    bool inFunc = false;
    QString funcText;

    // Ends the run in front of a variable or function and starts the next one. A final space moves
    // into the terminator: "Hi " is stored as "Hi" with mfttSpace.
    auto closePart = [&] {
        QString t = part->Text();
        if (t.endsWith(u' ')) {
            t.chop(1);
            part->SetText(t, mfttSpace);
        }
        // Has to be built before the move below, since it copies its attributes from the part
        // being closed.
        auto next = std::make_unique<TMyFormTextPart>(para.get(), part.get());
        next->SetTerminator(mfttNone);
        // An empty run is dropped, so two variables in a row get no empty part between them.
        if (!part->Text().isEmpty() || part->Terminator() != mfttNone)
            para->AddPart(std::move(part));
        part = std::move(next);
    };
    // Puts an unfinished function back as typed: "{ab" without a closing brace becomes those three
    // characters. Does nothing when no brace is open.
    auto flushFunc = [&] {
        if (inFunc)
            part->SetText(part->Text() + u'{' + funcText);
        inFunc = false;
    };
    auto flushVar = [&] {
        if (inVar)
            part->SetText(part->Text() + varOpen + varName);
        inVar = false;
    };
    // At most one of the two states is open here, so the order of the flushes does not matter. The
    // last part is added even if empty, because it carries the paragraph end. Both para and part
    // are moved away, so the loop must replace them before it goes on.
    auto endPara = [&] {
        flushFunc();
        flushVar();
        part->SetTerminator(mfttParaEnd);
        para->AddPart(std::move(part));
        AddPara(std::move(para));
    };

    for (const QChar c : Text) {
        // Inside a variable, braces are part of the name; just CR, LF and the guillemets are
        // treated specially.
        if (inVar) {
            if (c == u'\r') {
                endPara();
                para = newPara();
                part = std::make_unique<TMyFormTextPart>(para.get(), mfttNone);
            } else if (c == u'\n') {
            } else if (c == u'\u00AB' || c == u'\u00BB') {
                inVar = false;
                if (varName.isEmpty()) {
                    part->SetText(part->Text() + varOpen + c);
                    continue;
                }
                const TMyFormTextPart* attributes = part.get();
                // Built before closePart, which replaces the part whose attributes it takes, and
                // added after it, so that the preceding text comes first. "Hi «name»!" gives "Hi"
                // with a space, the variable, then "!" with the paragraph end.
                auto var = std::make_unique<TMyFormTextVariable>(para.get(), attributes, varName);
                closePart();
                para->AddPart(std::move(var));
            } else {
                varName += c;
            }
            continue;
        }
        switch (c.unicode()) {
        // CR alone breaks the paragraph, so CR LF counts as one break and a single LF adds
        // nothing.
        case u'\n': break;
        case u'\r':
            endPara();
            para = newPara();
            part = std::make_unique<TMyFormTextPart>(para.get(), mfttNone);
            break;
        case u'{':
            // A second opening brace turns the first into text: "{a{b}" leaves "{a" as characters
            // and offers "b" as the function.
            flushFunc();
            funcText.clear();
            inFunc = true;
            break;
        case u'}':
            if (inFunc) {
                // A rejected function text stays in the run with both braces; an accepted one
                // follows the same build, close, add order as a variable.
                if (FuncTextOK(funcText)) {
                    auto func = std::make_unique<TMyFormTextFunction>(para.get(), part.get(), funcText);
                    closePart();
                    para->AddPart(std::move(func));
                } else {
                    part->SetText(part->Text() + u'{' + funcText + u'}');
                }
                inFunc = false;
            } else {
                part->SetText(part->Text() + c);
            }
            break;
        case u'\u00AB':
        case u'\u00BB':
            // A guillemet ends an open function as plain text, so a function cannot contain a
            // variable.
            flushFunc();
            inVar = true;
            varOpen = c;
            varName.clear();
            break;
        default:
            if (inFunc)
                funcText += c;
            else
                part->SetText(part->Text() + c);
        }
    }
    // Closes the last paragraph, which has no CR of its own: "a" gives one paragraph, and "a"
    // followed by CR gives a second, empty one.
    endPara();
}
