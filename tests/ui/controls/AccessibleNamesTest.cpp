#include "ui/controls/AccessibleNames.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

template <class T, class... A>
T* Place(QWidget* Parent, QRect Rect, A&&... Args)
{
    auto* w = new T(std::forward<A>(Args)..., Parent);
    w->setGeometry(Rect);
    return w;
}

} // namespace

// A dialog laid out by hand, as the program's are: captions left of or above their fields, values and
// units beside them, picture and symbol buttons. Showing it is enough: the watcher names it.
TEST(AccessibleNames, CaptionsBecomeBuddiesAndButtonsGetNames)
{
    QWidget dlg;
    dlg.resize(400, 300);
    auto* breiteText = Place<QLabel>(&dlg, {10, 10, 60, 20}, QStringLiteral("&Breite:"));
    auto* breite = Place<QLineEdit>(&dlg, {80, 10, 100, 20});
    auto* mm = Place<QLabel>(&dlg, {185, 10, 20, 20}, QStringLiteral("mm"));
    auto* waehlen = Place<QPushButton>(&dlg, {210, 10, 20, 20}, QStringLiteral("..."));
    // A caption with its value beside it captions the value, not the field under it.
    auto* spaltenText = Place<QLabel>(&dlg, {10, 40, 60, 20}, QStringLiteral("Spalten:"));
    Place<QLabel>(&dlg, {80, 40, 30, 20}, QStringLiteral("3"));
    auto* frei = Place<QLineEdit>(&dlg, {10, 64, 100, 20});
    frei->setAccessibleName(QStringLiteral("Freier Wert"));
    auto* typenText = Place<QLabel>(&dlg, {10, 100, 120, 20}, QStringLiteral("Etikettentypen:"));
    auto* typen = Place<QListWidget>(&dlg, {10, 122, 150, 80});
    // A composite input: the caption names the control and the edit that takes its focus.
    auto* hoeheText = Place<QLabel>(&dlg, {200, 100, 50, 20}, QStringLiteral("Höhe:"));
    auto* hoehe = Place<QWidget>(&dlg, {255, 100, 90, 20});
    auto* hoeheEdit = Place<QLineEdit>(hoehe, {0, 0, 90, 20});
    hoehe->setFocusProxy(hoeheEdit);
    auto* symbol = Place<QPushButton>(&dlg, {200, 220, 20, 20}, QStringLiteral("6"));
    symbol->setFont(QFont(QStringLiteral("Marlett")));
    symbol->setToolTip(QStringLiteral("<b>Nach unten</b>\nverschiebt die Ebene"));
    auto* bild = Place<QToolButton>(&dlg, {230, 220, 20, 20});
    bild->setToolTip(QStringLiteral("Neuer Text"));
    // A sentence wrapped onto a second line is read whole.
    auto* plus = Place<QToolButton>(&dlg, {260, 220, 20, 20});
    plus->setText(QStringLiteral("+"));
    plus->setToolTip(QStringLiteral("Erhöht den Wert auf bzw. um\r\ndie Anzahl der Etiketten pro Blatt "));
    auto* ok = Place<QPushButton>(&dlg, {300, 260, 80, 24}, QStringLiteral("OK"));
    dlg.show();

    struct TFall {
        QLabel* Caption;
        QWidget* Field;
    };
    for (const TFall& f : {TFall{breiteText, breite}, TFall{spaltenText, nullptr}, TFall{typenText, typen},
                           TFall{hoeheText, hoehe}, TFall{mm, nullptr}}) {
        SCOPED_TRACE(f.Caption->text().toStdString());
        EXPECT_EQ(f.Caption->buddy(), f.Field);
    }
    EXPECT_EQ(breite->accessibleName(), QStringLiteral("Breite"));
    EXPECT_EQ(typen->accessibleName(), QStringLiteral("Etikettentypen"));
    EXPECT_EQ(hoeheEdit->accessibleName(), QStringLiteral("Höhe"));
    EXPECT_EQ(frei->accessibleName(), QStringLiteral("Freier Wert"));
    EXPECT_EQ(waehlen->accessibleName(), QStringLiteral("Breite auswählen"));
    EXPECT_EQ(symbol->accessibleName(), QStringLiteral("Nach unten"));
    EXPECT_EQ(bild->accessibleName(), QStringLiteral("Neuer Text"));
    EXPECT_EQ(plus->accessibleName(), QStringLiteral("Erhöht den Wert auf bzw. um die Anzahl der Etiketten pro Blatt"));
    EXPECT_TRUE(ok->accessibleName().isEmpty()) << "a worded caption is read as it is";

    // A second showing changes nothing that is set.
    dlg.hide();
    breite->setAccessibleName(QStringLiteral("Etikettenbreite"));
    dlg.show();
    EXPECT_EQ(breite->accessibleName(), QStringLiteral("Etikettenbreite"));
    EXPECT_EQ(breiteText->buddy(), breite);
}

// Pages brought to the front together, each laid out by its layout only once shown: every page's
// captions are paired, however many pages one choice shows at once.
TEST(AccessibleNames, PagesShownTogetherAreAllNamed)
{
    QWidget dlg;
    dlg.resize(400, 200);
    auto* column = new QVBoxLayout(&dlg);
    struct TPage {
        QLabel* Caption;
        QLineEdit* Field;
    };
    QList<QStackedWidget*> stacks;
    QList<TPage> pages;
    for (const QString& caption : {QStringLiteral("Winkel:"), QStringLiteral("Abstand:"), QStringLiteral("Dicke:")}) {
        auto* stack = new QStackedWidget;
        stack->addWidget(new QWidget);
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        auto* label = new QLabel(caption);
        auto* field = new QLineEdit;
        row->addWidget(label);
        row->addWidget(field);
        stack->addWidget(page);
        column->addWidget(stack);
        stacks << stack;
        pages << TPage{label, field};
    }
    dlg.show();
    QApplication::processEvents();
    for (QStackedWidget* stack : stacks)
        stack->setCurrentIndex(1);
    QApplication::processEvents();
    for (const TPage& page : pages) {
        SCOPED_TRACE(page.Caption->text().toStdString());
        EXPECT_EQ(page.Caption->buddy(), page.Field);
        EXPECT_EQ(page.Field->accessibleName(), page.Caption->text().chopped(1));
    }
}

// A tool bar's uncaptioned slider is read by the bar's title and its "»" button by what it offers; a
// read-out is read as its caption with the value it shows at the time, and a field named by hand keeps
// its name on its inner edit too.
TEST(AccessibleNames, ToolBarsAndReadOuts)
{
    QMainWindow main;
    QToolBar* bar = main.addToolBar(QStringLiteral("Zoom: "));
    auto* slider = new QSlider(Qt::Horizontal);
    bar->addWidget(slider);
    auto* hinted = new QSlider(Qt::Horizontal);
    hinted->setToolTip(QStringLiteral("Deckkraft|Wie stark die Farbe deckt"));
    bar->addWidget(hinted);
    auto* posX = new QLabel(main.statusBar());
    SetAccessibleCaption(posX, QStringLiteral("Mausposition waagerecht"));
    main.statusBar()->addPermanentWidget(posX);
    QString status = QStringLiteral("Aktion: ~Neuer Text~");
    auto* panel = new QWidget(main.statusBar());
    SetAccessibleCaption(panel, QStringLiteral("Statuszeile"), [&status] { return status; });
    auto* box = new QWidget(&main);
    auto* edit = new QLineEdit(box);
    box->setFocusProxy(edit);
    SetAccessibleFieldName(box, QStringLiteral("Datensatznummer"));
    main.show();

    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Zoom"));
    EXPECT_EQ(hinted->accessibleName(), QStringLiteral("Deckkraft"));
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->accessibleName(), QStringLiteral("Weitere Befehle: Zoom"));
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Datensatznummer"));

    const auto said = [](QWidget* W) { return QAccessible::queryAccessibleInterface(W)->text(QAccessible::Name); };
    EXPECT_EQ(said(posX), QStringLiteral("Mausposition waagerecht"));
    posX->setText(QStringLiteral("12.50"));
    EXPECT_EQ(said(posX), QStringLiteral("Mausposition waagerecht: 12.50"));
    EXPECT_EQ(said(panel), QStringLiteral("Statuszeile: Aktion: Neuer Text"));
    status.clear();
    EXPECT_EQ(said(panel), QStringLiteral("Statuszeile"));
    // Other widgets keep Qt's own reading.
    EXPECT_EQ(said(edit), QStringLiteral("Datensatznummer"));
}

// A context menu is a pop-up window with no menu bar entry above it: while it shows, the application lists
// it among its windows, so a screen reader and the real-session tests find its entries in the tree.
TEST(AccessibleNames, ShowingPopUpMenusAreWindowsOfTheApplication)
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    const auto listed = [app](QObject* Window) {
        for (int i = 0; i < app->childCount(); ++i)
            if (QAccessibleInterface* c = app->child(i); c && c->object() == Window)
                return app->indexOfChild(c) == i;
        return false;
    };
    QWidget main;
    main.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Eigenschaften"));
    EXPECT_TRUE(listed(&main));
    EXPECT_FALSE(listed(&menu));
    menu.popup(QPoint(20, 20));
    EXPECT_TRUE(listed(&menu));
    EXPECT_TRUE(listed(&main));
    menu.hide();
    EXPECT_FALSE(listed(&menu));
}
