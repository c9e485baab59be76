// The variables manager under test: one dialog, messages recorded with their first argument and answered with
// `answer`, the layout's modified mark cleared around each test.
#pragma once

#include "VariablesTestSupport.h"

#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ExtDialog.h"
#include "variables/ui/VariablenVerwDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

class VariablenVerwTest : public VariablesTest {
protected:
    void SetUp() override
    {
        VariablesTest::SetUp();
        LayoutModified = false;
        dlg.OnMessage = [this](TExtDialog* Message, const QVariantList& Args) {
            shown.append(Message->Title + QLatin1Char('|') + Args.value(0).toString());
            return answer;
        };
    }
    void TearDown() override
    {
        LayoutModified = false;
        VariablesTest::TearDown();
    }

    // Starts a new variable of Kind named Name.
    void Neu(TVarType Kind, const QString& Name)
    {
        dlg.BtnVarNewClick();
        dlg.ChooseKind(Kind);
        dlg.EdtName->setText(Name);
    }
    // Shows the variable as a click in the list does, and starts editing it.
    void Bearbeiten(TVarBasis* Variable)
    {
        dlg.Open();
        for (int i = 0; i < dlg.LBVariablen->count(); ++i)
            if (dlg.LBVariablen->item(i)->text().startsWith(Variable->Name() + QStringLiteral(" {")))
                dlg.LBVariablen->setCurrentRow(i);
        ASSERT_EQ(dlg.VarInfo(), Variable);
        dlg.BtnVarEditClick();
    }
    // The variables record as the layout file holds it.
    static QByteArray Record()
    {
        TMemoryStream ms;
        {
            TWriter w(&ms, 4096);
            Variablen().Write(&w);
        }
        return ms.ToBytes();
    }
    // Sends each character as a typed key.
    static void Type(QWidget* Edit, const QString& Keys)
    {
        for (const QChar c : Keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Edit, &press);
        }
    }

    TDlgVariablenVerw dlg;
    QStringList shown;
    int32_t answer = 6;
};
