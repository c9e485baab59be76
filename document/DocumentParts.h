// The parts of a document that belong to no field and no layout region but travel with the layout file:
// data that a field kind keeps for the whole document (the nutrition data of the nutrition fields).
// The kind registers its part once at start-up; the layout file reads and writes every registered part
// behind the layout root, and the main window clears them, or asks whether to keep them, for a new
// document. Neither names the kind.
//
// A file stores the parts one after the other without lengths, in the order of their names; a reader
// that lacks a part a file holds cannot find the fields behind it, so every program and test that reads
// layout files registers the field kinds (ui/properties/FieldKindList.h) or the kind's part itself.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TReader;
class TWriter;

struct TDocumentPart {
    // Unique; orders the parts in the file.
    QString Name;
    // The first layout file version that stores the part; an older file clears it.
    int32_t SinceVersion = 0;
    // Reads the part at the reader; FileVersion is the file's version (at least SinceVersion).
    std::function<void(TReader* Reader, int32_t FileVersion)> Read;
    std::function<void(TWriter* Writer)> Write;
    // Empties the part as a new document has it (required).
    std::function<void()> Clear;
    // What a new document may carry over from the one before: HasData tells whether there is anything
    // to keep; then the main window asks KeepTitle with KeepLines and the buttons KeepButtons (keep,
    // delete) and clears the part on the second. Unset HasData: a new document always clears the part.
    std::function<bool()> HasData;
    QString KeepTitle;
    QStringList KeepLines;
    QStringList KeepButtons;
};

// Registers a part or replaces the one of the same name; registering again changes nothing else.
void RegisterDocumentPart(TDocumentPart Part);
// The registered parts in the order of their names.
const std::vector<TDocumentPart>& DocumentParts();
// The part of that name, nil for none.
const TDocumentPart* FindDocumentPart(const QString& Name);

// Every part in its place of a layout file of version FileVersion: read where the file has it, cleared
// where the file is older than the part.
void ReadDocumentParts(TReader* Reader, int32_t FileVersion);
void WriteDocumentParts(TWriter* Writer);
