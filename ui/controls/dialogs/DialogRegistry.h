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

// The states of a built window that change its pages, tab row or controls (each type of a code,
// each page of a wizard): a walk brings the window into each in turn and calls Look after each,
// with a short name of the state for the failure message and the window to look at: the built one,
// or one it opened in that state (an editor in a balloon).
using TDialogLook = std::function<void(const QString& State, QWidget* Shown)>;
using TDialogWalk = std::function<void(QWidget* Window, const TDialogLook& Look)>;

struct TDialogEntry {
    QString Name; // letters, digits and '_' only (it names a test)
    TDialogFactory Create;
    QSize MaxSize; // the largest size the window may open with
    TDialogWalk Walk; // unset: the window has only the state it opens in
};

// The size no dialog opens beyond unless its entry says otherwise.
inline constexpr QSize DefaultMaxDialogSize{1024, 768};

// Adds a window; a second entry of the same name replaces the first.
void RegisterDialog(const QString& Name, TDialogFactory Create, QSize MaxSize = DefaultMaxDialogSize);
// Gives the entry of that name its walk through its states (nothing when there is no such entry).
void SetDialogWalk(const QString& Name, TDialogWalk Walk);
// Every entry, in the order of registration.
const std::vector<TDialogEntry>& RegisteredDialogs();
// The entry of that name, or nullptr.
const TDialogEntry* FindDialog(const QString& Name);

// A control laid over its siblings on purpose (a caption over a picture): the overlap check of the
// catalogue passes it.
void MarkOverlay(QWidget* W);
bool IsOverlay(const QWidget* W);

// A control that shows a picture (a preview): the catalogue's check takes its picture and expects
// more than one colour in it.
void MarkPreview(QWidget* W);
bool IsPreview(const QWidget* W);

// A window without context of its own.
template <class TWindow, class... TArgs>
TBuiltDialog BuildDialog(TArgs&&... Args)
{
    TBuiltDialog built;
    built.Window = std::make_unique<TWindow>(std::forward<TArgs>(Args)...);
    return built;
}
