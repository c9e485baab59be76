/*
 * Keeps one program-wide list of dialog entries, which registration fills and lookups search by
 * name, and marks widgets through dynamic properties, where an unset mark reads as false.
 */
#include "ui/controls/dialogs/DialogRegistry.h"

namespace {
const char* const OverlayProperty = "tagoraOverlay";
const char* const PreviewProperty = "tagoraPreview";

std::vector<TDialogEntry>& Entries()
{
    static std::vector<TDialogEntry> entries;
    return entries;
}
} // namespace

void RegisterDialog(const QString& Name, TDialogFactory Create, QSize MaxSize)
{
    for (TDialogEntry& entry : Entries())
        if (entry.Name == Name) {
            // The entry keeps its place in the order and the walk it already has.
            entry.Create = std::move(Create);
            entry.MaxSize = MaxSize;
            return;
        }
    Entries().push_back({Name, std::move(Create), MaxSize, {}});
}

void SetDialogWalk(const QString& Name, TDialogWalk Walk)
{
    for (TDialogEntry& entry : Entries())
        if (entry.Name == Name)
            entry.Walk = std::move(Walk);
}

const std::vector<TDialogEntry>& RegisteredDialogs() { return Entries(); }

// The pointer holds only until RegisterDialog adds another entry, since the vector may then move
// its elements.
const TDialogEntry* FindDialog(const QString& Name)
{
    for (const TDialogEntry& entry : Entries())
        if (entry.Name == Name)
            return &entry;
    return nullptr;
}

void MarkOverlay(QWidget* W) { W->setProperty(OverlayProperty, true); }

bool IsOverlay(const QWidget* W) { return W->property(OverlayProperty).toBool(); }

void MarkPreview(QWidget* W) { W->setProperty(PreviewProperty, true); }

bool IsPreview(const QWidget* W) { return W->property(PreviewProperty).toBool(); }
