// The document as the program has it after start-up, for the targets that read layouts, fields and
// sheets: every field kind registered, the sheet module over folders of its own, and a program layout
// with one rectangular label kind whose first label holds a plain area field.
#pragma once

#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"

#include <QString>

#include <memory>
#include <vector>

class TFuzzDocument {
public:
    TFuzzDocument();
    ~TFuzzDocument();
    TFuzzDocument(const TFuzzDocument&) = delete;
    TFuzzDocument& operator=(const TFuzzDocument&) = delete;

    // A file of this process's own folder.
    static QString Path(const QString& Name);
    // Writes Bytes to Path(Name) and gives the path.
    static QString WriteFile(const QString& Name, const QByteArray& Bytes);

    TEtikettenBlatt Blatt;
    TTGAFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

// Registers every field kind and starts the sheet module (once per process).
void StartDocumentModule();

// One field of every kind the program registers, made at a place of Doc's first label; the caller owns
// them.
std::vector<TFeldBasis*> FieldsOfEveryKind(TFuzzDocument& Doc);
