/*
 * Installs the German translator for Qt's own texts and reads back what Qt itself puts into a
 * button box, a file dialog, a line edit's context menu and a print dialog string.
 */
#include "app/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <memory>

TEST(QtTranslations, QtsOwnDialogsAndMenusSpeakGerman)
{
    QTranslator* translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "qtbase_de.qm missing: install qt6-translations-l10n";

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), "Schließen");

    QFileDialog files(nullptr, QStringLiteral("Öffnen"));
    // A native dialog would have no QPushButton children to search.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList buttons;
    for (QPushButton* b : files.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(u',').toStdString();

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // Action texts carry a shortcut after a tab and an ampersand for the mnemonic: "A&b\tCtrl+X"
    // is compared as "Ab".
    for (QAction* a : menu->actions())
        items << a->text().section(u'\t', 0, 0).remove(u'&');
    EXPECT_TRUE(items.contains(QStringLiteral("Ausschneiden"))) << items.join(u',').toStdString();

    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Drucken");

    // Removed and deleted here, so later tests in this process do not get its texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}
