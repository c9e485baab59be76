#include "ui/controls/AccessibleNames.h"

#include "ui/controls/AccessibleCells.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/grid/InputGridAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// How far a field may stand from its caption: to the right on the same row, or below it.
constexpr int MaxGapRight = 260;
constexpr int MaxGapBelow = 40;

const char* const CaptionedProperty = "tagoraCaptioned";
// Qt's name for the button a tool bar shows when its commands do not fit.
const char* const ExtensionButtonName = "qt_toolbar_ext_button";

// The first line of a text; a plain sentence wrapped onto the next lines (they go on in lower case) is taken
// whole, a line that stands out as a title is not.
QString FirstLine(const QString& Text)
{
    const QStringList lines = Text.split(u'\n');
    QString first = lines.front().trimmed();
    if (first.contains(u'<'))
        return first;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString next = lines[i].trimmed();
        if (next.isEmpty() || !next.front().isLower())
            break;
        first += u' ' + next;
    }
    return first;
}

QString Plain(QString Text)
{
    // The first line only; a hint "short|long" gives its short part.
    Text.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    Text.remove(u'\r');
    Text = FirstLine(Text).section(u'|', 0, 0);
    if (Text.contains(u'<'))
        Text = QTextDocumentFragment::fromHtml(Text).toPlainText();
    // "&&" is a literal ampersand, a single one marks the accelerator.
    Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Text.remove(u'&');
    Text.replace(u'\x01', u'&');
    Text = Text.section(u'\n', 0, 0).simplified();
    while (Text.endsWith(u':'))
        Text.chop(1);
    return Text.trimmed();
}

bool IsSymbolFont(const QFont& Font)
{
    static const QStringList symbolFamilies = {QStringLiteral("Marlett"), QStringLiteral("Wingdings"),
                                               QStringLiteral("Webdings"), QStringLiteral("Symbol")};
    const QString family = Font.family();
    for (const QString& s : symbolFamilies)
        if (family.startsWith(s, Qt::CaseInsensitive))
            return true;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.size() == 1 && systems.front() == QFontDatabase::Symbol;
}

// A caption that says nothing: empty, only dots, or a single sign that is no letter.
bool Meaningless(const QString& Text)
{
    static const QRegularExpression dots(QStringLiteral("^[.…\\s]*$"));
    if (dots.match(Text).hasMatch())
        return true;
    return Text.size() <= 2 && std::none_of(Text.begin(), Text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool IsInput(const QWidget* W)
{
    if (qobject_cast<const QLabel*>(W) || qobject_cast<const QGroupBox*>(W) || qobject_cast<const QTabBar*>(W) ||
        qobject_cast<const QTabWidget*>(W) || W->isWindow())
        return false;
    if (qobject_cast<const QLineEdit*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
        qobject_cast<const QComboBox*>(W) || qobject_cast<const QTextEdit*>(W) ||
        qobject_cast<const QPlainTextEdit*>(W) || qobject_cast<const QAbstractItemView*>(W) ||
        qobject_cast<const QAbstractSlider*>(W))
        return true;
    // Buttons carry their own caption; a composite control hands its focus to an inner edit.
    if (qobject_cast<const QAbstractButton*>(W) || dynamic_cast<const TCustomSpeedBtn*>(W))
        return false;
    return W->focusProxy() != nullptr;
}

// The inner edit of a composite control is not one more field of its own.
bool InsideInput(const QWidget* W, const QWidget* Top)
{
    for (const QWidget* p = W->parentWidget(); p && p != Top; p = p->parentWidget())
        if (IsInput(p))
            return true;
    return false;
}

struct TPlaced {
    QWidget* Widget;
    QRect Rect; // in the coordinates of the caption's parent
};

bool Overlaps(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

// The field a caption stands for: the nearest input to its right on its row, else the nearest below
// it, with no other label between them.
QWidget* CaptionedField(QLabel* Label, const std::vector<TPlaced>& Inputs, const std::vector<TPlaced>& Labels,
                        bool Below)
{
    const QRect l = Label->geometry();
    auto between = [&](const QRect& gap) {
        return std::any_of(Labels.begin(), Labels.end(),
                           [&](const TPlaced& o) { return o.Widget != Label && o.Rect.intersects(gap); });
    };
    const TPlaced* best = nullptr;
    int bestGap = MaxGapRight + 1;
    for (const TPlaced& c : Inputs) {
        if (Below)
            break;
        const int gap = c.Rect.left() - l.right();
        if (gap < -2 || gap > MaxGapRight || !Overlaps(c.Rect.top(), c.Rect.bottom(), l.center().y() - 1,
                                                       l.center().y() + 1))
            continue;
        if (gap < bestGap && !between(QRect(QPoint(l.right() + 1, l.top()), QPoint(c.Rect.left() - 1, l.bottom()))
                                          .normalized()
                                          .adjusted(1, 1, -1, -1))) {
            best = &c;
            bestGap = gap;
        }
    }
    if (best || !Below)
        return best ? best->Widget : nullptr;
    // A caption with a value shown to its right captions that value, not the field below.
    if (std::any_of(Labels.begin(), Labels.end(), [&](const TPlaced& o) {
            const int gap = o.Rect.left() - l.right();
            return o.Widget != Label && gap >= -2 && gap <= MaxGapRight &&
                   !static_cast<QLabel*>(o.Widget)->text().trimmed().endsWith(u':') &&
                   Overlaps(o.Rect.top(), o.Rect.bottom(), l.center().y() - 1, l.center().y() + 1);
        }))
        return nullptr;
    bestGap = MaxGapBelow + 1;
    for (const TPlaced& c : Inputs) {
        const int gap = c.Rect.top() - l.bottom();
        if (gap < -2 || gap > MaxGapBelow || !Overlaps(c.Rect.left(), c.Rect.right(), l.left(), l.right()) ||
            c.Rect.left() < l.left() - 20)
            continue;
        if (gap < bestGap && !between(QRect(QPoint(l.left(), l.bottom() + 1), QPoint(l.right(), c.Rect.top() - 1))
                                          .normalized()
                                          .adjusted(1, 1, -1, -1))) {
            best = &c;
            bestGap = gap;
        }
    }
    return best ? best->Widget : nullptr;
}

void NameIfUnnamed(QWidget* W, const QString& Name)
{
    if (Name.isEmpty())
        return;
    if (W->accessibleName().isEmpty())
        W->setAccessibleName(Name);
    if (QWidget* proxy = W->focusProxy(); proxy && proxy->accessibleName().isEmpty())
        proxy->setAccessibleName(Name);
}

// What the parent of captions holds, gathered once for all its captions of one naming: its shown labels
// and the inputs a caption may stand for, in the order the parent holds them, in its coordinates.
struct TCaptionSurroundings {
    std::vector<TPlaced> Inputs, Labels;
};

const TCaptionSurroundings& SurroundingsOf(QWidget* Window, QWidget* Parent,
                                           std::unordered_map<QWidget*, TCaptionSurroundings>& Gathered)
{
    auto [at, made] = Gathered.try_emplace(Parent);
    if (!made)
        return at->second;
    for (QWidget* w : Parent->findChildren<QWidget*>()) {
        if (w->isHidden() || w->window() != Window)
            continue;
        const QRect r(w->mapTo(Parent, QPoint()), w->size());
        if (qobject_cast<QLabel*>(w))
            at->second.Labels.push_back({w, r});
        else if (IsInput(w) && !InsideInput(w, Parent) && !w->property(CaptionedProperty).toBool())
            at->second.Inputs.push_back({w, r});
    }
    return at->second;
}

void PairCaption(QWidget* Window, QLabel* label, bool below,
                 std::unordered_map<QWidget*, TCaptionSurroundings>& Gathered)
{
    QWidget* parent = label->parentWidget();
    if (!parent || label->window() != Window || label->buddy() || label->isHidden())
        return;
    const QString caption = Plain(label->text());
    if (caption.isEmpty() || Meaningless(caption))
        return;
    const TCaptionSurroundings& around = SurroundingsOf(Window, parent, Gathered);
    QWidget* field = CaptionedField(label, around.Inputs, around.Labels, below);
    if (!field)
        return;
    label->setBuddy(field);
    field->setProperty(CaptionedProperty, true);
    NameIfUnnamed(field, caption);
    // A captioned field is no longer free for the captions that follow, under any parent.
    for (auto& [holder, gathered] : Gathered)
        std::erase_if(gathered.Inputs, [field](const TPlaced& p) { return p.Widget == field; });
}

void PairCaptions(QWidget* Window)
{
    // Labels in reading order, so that the first caption of a field wins.
    const QList<QLabel*> found = Window->findChildren<QLabel*>();
    std::vector<std::pair<QPoint, QLabel*>> labels;
    labels.reserve(found.size());
    for (QLabel* label : found)
        labels.emplace_back(label->mapTo(label->window(), QPoint()), label);
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    // Pairing moves and hides nothing: what a parent holds is gathered once for both rounds.
    std::unordered_map<QWidget*, TCaptionSurroundings> gathered;
    // Fields beside their captions first, so that a text above a captioned row does not take its field.
    for (bool below : {false, true}) {
        for (const auto& [at, label] : labels)
            PairCaption(Window, label, below, gathered);
    }
}

// The caption of the field a button stands right beside, as in a "..." button that picks a value.
QString NeighbourCaption(QWidget* Button)
{
    QWidget* parent = Button->parentWidget();
    if (!parent)
        return {};
    const QRect b = Button->geometry();
    QWidget* nearest = nullptr;
    int nearestGap = 40;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == Button || w->isHidden() || !IsInput(w) || w->accessibleName().isEmpty())
            continue;
        const int gap = b.left() - w->geometry().right();
        if (gap >= -2 && gap < nearestGap && Overlaps(w->y(), w->geometry().bottom(), b.center().y() - 1,
                                                      b.center().y() + 1)) {
            nearest = w;
            nearestGap = gap;
        }
    }
    return nearest ? nearest->accessibleName() + QStringLiteral(" auswählen") : QString();
}

void NameButtons(QWidget* Window)
{
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        // A worded caption is read as it is, also after it changes; speed buttons are named as they are
        // read.
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || w->window() != Window || !w->accessibleName().isEmpty())
            continue;
        const QString name = AccessibleButtonName(w);
        if (!name.isEmpty() && name != Plain(button->text()))
            w->setAccessibleName(name);
    }
}

// The title of the nearest tool bar around W that has one.
QString ToolBarTitle(const QWidget* W)
{
    for (const QWidget* p = W; p && !p->isWindow(); p = p->parentWidget())
        if (auto* bar = qobject_cast<const QToolBar*>(p))
            if (const QString title = Plain(bar->windowTitle()); !title.isEmpty())
                return title;
    return {};
}

// A tool bar's inputs stand without captions: they are read by their hint, else by the bar's title.
// The button that opens the commands that do not fit is read as what it offers.
void NameToolBars(QWidget* Window)
{
    for (QToolBar* bar : Window->findChildren<QToolBar*>()) {
        if (bar->window() != Window)
            continue;
        const QString title = ToolBarTitle(bar);
        if (auto* more = bar->findChild<QToolButton*>(QLatin1String(ExtensionButtonName), Qt::FindDirectChildrenOnly);
            more && more->accessibleName().isEmpty())
            more->setAccessibleName(title.isEmpty() ? QStringLiteral("Weitere Befehle")
                                                    : QStringLiteral("Weitere Befehle: ") + title);
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            if (!IsInput(w) || InsideInput(w, bar) || w->property(CaptionedProperty).toBool())
                continue;
            const QString hint = Plain(w->toolTip());
            NameIfUnnamed(w, hint.isEmpty() ? ToolBarTitle(w) : hint);
        }
    }
}

// What a read-out field says: its caption and the value it shows.
class TReadoutSource : public QObject {
public:
    TReadoutSource(QWidget* Field, const QString& Caption, std::function<QString()> Value)
        : QObject(Field), FCaption(Caption), FValue(std::move(Value))
    {
    }
    QString Value() const
    {
        QString v;
        if (FValue)
            v = FValue();
        else if (auto* label = qobject_cast<QLabel*>(parent()))
            v = label->text();
        // Emphasis marks of status texts are not read.
        return Plain(v.remove(u'~'));
    }
    QString Name() const
    {
        const QString v = Value();
        return v.isEmpty() ? FCaption : FCaption + QStringLiteral(": ") + v;
    }

private:
    QString FCaption;
    std::function<QString()> FValue;
};

TReadoutSource* ReadoutOf(QObject* Object)
{
    // No meta object of its own: found by its type, not through findChild.
    for (QObject* c : Object->children())
        if (auto* source = dynamic_cast<TReadoutSource*>(c))
            return source;
    return nullptr;
}

class TAccessibleReadout : public QAccessibleWidget {
public:
    explicit TAccessibleReadout(QWidget* Field) : QAccessibleWidget(Field, QAccessible::StaticText) {}
    QString text(QAccessible::Text T) const override
    {
        TReadoutSource* source = ReadoutOf(widget());
        if (!source || !widget()->accessibleName().isEmpty() || (T != QAccessible::Name && T != QAccessible::Value))
            return QAccessibleWidget::text(T);
        return T == QAccessible::Name ? source->Name() : source->Value();
    }
};

void PutProgramFactoryFirst();

// The window's latest posted naming: earlier ones it overtook do nothing.
constexpr const char* NamingTurnProperty = "tagoraNamingTurn";

class TAccessibleNamer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(Watched);
            if (w->isWindow()) {
                PutProgramFactoryFirst();
                NameAccessibly(w);
            } else if (qobject_cast<QStackedWidget*>(w->parentWidget())) {
                // A page that comes to the front is laid out by the layout request its showing posted.
                // Pages shown together (a choice that brings nested pages to the front) name their
                // window once, after the last of their layout requests: only the latest posted naming
                // of a window runs.
                QWidget* window = w->window();
                const qulonglong turn = window->property(NamingTurnProperty).toULongLong() + 1;
                window->setProperty(NamingTurnProperty, turn);
                QTimer::singleShot(0, window, [window, turn] {
                    if (window->property(NamingTurnProperty).toULongLong() == turn)
                        NameAccessibly(window);
                });
            }
        }
        return false;
    }
};

// Speed buttons draw themselves on a plain widget: they are read as buttons, pressed when down.
class TAccessibleSpeedBtn : public QAccessibleWidget {
public:
    explicit TAccessibleSpeedBtn(TCustomSpeedBtn* Button) : QAccessibleWidget(Button, QAccessible::Button) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = static_cast<TCustomSpeedBtn*>(widget())->Down();
        return s;
    }
    QString text(QAccessible::Text T) const override
    {
        QString t = QAccessibleWidget::text(T);
        if (T == QAccessible::Name && t.isEmpty())
            t = AccessibleButtonName(widget());
        return t;
    }
};

// The application's children are its windows. Qt leaves out every pop-up window, so a context menu, which
// has no menu bar entry above it, could be reached by no assistive tool that reads the tree: the pop-ups
// showing now are children too.
class TAccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return int(Windows().size()); }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        return Child ? int(Windows().indexOf(Child->object())) : -1;
    }
    QAccessibleInterface* child(int Index) const override
    {
        const QObjectList windows = Windows();
        return Index >= 0 && Index < windows.size() ? QAccessible::queryAccessibleInterface(windows[Index]) : nullptr;
    }

private:
    static QObjectList Windows()
    {
        QObjectList list;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (w->type() == Qt::Desktop || (w->type() == Qt::Popup && !w->isVisible()))
                continue;
            if (QAccessibleInterface* root = w->accessibleRoot(); root && root->object())
                list.append(root->object());
        }
        return list;
    }
};

QAccessibleInterface* ProgramWidgetFactory(const QString&, QObject* Object)
{
    if (Object == QCoreApplication::instance())
        return new TAccessibleApplication;
    if (auto* b = dynamic_cast<TCustomSpeedBtn*>(Object))
        return new TAccessibleSpeedBtn(b);
    if (QAccessibleInterface* grid = AccessibleInputGrid(Object))
        return grid;
    if (QAccessibleInterface* cells = AccessibleCellList(Object))
        return cells;
    if (Object->isWidgetType() && ReadoutOf(Object))
        return new TAccessibleReadout(static_cast<QWidget*>(Object));
    return nullptr;
}

// The widgets' own factory, installed after the application's start-up functions, answers for plain labels and
// widgets: ours goes before it once a window shows or read-outs exist.
void PutProgramFactoryFirst()
{
    static bool first = false;
    if (!first && QCoreApplication::instance()) {
        QAccessible::removeFactory(ProgramWidgetFactory);
        QAccessible::installFactory(ProgramWidgetFactory);
        first = true;
    }
}

} // namespace

QString AccessibleButtonName(QWidget* Button)
{
    QString caption;
    bool symbol = IsSymbolFont(Button->font());
    if (auto* b = qobject_cast<QAbstractButton*>(Button))
        caption = Plain(b->text());
    else if (auto* s = dynamic_cast<TCustomSpeedBtn*>(Button)) {
        caption = Plain(s->Caption());
    }
    if (!symbol && !Meaningless(caption))
        return caption;
    QString name = Plain(Button->toolTip());
    if (name.isEmpty())
        if (auto* t = qobject_cast<QToolButton*>(Button); t && t->defaultAction())
            name = Plain(t->defaultAction()->text());
    if (name.isEmpty())
        name = Plain(Button->statusTip());
    if (name.isEmpty())
        name = Plain(Button->whatsThis());
    if (name.isEmpty())
        name = NeighbourCaption(Button);
    return name;
}

void NameAccessibly(QWidget* Window)
{
    if (!Window)
        return;
    PairCaptions(Window);
    NameButtons(Window);
    NameToolBars(Window);
}

void SetAccessibleFieldName(QWidget* Field, const QString& Name)
{
    Field->setAccessibleName(Name);
    if (QWidget* proxy = Field->focusProxy())
        proxy->setAccessibleName(Name);
}

void SetCaptionBuddy(QLabel* Caption, QWidget* Field)
{
    QWidget* input = Field->focusProxy() ? Field->focusProxy() : Field;
    Caption->setBuddy(input);
    Field->setProperty(CaptionedProperty, true);
    SetAccessibleFieldName(Field, Plain(Caption->text()));
}

void SetAccessibleCaption(QWidget* Field, const QString& Caption, std::function<QString()> Value)
{
    PutProgramFactoryFirst();
    delete ReadoutOf(Field);
    new TReadoutSource(Field, Caption, std::move(Value));
}

void InstallAccessibleNames()
{
    static TAccessibleNamer* namer = nullptr;
    if (!namer && QCoreApplication::instance()) {
        namer = new TAccessibleNamer(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(namer);
        QAccessible::installFactory(ProgramWidgetFactory);
    }
}

// Every application object of the program and its tests gets the watcher as it is made.
Q_COREAPP_STARTUP_FUNCTION(InstallAccessibleNames)
