#include "document/fields/TGA_Felder.h"

#include "document/fields/FeldGruppe.h"
#include "document/layout/Layer.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <memory>
#include <vector>

TPasteSelection PasteSelection;
std::function<TFeldBasis*(TFeldBasis* Feld)> ConvertOldTextHook;

uint16_t VXMFieldClipboardFormat()
{
    // The same number the program's start-up registered, also before it ran.
    return FieldClipboardFormat ? FieldClipboardFormat : RegisterClipboardFormat(QStringLiteral("KLT: VXM-Field"));
}

uint16_t TGAFieldClipboardFormat()
{
    static const uint16_t format = RegisterClipboardFormat(QStringLiteral("KLT: TGA-Field"));
    return format;
}

namespace {

bool IsProgramKind(TFeldType Type)
{
    switch (Type) {
    case ftText:
    case ftSammel:
    case ftTabelle:
    case ftStrichCode:
    case ftCLP_GHS:
    case ft2DBarcode:
    case ftVarText:
    case ftNWKTabelle:
    case ftNWKTonnen: return true;
    default: return false;
    }
}

const TTypeNodeInfo* ProgramTypeNodeInfo(TFeldType Type)
{
    static const TTypeNodeInfo sammel{"Sammeltexte", 2, 14}, tabellen{"Tabellen", 3, 18},
        strichcode{"Strichcodefelder", 11, 16}, clp{"CLP-GHS-Felder", 2, 2}, code2d{"2D-Codefelder", 12, 17},
        vartext{"Variabler Text", 13, 36}, nwk{"Nährwerttabelle", 14, 52}, tonnen{"Nährwert-\"Tönnchen\"", 15, 53};
    switch (Type) {
    case ftSammel: return &sammel;
    case ftTabelle: return &tabellen;
    case ftStrichCode: return &strichcode;
    case ftCLP_GHS: return &clp;
    case ft2DBarcode: return &code2d;
    case ftVarText: return &vartext;
    case ftNWKTabelle: return &nwk;
    case ftNWKTonnen: return &tonnen;
    default: return nullptr;
    }
}

} // namespace

void TTGAFelder::ConvertOldText(TFeldBasis*& Feld)
{
    if (!Feld || Feld->FeldType() != ftText || !ConvertOldTextHook)
        return;
    if (TFeldBasis* neu = ConvertOldTextHook(Feld))
        Feld = neu;
}

TFeldBasis* TTGAFelder::CreateFeld(int32_t FldID)
{
    // Range first: a stored code near the lowest integer must not overflow the subtraction.
    if (FldID >= FeldTypeCodeBase && FldID - FeldTypeCodeBase < FeldTypeCount &&
        IsProgramKind(static_cast<TFeldType>(FldID - FeldTypeCodeBase)))
        return CreateKnownFeld(static_cast<TFeldType>(FldID - FeldTypeCodeBase));
    return TFelder::CreateFeld(FldID);
}

TTreeNode* TTGAFelder::GetTypeNode(TFeldType FeldType)
{
    if (const TTypeNodeInfo* info = ProgramTypeNodeInfo(FeldType))
        return GetTypeNodeHook ? GetTypeNodeHook(FeldType, *info) : nullptr;
    return TFelder::GetTypeNode(FeldType);
}

void TTGAFelder::ChangeEtikett(TLayoutBereich* ZuEtikett)
{
    for (int32_t i = 0; i < Count(); ++i)
        if (TFeldBasis* feld = GetItems(i); feld->Bereich() != ZuEtikett) {
            feld->PutBereich(ZuEtikett);
            feld->UpdateInspektorNode();
        }
}

void TTGAFelder::ResetSDFelder()
{
    for (int32_t i = 0; i < Count(); ++i)
        GetItems(i)->UpdateSDInfos();
}

void TTGAFelder::UpdateValues()
{
    for (int32_t i = 0; i < Count(); ++i)
        GetItems(i)->UpdateValues();
}

EZwischenablageBeschaedigt::EZwischenablageBeschaedigt()
    : Exception(QStringLiteral("Die Daten in der Zwischenablage sind beschädigt und wurden nicht eingefügt."))
{}

bool TTGAFelder::ClipboardPaste(TLayoutBereich* Bereich)
{
    TExtClipboard* clipboard = ExtClipboard();
    TMemoryStream stream;
    if (!clipboard->GetMemoryStream(VXMFieldClipboardFormat(), &stream) &&
        !clipboard->GetMemoryStream(TGAFieldClipboardFormat(), &stream))
        return false;
    // Every record is read before anything changes, so a damaged one pastes nothing.
    std::vector<std::unique_ptr<TFeldBasis>> gelesen;
    try {
        TReader reader(&stream, 2048);
        reader.SetVersion(CurrentFileVersion, CurrentSubVersion);
        while (reader.ReadBoolean()) {
            std::unique_ptr<TFeldBasis> feld(CreateFeld(reader.ReadInteger()));
            if (!feld)
                throw EReadError(QStringLiteral("Unbekannte Feldart"));
            feld->_Read(&reader);
            gelesen.push_back(std::move(feld));
        }
    } catch (const std::exception&) {
        // Whatever the bytes made a reader raise (a wrong value, a cut-off record, a count beyond memory):
        // the data are damaged, and nothing of them is pasted.
        throw EZwischenablageBeschaedigt();
    }
    if (PasteSelection.Clear)
        PasteSelection.Clear();
    TLayer* layer = AktLayer();
    for (auto& eintrag : gelesen) {
        TFeldBasis* feld = eintrag.release();
        // A pasted field is a new field: the list gives it its ID.
        feld->SetID(0);
        // Pasted onto the whole sheet, a field keeps the region its record names.
        if (Bereich)
            feld->PutBereich(Bereich);
        // A group names its members by ID only: it takes copies of those members that this
        // document holds, never the originals, and never fields that merely share an ID.
        if (auto* gruppe = dynamic_cast<TFeldGruppe*>(feld))
            for (int32_t id : gruppe->TakeFelderIDs())
                if (const TFeldBasis* original = Find(id))
                    if (TFeldBasis* kopie = CopyFeld(original, 0, 0)) {
                        kopie->PutBereich(feld->Bereich());
                        kopie->SetGruppe(gruppe);
                        Add(kopie);
                        gruppe->AddFeld(kopie);
                    }
        if (layer)
            layer->AddFeld(feld, nullptr);
        else
            Add(feld);
        if (PasteSelection.Add)
            PasteSelection.Add(feld);
    }
    if (PasteSelection.AddUndoPaste)
        PasteSelection.AddUndoPaste();
    LayoutModified = true;
    return true;
}
