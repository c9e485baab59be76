// The main window's commands: one action per command with caption, hint ("tool tip|status text"),
// shortcut, category and picture (CommandImages), shown by the menu items, pop-up items and tool buttons bound to it.
// The catalogue builds the main menu, the tool bars and the two pop-up menus of the layout window.
//
// An action without an execute handler stays disabled whatever the state rules say: its command
// belongs to a part of the program that is not there yet.
#pragma once

#include "platform/vcl/ActnList.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// Carries an action's state to the menu or tool-bar entry that shows it; a hint "short|long" gives
// the entry's tool tip and status text.
class TQActionLink : public TActionLink {
public:
    explicit TQActionLink(QAction* Target) : FTarget(Target) {}
    void SetCaption(const QString& Value) override;
    void SetEnabled(bool Value) override;
    void SetChecked(bool Value) override;
    void SetHint(const QString& Value) override;
    void SetVisible(bool Value) override;

private:
    QAction* FTarget;
};

class TMainActions {
public:
    explicit TMainActions(QMainWindow* Owner);
    ~TMainActions();
    TMainActions(const TMainActions&) = delete;
    TMainActions& operator=(const TMainActions&) = delete;

    // The action of a name ("AcEditCut"); nil for names the catalogue does not hold.
    TAction* Find(const QString& Name) const;
    TAction* operator[](const QString& Name) const { return Find(Name); }
    // The entry shown in menus and tool bars for an action, a plain menu item ("MIZoom100") or a pop-up's
    // own entry of an action ("PUPosEtikett1").
    QAction* Item(const QString& Name) const;
    // Names of the catalogue's actions in their order (plain menu items not included).
    std::vector<QString> ActionNames() const;
    // The category an action was filed under ("Datei", "Bearbeiten" …).
    QString Category(const QString& Name) const;

    // Gives an action its execute handler; only then can it be enabled.
    void Handle(const QString& Name, std::function<void()> Fn);
    bool HasHandler(const QString& Name) const;
    // Enabled := Value, but never for an action without handler.
    void Enable(const QString& Name, bool Value);
    void Check(const QString& Name, bool Value);
    // Runs the action as a click on its entry does; false when disabled or without handler.
    bool Execute(const QString& Name);
    // A plain menu item's click handler (items without action: zoom, help, updates).
    void HandleItem(const QString& Name, std::function<void()> Fn);

    // Puts an entry made elsewhere (undo, redo, the mail-merge commands) into the menus and tool bars
    // at the place of its name.
    void Adopt(const QString& Name, QAction* Entry);

    // Builds the main menu and tool bars of the owner; the "&Seriendruck" menu stays empty for the
    // mail-merge bar to fill.
    void BuildMenus();
    QMenu* Menu(const QString& Caption) const;
    QToolBar* ToolBar(const QString& ObjectName) const;
    QMenu* PMFeld() const { return FPMFeld; }
    QMenu* PMBlatt() const { return FPMBlatt; }

private:
    struct TEntry;
    TEntry* EntryOf(const QString& Name) const;
    void AddTo(QMenu* Menu, const char* const* Names);
    QAction* AddProxy(QMenu* Menu, const char* Name, const char* ItemName);
    QMainWindow* FOwner;
    std::map<QString, std::unique_ptr<TEntry>> FEntries;
    std::vector<QString> FOrder;
    std::map<QString, QAction*> FAdopted;
    std::map<QString, QAction*> FProxies;
    std::map<QString, QMenu*> FMenus;
    QMenu* FPMFeld = nullptr;
    QMenu* FPMBlatt = nullptr;
};
