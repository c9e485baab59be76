/*
 * Builds the two context menus of the shape editor, registers its cursors and watches the keyboard
 * for Shift and Ctrl. Everything lives in one shared state, which InitPolygonEditor fills and
 * DonePolygonEditor empties. ShowEditorMenu makes sure that state exists, notes the shape and edit
 * box the menu is for, and opens it. A chosen item looks these up when it is triggered, runs its
 * command on the shape and repaints the edit box, so the same menus serve every shape.
 */
#include "shapes/editor/EditorMenus.h"

#include "shapes/ExtPolygons.h"
#include "shapes/editor/GPEditBox.h"

#include "foundation/settings/Basics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

namespace {

// A separator has neither picture nor command. Picture names the icon resource and also becomes
// the action's object name.
struct TEditorItem {
    const char* Caption;
    const char* Picture; // null for a separator
    std::function<void(TGPExtPolygons*)> Command;
};

// The part menu, in its order.
const TEditorItem PartItems[] = {
    {"Stützpunkt einfügen", "BM_NEWCTRLPOINT", [](TGPExtPolygons* S) { S->AddCurveCtrlPoint(); }},
    {"Stützpunkt entfernen", "BM_DELCTRLPOINT", [](TGPExtPolygons* S) { S->DelCurveCtrlPoint(); }},
    {"-", nullptr, nullptr},
    {"Zur Linie umwandeln", "BM_CHANGETOLINE", [](TGPExtPolygons* S) { S->ChangeCurrentPartTo(pptLine); }},
    {"Zum Bogen umwandeln", "BM_CHANGETOBEZIER3", [](TGPExtPolygons* S) { S->ChangeCurrentPartTo(pptBezier3); }},
    {"Zur Bézierkurve umwandeln", "BM_CHANGETOBEZIER4", [](TGPExtPolygons* S) { S->ChangeCurrentPartTo(pptBezier4); }},
    {"Zur Kurve umwandeln", "BM_CHANGETOCURVE", [](TGPExtPolygons* S) { S->ChangeCurrentPartTo(pptCurve); }},
    {"-", nullptr, nullptr},
    {"Teilen", "BM_SPLITPART", [](TGPExtPolygons* S) { S->SplitCurrentPart(); }},
    {"Löschen", "BM_DELETEPART", [](TGPExtPolygons* S) { S->DeleteCurrentPart(); }},
};

// The shape menu, in its order.
const TEditorItem ShapeItems[] = {
    {"Horizontal spiegeln", "BM_HSPIEGELN", [](TGPExtPolygons* S) { S->MirrorHorz(); }},
    {"Vertikal spiegeln", "BM_VSPIEGELN", [](TGPExtPolygons* S) { S->MirrorVert(); }},
    {"-", nullptr, nullptr},
    {"Linksdrehung", "BM_LDREHEN", [](TGPExtPolygons* S) { S->RotateSelection(-90); }},
    {"Rechtsdrehung", "BM_RDREHEN", [](TGPExtPolygons* S) { S->RotateSelection(90); }},
    {"Freies Drehen", "BM_DREHEN", [](TGPExtPolygons* S) { S->FreeRotate(); }},
    {"-", nullptr, nullptr},
    {"Ausschneiden", "BM_EDITCUT", [](TGPExtPolygons* S) { S->EditCut(); }},
    {"Kopieren", "BM_EDITCOPY", [](TGPExtPolygons* S) { S->EditCopy(); }},
    {"Einfügen", "BM_EDITPASTE", [](TGPExtPolygons* S) { S->EditPaste(); }},
    {"Löschen", "BM_EDITDELETE", [](TGPExtPolygons* S) { S->EditDelete(); }},
};

struct TEditorCursor {
    int32_t Id;
    const char* Name;
};

const TEditorCursor EditorCursors[] = {
    {CR_EPMOVE, "CR_EPMOVE"},           {CR_EPSIZEH, "CR_EPSIZEH"},         {CR_EPSIZEV, "CR_EPSIZEV"},
    {CR_EPSIZENOSW, "CR_EPSIZENOSW"},   {CR_EPSIZENWSO, "CR_EPSIZENWSO"},   {CR_EPMOVEPOINT, "CR_EPMOVEPOINT"},
    {CR_EPNEWPOINT, "CR_EPNEWPOINT"},   {CR_EPDELPOINT, "CR_EPDELPOINT"},   {CR_EPADDPART, "CR_EPADDPART"},
    {CR_EPROTATE1, "CR_EPROTATE1"},     {CR_EPROTATE2, "CR_EPROTATE2"},
};

// Tells the shape under the mouse about Shift and Ctrl and passes every key on.
class TEditorKeyWatch : public QObject {
protected:
    // Returns the base class's result, which is false, so no key is held back from its widget. The
    // shape gets 16 for Shift and 17 for Ctrl, with true on release.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            // A key event reaches the filter once for every widget it is offered to; only the
            // first offer of each press or release counts.
            const TKeySeen seen{type, key->key(), key->timestamp()};
            // Auto-repeat is dropped, so holding a key down reports one press. Without an active
            // shape the event is not remembered either.
            if (!key->isAutoRepeat() && seen != FLast && ActiveShape()) {
                FLast = seen;
                if (key->key() == Qt::Key_Shift)
                    ActiveShape()->KeybordEvent(16, type == QEvent::KeyRelease);
                else if (key->key() == Qt::Key_Control)
                    ActiveShape()->KeybordEvent(17, type == QEvent::KeyRelease);
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    // Two offers of the same press or release agree in type, key and timestamp. The initial
    // QEvent::None equals no key event, so the first one gets through.
    struct TKeySeen {
        QEvent::Type Type = QEvent::None;
        int Key = 0;
        quint64 Time = 0;
        bool operator==(const TKeySeen&) const = default;
    };
    TKeySeen FLast;
};

// The menus and the key watch are owned here, the shape and edit box are not. MenuEditBox turns
// null by itself when the box is destroyed. MenuShape is a plain pointer and has to be replaced
// through AssignMenuHandlers before its shape goes away.
struct TEditorState {
    std::unique_ptr<QMenu> PartMenu;
    std::unique_ptr<QMenu> ShapeMenu;
    std::vector<QIcon> Images;
    std::unique_ptr<TEditorKeyWatch> KeyWatch;
    TGPExtPolygons* MenuShape = nullptr;
    QPointer<TGPEditBox> MenuEditBox;
};

TEditorState& State()
{
    static TEditorState state;
    return state;
}

QAction* NewEditorMenuItem(QMenu* Menu, const TEditorItem& Item)
{
    if (!Item.Picture)
        return Menu->addSeparator();
    QAction* action = Menu->addAction(QString::fromUtf8(Item.Caption));
    const QIcon picture(QStringLiteral(":/editor/%1.svg").arg(QLatin1String(Item.Picture)));
    action->setIcon(picture);
    action->setIconVisibleInMenu(true);
    action->setObjectName(QLatin1String(Item.Picture));
    // Separators add no image, so image and action indexes differ: "Zur Linie umwandeln" is action
    // 3 but image 2.
    State().Images.push_back(picture);
    return action;
}

template <size_t N>
std::unique_ptr<QMenu> CreateMenu(const TEditorItem (&Items)[N], const QString& Name)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(Name);
    for (const TEditorItem& item : Items) {
        QAction* action = NewEditorMenuItem(menu.get(), item);
        if (!item.Command)
            continue;
        const auto command = item.Command;
        // The lambda holds its own copy of the command, and the action as context ends the
        // connection with it. The shape is read at the click, not when the menu is built.
        QObject::connect(action, &QAction::triggered, action, [command] {
            TEditorState& s = State();
            if (!s.MenuShape)
                return;
            command(s.MenuShape);
            // Checked after the command has run, because the pointer is null if the box has gone
            // by then.
            if (s.MenuEditBox)
                s.MenuEditBox->RepaintAll();
        });
    }
    return menu;
}

// The part menu comes first, which fixes the image order: its 8 pictures take indexes 0 to 7 and
// the shape menu's start at 8.
void CreateEditorMenus()
{
    TEditorState& s = State();
    s.Images.clear();
    s.PartMenu = CreateMenu(PartItems, QStringLiteral("PartPopupMenu"));
    s.ShapeMenu = CreateMenu(ShapeItems, QStringLiteral("ShapePopupMenu"));
}

} // namespace

// An existing part menu marks the editor as set up, so repeated calls do nothing. QMenu is a
// widget, so the QApplication must exist before the first call.
void InitPolygonEditor()
{
    TEditorState& s = State();
    if (s.PartMenu)
        return;
    for (const TEditorCursor& c : EditorCursors)
        RegisterScreenCursor(c.Id, LoadCursorResource(QString::fromLatin1(c.Name)));
    CreateEditorMenus();
    s.KeyWatch = std::make_unique<TEditorKeyWatch>();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(s.KeyWatch.get());
}

// Call this while the QApplication still exists, since the menus are widgets. Resetting PartMenu
// also lets InitPolygonEditor set everything up again later.
void DonePolygonEditor()
{
    TEditorState& s = State();
    if (s.KeyWatch && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(s.KeyWatch.get());
    s.KeyWatch.reset();
    FreeEditorClipboard();
    s.PartMenu.reset();
    s.ShapeMenu.reset();
    s.Images.clear();
    s.MenuShape = nullptr;
}

// Null before InitPolygonEditor and after DonePolygonEditor; the caller does not own the menu.
QMenu* PartPopupMenu()
{
    return State().PartMenu.get();
}

QMenu* ShapePopupMenu()
{
    return State().ShapeMenu.get();
}

// Holds the part menu's pictures followed by the shape menu's. The reference stays valid, but its
// contents are cleared by DonePolygonEditor.
const std::vector<QIcon>& EditorMenuImages()
{
    return State().Images;
}

void AssignMenuHandlers(TGPExtPolygons* Shape, TGPEditBox* EditBox)
{
    State().MenuShape = Shape;
    State().MenuEditBox = EditBox;
}

void PartMenuPopup(TGPExtPolygons* Shape)
{
    QMenu* menu = PartPopupMenu();
    if (!menu || !Shape)
        return;
    // The flags match the actions by position, separators included, so the 10 entries of PartItems
    // and this array must change together. Flag 2, for example, shows or hides the first
    // separator.
    const std::array<bool, 10> shown = Shape->PartMenuPopup();
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size() && i < qsizetype(shown.size()); ++i)
        actions[i]->setVisible(shown[size_t(i)]);
}

// The target is assigned before the menu opens because popup returns at once and the command runs
// later, on a click. A Popup value other than Part and Shape opens nothing, though the target is
// still replaced.
void ShowEditorMenu(TEditorPopup Popup, TGPExtPolygons* Shape, TGPEditBox* EditBox, const QPoint& GlobalPos)
{
    InitPolygonEditor();
    AssignMenuHandlers(Shape, EditBox);
    QMenu* menu = nullptr;
    if (Popup == TEditorPopup::Part) {
        PartMenuPopup(Shape);
        menu = PartPopupMenu();
    } else if (Popup == TEditorPopup::Shape) {
        menu = ShapePopupMenu();
    }
    if (menu)
        menu->popup(GlobalPos);
}
