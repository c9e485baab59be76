// The built-in German hazard (H), supplemental hazard (EUH) and precautionary (P) statements, and the
// phrase references that the statement texts of a hazard label hold: "[" code { "|" parameter } "]",
// for example "[H370|Leber]" or "[P413|500|35]". A reference is expanded to its statement's text,
// with the parameters filled in by position, only when the label is painted.
//
// The tables are built once, on first use, and never change afterwards; everything here may be
// called from any thread. No routine keeps state between calls. Positions are 1-based character
// positions (as the memos count them) unless a comment says otherwise.
//
// Statement texts carry hyphenation marks "¦" (U+00A6) where the label's text layout may break a
// word, and "%s" for each parameter. A missing or empty parameter gives "???", or, where the text
// offers it as a slash alternative ("/%s"), drops together with its slash.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum TGHSTable : uint8_t { gtH, gtEUH, gtP };

// One row of the built-in statement list (written at build time from the program's data files).
struct TGHSSatzRow {
    TGHSTable Table;
    int32_t Kategorie;
    const char16_t* Code;
    const char16_t* Satz;
    const char16_t* Zusatz1;
    const char16_t* Zusatz2;
};
const std::vector<TGHSSatzRow>& GHSSatzRows();

inline constexpr char16_t GHSHyphenMark = 0x00A6;

struct TGHSSatz {
    QString gsCode;
    int32_t gsKategorie = 0;
    QString gsSatz;
    QString gsZusatz1;
    QString gsZusatz2;
    int32_t gsParams = 0;
};
using PGHSSatz = const TGHSSatz*;

// One table, sorted by code in ordinal order of the UTF-16 code units (case and blanks significant).
class TGHSSaetze {
public:
    TGHSSaetze() = default;
    explicit TGHSSaetze(TGHSTable Table);

    // Adds a statement and counts its parameters; the table stays sorted.
    void AddSatz(int32_t Kategorie, const QString& Code, const QString& Satz, const QString& Zusatz1,
                 const QString& Zusatz2);
    int32_t Count() const { return int32_t(FSaetze.size()); }
    const TGHSSatz& Item(int32_t Index) const { return FSaetze[size_t(Index)]; }
    // The statement whose code equals Code exactly, or nil.
    PGHSSatz GetSatz(const QString& Code) const;
    // The statements of one category (all for Kategorie < 0), in table order.
    std::vector<PGHSSatz> FillStrings(int32_t Kategorie) const;

private:
    std::vector<TGHSSatz> FSaetze;
};

const TGHSSaetze& GlobalHSaetze();
const TGHSSaetze& GlobalEUHSaetze();
const TGHSSaetze& GlobalPSaetze();

// Number of "%s" in Text, each find continuing two characters after its start.
int32_t CountPhraseParams(const QString& Text);
// The unit that follows parameter Index (0 or 1) in Text ("kg", "°C" …), empty when the word after it is none.
QString PhraseParamUnit(const QString& Text, int32_t Index);
// Text without its hyphenation marks, as dialogs show a statement.
QString PlainPhraseText(const QString& Text);

// The pieces of a reference's inner text (without the brackets): item 0 the code, then every
// parameter in its place; an empty parameter stays as an empty item.
QStringList SplitPhraseRef(const QString& Ref);
// Text with its "%s" placeholders filled by position from Params (item 0 the code, ignored). A
// parameter's own text is inserted as it stands and never taken for a placeholder.
QString FillPhraseParams(const QString& Text, const QStringList& Params);
// The statement of a code from the table its first character names ("E", "H", "P"), or nil.
PGHSSatz FindGHSPhrase(const QString& Code);
// Text with every reference that names a statement replaced by that statement's text; all other
// text, unknown codes and unclosed references stay as written. Runs in time linear in the text.
QString ExpandPhraseRefs(const QString& Text);

// Whether the caret or selection of a text editor (SelStart 0-based, SelLength characters) lies in
// exactly one reference whose first code character is one of Chars; on success Start is the
// 1-based position of its "[" and Length its length with both brackets.
bool FindPhraseRefAtCaret(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Chars,
                          int32_t& Start, int32_t& Length);

// Whether a character may stand in a reference's parameter ("[", "]" and "|" may not).
bool IsPhraseParamChar(QChar C);
// A reference for a code and its parameters, as the phrase picker inserts it.
QString MakePhraseRef(const QString& Code, const QStringList& Params);
