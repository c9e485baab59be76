// hazard_phrase_gen: turns the German statement table (fields/hazard/data/phrases_de.tsv) into the
// C++ rows of the program's H, EUH and P tables, with the hyphenation marks "¦" (U+00A6) that the
// label's text layout breaks at. The build runs it; its output lives in the build tree only.
//
//   hazard_phrase_gen OUT.cpp PHRASES.tsv MARKED.tsv HYPHENATION.dic
//
// A row of MARKED.tsv (code, text) gives the program's own marks for that code and is taken as it
// stands, after checking that it is the table's text once the marks are removed. Every other text is
// marked word by word with libhyphen and the given pattern file (ISO 8859-1 patterns, such as
// hyph_de_DE of hyphen-de): a mark goes only between two letters of one word, so never into a "%s"
// parameter. Any mistake in the files is refused with the file and line.
#include <hyphen.h>

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr char16_t Mark = 0x00A6;

[[noreturn]] void Fail(const QString& Where, const QString& What)
{
    std::fprintf(stderr, "hazard_phrase_gen: %s: %s\n", qPrintable(Where), qPrintable(What));
    std::exit(1);
}

QStringList ReadLines(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        Fail(FileName, QStringLiteral("cannot be opened"));
    QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        Fail(FileName, QStringLiteral("is empty"));
    lines.removeFirst(); // header
    return lines;
}

// The word with its marks; Word holds letters only.
QString HyphenateWord(HyphenDict* Dict, const QString& Word)
{
    if (Word.size() < 4)
        return Word;
    QByteArray latin;
    for (QChar c : Word) {
        const QChar l = c.toLower();
        if (l.unicode() > 0xFF)
            return Word; // not in the patterns' character set
        latin.append(char(l.unicode()));
    }
    std::vector<char> hyphens(size_t(latin.size()) + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int failed = hnj_hyphen_hyphenate2(Dict, latin.constData(), int(latin.size()), hyphens.data(), nullptr,
                                             &rep, &pos, &cut);
    if (rep) {
        // Non-standard breaks (old spellings) change letters: such a word keeps no marks.
        for (qsizetype i = 0; i < latin.size(); ++i)
            std::free(rep[i]);
        std::free(rep);
        std::free(pos);
        std::free(cut);
        return Word;
    }
    if (failed)
        return Word;
    QString out;
    for (qsizetype i = 0; i < Word.size(); ++i) {
        out += Word[i];
        if (i + 1 < Word.size() && (hyphens[size_t(i)] & 1))
            out += QChar(Mark);
    }
    return out;
}

QString Hyphenate(HyphenDict* Dict, const QString& Text)
{
    QString out;
    qsizetype i = 0;
    while (i < Text.size()) {
        if (Text[i] == u'%' && i + 1 < Text.size() && Text[i + 1] == u's') {
            out += QStringLiteral("%s");
            i += 2;
            continue;
        }
        if (!Text[i].isLetter()) {
            out += Text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < Text.size() && Text[j].isLetter())
            ++j;
        out += HyphenateWord(Dict, Text.mid(i, j - i));
        i = j;
    }
    return out;
}

QByteArray CString(const QString& S)
{
    QByteArray out = "u\"";
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\')
            out += '\\', out += char(u);
        else if (u >= 0x20 && u < 0x7F)
            out += char(u);
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QChar(u'0')).toLatin1();
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        Fail(QStringLiteral("usage"), QStringLiteral("hazard_phrase_gen OUT.cpp PHRASES.tsv MARKED.tsv HYPHENATION.dic"));
    const QString phrases = QString::fromLocal8Bit(argv[2]);
    const QString markedFile = QString::fromLocal8Bit(argv[3]);

    QHash<QString, QString> marked;
    int lineNo = 1;
    for (const QString& line : ReadLines(markedFile)) {
        ++lineNo;
        const QStringList c = line.split(u'\t');
        if (c.size() != 2 || c[0].isEmpty())
            Fail(QStringLiteral("%1:%2").arg(markedFile).arg(lineNo), QStringLiteral("expected code and text"));
        marked.insert(c[0], c[1]);
    }

    HyphenDict* dict = hnj_hyphen_load(argv[4]);
    if (!dict)
        Fail(QString::fromLocal8Bit(argv[4]), QStringLiteral("no hyphenation patterns"));

    QByteArray out = "// Written by hazard_phrase_gen from fields/hazard/data; do not edit.\n"
                     "#include \"fields/hazard/GHSSaetze.h\"\n\n"
                     "const std::vector<TGHSSatzRow>& GHSSatzRows()\n{\n"
                     "    static const std::vector<TGHSSatzRow> rows = {\n";
    lineNo = 1;
    int used = 0;
    for (const QString& line : ReadLines(phrases)) {
        ++lineNo;
        const QString where = QStringLiteral("%1:%2").arg(phrases).arg(lineNo);
        const QStringList c = line.split(u'\t');
        if (c.size() < 6)
            Fail(where, QStringLiteral("expected code, kind, category, text and two hints"));
        const QString& code = c[0];
        const QString& kind = c[1];
        bool ok = false;
        const int category = c[2].toInt(&ok);
        if (code.isEmpty() || !ok || category < 0 || category > 9 || !code.startsWith(kind))
            Fail(where, QStringLiteral("bad code, kind or category"));
        if (c[3].contains(QChar(Mark)))
            Fail(where, QStringLiteral("the plain text holds a hyphenation mark"));
        QString text;
        if (auto m = marked.constFind(code); m != marked.constEnd()) {
            text = *m;
            if (QString(text).remove(QChar(Mark)) != c[3])
                Fail(where, QStringLiteral("the marked text of %1 differs from the plain text").arg(code));
            ++used;
        } else {
            text = Hyphenate(dict, c[3]);
        }
        const char* table = kind == u"H" ? "gtH" : kind == u"EUH" ? "gtEUH" : kind == u"P" ? "gtP" : nullptr;
        if (!table)
            Fail(where, QStringLiteral("unknown kind %1").arg(kind));
        out += "        {" + QByteArray(table) + ", " + QByteArray::number(category) + ", " + CString(code) + ", " +
               CString(text) + ", " + CString(c[4]) + ", " + CString(c[5]) + "},\n";
    }
    hnj_hyphen_free(dict);
    if (used != marked.size())
        Fail(markedFile, QStringLiteral("names a code the table does not hold"));
    out += "    };\n    return rows;\n}\n";

    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        Fail(QString::fromLocal8Bit(argv[1]), QStringLiteral("cannot be written"));
    return 0;
}
