// Keeps the font file of every installed family open while a long text is laid out.
//
// For each script of a text that no installed font supports, the layout tries every family in turn and
// opens its file only to close it again after the family turned out not to fit: a pasted text of many
// such scripts opened and closed some four hundred files. Held open for the layout's duration, each file
// is opened once. It changes nothing of which font the layout takes. One thread's object: the files are
// that thread's.
#pragma once

#include <QFont>
#include <QRawFont>

#include <vector>

class THeldFontFaces {
public:
    // Opens the file each installed family gives Font's style; nothing when Hold is false.
    THeldFontFaces(const QFont& Font, bool Hold);
    THeldFontFaces(const THeldFontFaces&) = delete;
    THeldFontFaces& operator=(const THeldFontFaces&) = delete;

    // The files held open.
    size_t Count() const { return FFaces.size(); }

private:
    std::vector<QRawFont> FFaces;
};
