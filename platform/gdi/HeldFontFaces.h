// Keeps the font file of every installed family open while a text is laid out.
//
// For each script that is shaped by a font's own tables (Syriac, the Indic scripts, Khmer …) and that no
// installed font supports, the layout tries every family in turn and opens its file only to close it again
// once the family turned out not to fit: a pasted text of nine such scripts opened and closed some four
// hundred files. Held open for the layout's duration, each file is opened once. It changes nothing of which
// font the layout takes. One thread's object: the files are that thread's.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QStringView>

#include <vector>

class THeldFontFaces {
public:
    // Opens the file each installed family gives Font's style; nothing when Hold is false.
    THeldFontFaces(const QFont& Font, bool Hold);
    THeldFontFaces(const THeldFontFaces&) = delete;
    THeldFontFaces& operator=(const THeldFontFaces&) = delete;

    // Whether holding the files pays for a layout of Text: it holds characters of two or more scripts that
    // a font must support by its own tables (opening every file once costs about as much as the search
    // for one such script).
    static bool Worthwhile(QStringView Text);

private:
    std::vector<QRawFont> FFaces;
};
