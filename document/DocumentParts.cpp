/*
 * Keeps the registered document parts in one list sorted by name and runs their callbacks when a
 * layout file is read or written. The sorting makes the order in the file independent of the order
 * of registration.
 */
#include "document/DocumentParts.h"

#include <algorithm>

namespace {

std::vector<TDocumentPart>& Parts()
{
    static std::vector<TDocumentPart> parts;
    return parts;
}

} // namespace

void RegisterDocumentPart(TDocumentPart Part)
{
    std::vector<TDocumentPart>& parts = Parts();
    // Finds the first name not less than the new one: either the entry to replace or the place
    // that keeps the list sorted.
    const auto at = std::lower_bound(parts.begin(), parts.end(), Part.Name,
                                     [](const TDocumentPart& P, const QString& Name) { return P.Name < Name; });
    if (at != parts.end() && at->Name == Part.Name)
        *at = std::move(Part);
    else
        parts.insert(at, std::move(Part));
}

const std::vector<TDocumentPart>& DocumentParts() { return Parts(); }

const TDocumentPart* FindDocumentPart(const QString& Name)
{
    for (const TDocumentPart& part : Parts())
        if (part.Name == Name)
            return &part;
    return nullptr;
}

void ReadDocumentParts(TReader* Reader, int32_t FileVersion)
{
    for (const TDocumentPart& part : Parts()) {
        if (FileVersion >= part.SinceVersion)
            part.Read(Reader, FileVersion);
        else if (part.Clear)
            part.Clear();
    }
}

void WriteDocumentParts(TWriter* Writer)
{
    for (const TDocumentPart& part : Parts())
        part.Write(Writer);
}
