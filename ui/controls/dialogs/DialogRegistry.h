// The catalogue of every dialog, frame and tool window the program can open: a name and a factory
// that builds the window filled the way the program opens it, with whatever document or context it
// needs. Windows join in one place high in the tree (app/DialogCatalogue.cpp), so a new dialog adds
// one line there. The test suite builds, shows and measures every entry (clipped captions, number
// boxes narrower than their values, overlapping controls, oversized windows); nothing in the
// program itself depends on the catalogue.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A built window and what it works on. The window goes first, then its context.
struct TBuiltDialog {
    std::shared_ptr<void> Context; // documents, pools, scopes the window refers to
    std::unique_ptr<QWidget> Window;

    TBuiltDialog() = default;
    TBuiltDialog(TBuiltDialog&&) = default;
    TBuiltDialog& operator=(TBuiltDialog&&) = default;
    ~TBuiltDialog() { Window.reset(); }
};

using TDialogFactory = std::function<TBuiltDialog()>;

struct TDialogEntry {
    QString Name; // letters, digits and '_' only (it names a test)
    TDialogFactory Create;
    QSize MaxSize; // the largest size the window may open with
};

// The size no dialog opens beyond unless its entry says otherwise.
inline constexpr QSize DefaultMaxDialogSize{1024, 768};

// Adds a window; a second entry of the same name replaces the first.
void RegisterDialog(const QString& Name, TDialogFactory Create, QSize MaxSize = DefaultMaxDialogSize);
// Every entry, in the order of registration.
const std::vector<TDialogEntry>& RegisteredDialogs();
// The entry of that name, or nullptr.
const TDialogEntry* FindDialog(const QString& Name);

// A control laid over its siblings on purpose (a caption over a picture): the overlap check of the
// catalogue passes it.
void MarkOverlay(QWidget* W);
bool IsOverlay(const QWidget* W);

// A window without context of its own.
template <class TWindow, class... TArgs>
TBuiltDialog BuildDialog(TArgs&&... Args)
{
    TBuiltDialog built;
    built.Window = std::make_unique<TWindow>(std::forward<TArgs>(Args)...);
    return built;
}
