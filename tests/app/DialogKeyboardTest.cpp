// Every window of the dialog catalogue can be finished with the keyboard: it opens, and stands in each
// state of its walk, with the focus on something to choose, never on a button that cancels; a list's
// choice made with the keys does what a click on the same entry does. The menus of the main window
// and the buttons of the message boxes mark each letter once.
#include "app/DialogCatalogue.h"
#include "app/ZentralDM.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ButtonKinds.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/StdImages.h"
#include "ui/controls/dialogs/DialogRegistry.h"

#include "common/KeySupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> CatalogueNames()
{
    RegisterProgramDialogs();
    std::vector<std::string> names;
    for (const TDialogEntry& entry : RegisteredDialogs())
        names.push_back(entry.Name.toStdString());
    return names;
}

QString Named(const QWidget* W)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(W))
        return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(W->metaObject()->className()), b->text());
    return W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className())
                                     : W->objectName() + QLatin1Char(' ') + W->metaObject()->className();
}

bool CancelsTheWindow(const QWidget* W)
{
    const auto* button = qobject_cast<const QAbstractButton*>(W);
    if (!button)
        return false;
    if (const auto* img = dynamic_cast<const TImgButton*>(W); img && img->Cancel())
        return true;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
        const auto role = box->buttonRole(const_cast<QAbstractButton*>(button));
        if (role == QDialogButtonBox::RejectRole || role == QDialogButtonBox::DestructiveRole)
            return true;
    }
    return DialogButtonKind(button->text()) == bkCancel;
}

// The widget with the focus in Window, as the window system gives it once the window is active.
QWidget* FocusIn(QWidget* Window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == Window ? focus : Window->focusWidget();
}

// What a person sees of a window: which controls are on and shown, what they say and what is chosen.
QStringList Shows(QWidget* Window)
{
    QStringList lines;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (w->window() != Window || !w->isVisibleTo(Window))
            continue;
        QString line = Named(w) + (w->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
        if (const auto* label = qobject_cast<const QLabel*>(w))
            line += QStringLiteral(": ") + label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            line += button->isChecked() ? QStringLiteral(" checked") : QString();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            line += QStringLiteral(": ") + edit->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            line += QStringLiteral(": %1 of %2").arg(combo->currentIndex()).arg(combo->count());
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            line += QStringLiteral(": row %1 of %2")
                        .arg(view->currentIndex().row())
                        .arg(view->model() ? view->model()->rowCount(view->rootIndex()) : 0);
        lines << line;
    }
    return lines;
}

// A modal window that a choice opens is turned down, so that the look goes on.
struct TDeclineModals {
    QTimer Timer;
    TDeclineModals()
    {
        QObject::connect(&Timer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        Timer.start(20);
    }
};

void ClickAt(QWidget* W, QPoint P)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release);
    QApplication::processEvents();
}

// Each list and tree of the window: the mark moved with an arrow key, then a click on the marked
// entry; the click must change nothing more.
void CheckLists(QWidget* Window, const QString& State, QStringList& Faults)
{
    const TDeclineModals decline;
    for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>()) {
        if (view->window() != Window || !view->isVisible() || !view->isEnabled() ||
            view->selectionMode() == QAbstractItemView::NoSelection || !view->model())
            continue;
        const int rows = view->model()->rowCount(view->rootIndex());
        if (rows < 2)
            continue;
        view->setFocus(Qt::TabFocusReason);
        const int before = view->currentIndex().row();
        KeyClick(view, before + 1 < rows ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        const QModelIndex marked = view->currentIndex();
        if (!marked.isValid() || marked.row() == before)
            continue;
        const QStringList byKeys = Shows(Window);
        ClickAt(view->viewport(), view->visualRect(marked).center());
        const QStringList byClick = Shows(Window);
        if (byKeys == byClick)
            continue;
        QStringList changed;
        for (const QString& line : byClick)
            if (!byKeys.contains(line))
                changed << line;
        Faults << QStringLiteral("%1%2: a click on the entry chosen with the keys changes %3")
                      .arg(Named(view), State, changed.join(QStringLiteral("; ")));
    }
}

// The focus rests on a cancelling button only where the window offers nothing else (a wait window).
void CheckFocus(QWidget* Window, const QString& State, QStringList& Faults)
{
    QApplication::processEvents();
    QWidget* focus = FocusIn(Window);
    if (!focus || !CancelsTheWindow(focus))
        return;
    for (QWidget* w : Window->findChildren<QWidget*>())
        if (w->window() == Window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !CancelsTheWindow(w)) {
            Faults << QStringLiteral("the focus%1 is on %2, not on %3").arg(State, Named(focus), Named(w));
            return;
        }
}

class DialogKeyboard : public ::testing::TestWithParam<std::string> {};

// Seen failing: the sheet assistant opened with the focus on "Neues Layout" and its label shapes,
// columns, rows and sizes took a choice only from the mouse.
TEST_P(DialogKeyboard, FocusOnAChoiceAndListsTakeKeys)
{
    const TDialogEntry* entry = FindDialog(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    InstallDialogButtonPictures();
    TBuiltDialog built = entry->Create();
    QWidget* window = built.Window.get();
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    QStringList faults;
    CheckFocus(window, QString(), faults);
    CheckLists(window, QString(), faults);
    if (entry->Walk)
        entry->Walk(window, [&](const QString& State, QWidget* Shown) {
            const QString state = QStringLiteral(" (") + State + QLatin1Char(')');
            CheckFocus(Shown ? Shown : window, state, faults);
            CheckLists(Shown ? Shown : window, state, faults);
        });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << GetParam() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DialogKeyboard, ::testing::ValuesIn(CatalogueNames()),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

// The letter marked with '&' in a caption, lowercase; none for a caption without.
QChar Letter(const QString& Caption)
{
    for (qsizetype i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != u'&')
            continue;
        if (Caption[i + 1] != u'&')
            return Caption[i + 1].toLower();
        ++i; // "&&" shows one '&'
    }
    return QChar();
}

// The captions of Captions that share their letter with an earlier one.
QStringList SharedLetters(const QStringList& Captions)
{
    QHash<QChar, QString> first;
    QStringList shared;
    for (const QString& caption : Captions) {
        const QChar letter = Letter(caption);
        if (letter.isNull())
            continue;
        if (first.contains(letter))
            shared << QStringLiteral("\"%1\" and \"%2\" (%3)").arg(first[letter], caption, letter);
        else
            first.insert(letter, caption);
    }
    return shared;
}

QStringList Captions(const QList<QAction*>& Actions)
{
    QStringList captions;
    for (const QAction* a : Actions)
        if (!a->isSeparator())
            captions << a->text();
    return captions;
}

// Seen failing: "&Etiketten" and "&Extras" in the menu bar, "&Kopieren" and "&Klonen" in
// "Bearbeiten", "Neuer &Text" and "Neue NWK-&Tönnchen" in "Objekte".
TEST(Mnemonics, EachMenuMarksEachLetterOnce)
{
    RegisterProgramDialogs();
    const TDialogEntry* entry = FindDialog(QStringLiteral("FrmMain"));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = entry->Create();
    auto* main = qobject_cast<QMainWindow*>(built.Window.get());
    ASSERT_NE(main, nullptr);
    QStringList faults;
    for (const QString& shared : SharedLetters(Captions(main->menuBar()->actions())))
        faults << QStringLiteral("menu bar: ") + shared;
    const QList<QMenu*> menus = main->findChildren<QMenu*>();
    ASSERT_GT(menus.size(), 12);
    int withLetters = 0;
    for (QMenu* menu : menus) {
        const QStringList captions = Captions(menu->actions());
        withLetters += std::any_of(captions.begin(), captions.end(), [](const QString& c) { return !Letter(c).isNull(); });
        for (const QString& shared : SharedLetters(captions))
            faults << QStringLiteral("\"%1\": ").arg(menu->title().isEmpty() ? menu->objectName() : menu->title()) + shared;
    }
    EXPECT_GT(withLetters, 8);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// The buttons of every message box: no letter twice in one box, and the answers carry the letters
// the desktop gives them ("&Ja", "&Nein", "&Weiter", "&Zurück"; "Abbrechen" goes with Escape).
TEST(Mnemonics, EachMessageBoxMarksEachLetterOnce)
{
    RegisterProgramDialogs();
    // The makers of the boxes outlive the boxes.
    std::vector<TBuiltDialog> catalogued;
    for (const TDialogEntry& entry : RegisteredDialogs())
        if (entry.Name.startsWith(QStringLiteral("ExtDialog")))
            catalogued.push_back(entry.Create());
    ASSERT_GT(catalogued.size(), 5u);
    TExtDialog all;
    all.SetBtnSystem({mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll});
    all.HelpContext = 1;
    TDMZentral zentral(nullptr);
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> boxes;
    boxes.emplace_back(QStringLiteral("every standard button"), all.BuildWindow(QStringLiteral("Frage")));
    for (TExtDialog* dlg : {&zentral.DlgVorlagenInternet, &zentral.MsgNoConnect, &zentral.DlgGalerieInternet,
                            &zentral.MsgVZRReadError, &zentral.MsgVZRWrongVers, &zentral.MsgRangeError})
        boxes.emplace_back(dlg->Title, dlg->BuildWindow(dlg->Info.join(QLatin1Char('\n'))));
    for (TBuiltDialog& built : catalogued)
        boxes.emplace_back(built.Window->windowTitle(), std::move(built.Window));

    const QHash<QString, QChar> desktop{{QStringLiteral("Ja"), u'j'},
                                        {QStringLiteral("Nein"), u'n'},
                                        {QStringLiteral("Weiter"), u'w'},
                                        {QStringLiteral("Zurück"), u'z'}};
    QStringList faults;
    int answers = 0;
    for (const auto& [title, box] : boxes) {
        QStringList captions;
        for (const QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            captions << b->text();
            const QString plain = QString(b->text()).remove(u'&');
            if (desktop.contains(plain)) {
                ++answers;
                if (Letter(b->text()) != desktop[plain])
                    faults << QStringLiteral("%1: \"%2\" instead of \"&%3\"").arg(title, b->text(), plain);
            }
        }
        for (const QString& shared : SharedLetters(captions))
            faults << title + QStringLiteral(": ") + shared;
    }
    EXPECT_GE(answers, 6) << "yes and no, and the two questions that go on";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

} // namespace
