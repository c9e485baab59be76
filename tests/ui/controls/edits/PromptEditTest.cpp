// The prompt edit and memo: when the prompt shows, what it says, and the selection notification.
#include "ui/controls/edits/PromptEditing.h"
#include "EditTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(PromptEdit, ShowsWhenEmptyAndUnfocusedOrAsked)
{
    QWidget Form;
    auto* E = new TPromptEdit(&Form);
    auto* M = new TPromptMemo(&Form);
    auto* Other = new QPushButton(&Form);
    M->move(0, 40);
    Other->move(0, 200);
    E->SetPrompt(QStringLiteral("Wenn leer, dann wird ein Standardtext angezeigt."));
    M->SetPrompt(QStringLiteral("Geben Sie hier den Text ein."));
    ShowActive(&Form);
    // Moves the focus off both edits, so that emptiness alone decides what they show.
    Other->setFocus();
    EXPECT_TRUE(E->ShowsPrompt());
    EXPECT_TRUE(M->ShowsPrompt());
    E->SetFocus();
    EXPECT_FALSE(E->ShowsPrompt());
    // Keeps the prompt visible in an empty edit that has the focus.
    E->SetPromptFocused(true);
    EXPECT_TRUE(E->ShowsPrompt());
    M->SetFocus();
    EXPECT_FALSE(M->ShowsPrompt());
    M->SetPromptFocused(true);
    EXPECT_TRUE(M->ShowsPrompt());
    // Text hides the prompt at run time but not at design time.
    Other->setFocus();
    E->SetText(QStringLiteral("x"));
    M->SetText(QStringLiteral("x"));
    EXPECT_FALSE(E->ShowsPrompt());
    EXPECT_FALSE(M->ShowsPrompt());
    // The edits still hold "x" here, so only the design-time state brings the prompt back.
    E->SetDesigning(true);
    M->SetDesigning(true);
    EXPECT_TRUE(E->ShowsPrompt());
    EXPECT_TRUE(M->ShowsPrompt());
    // Both faces paint in either state.
    EXPECT_FALSE(E->grab().isNull());
    EXPECT_FALSE(M->grab().isNull());
}

TEST(PromptEdit, PromptTextAndLayout)
{
    // The order of fallback is the prompt itself, then at design time the control's name, then the
    // word "Prompt". At run time an empty prompt stays empty, whatever the name.
    EXPECT_EQ(PromptDrawing::PromptText(QString(), true, QString()), QStringLiteral("Prompt"));
    EXPECT_EQ(PromptDrawing::PromptText(QString(), true, QStringLiteral("EdName")), QStringLiteral("EdName"));
    EXPECT_EQ(PromptDrawing::PromptText(QString(), false, QStringLiteral("EdName")), QString());
    EXPECT_EQ(PromptDrawing::PromptText(QStringLiteral("Hallo"), true, QStringLiteral("EdName")),
              QStringLiteral("Hallo"));
    const QFont F = PromptDrawing::PromptFont();
    EXPECT_EQ(F.family(), QStringLiteral("Arial"));
    EXPECT_EQ(F.pointSize(), 9);
    EXPECT_TRUE(F.italic());
    TPromptMemo M;
    M.SetAlignment(taCenter);
    // Tested as a bit, since the result may also carry vertical alignment flags.
    EXPECT_TRUE(M.PromptAlignment() & Qt::AlignHCenter);
    M.SetAlignment(taRightJustify);
    EXPECT_TRUE(M.PromptAlignment() & Qt::AlignRight);
}

TEST(PromptEdit, SelChangedFollowsKeyUpAndMouseUp)
{
    QWidget Form;
    auto* E = new TPromptEdit(&Form);
    ShowActive(&Form);
    E->SetFocus();
    QStringList Order;
    E->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) { Order << QStringLiteral("KeyUp"); };
    E->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { Order << QStringLiteral("MouseUp"); };
    // Logs into the same list as the two handlers above, so the check at the end proves the order:
    // the selection notice comes after the key or mouse handler, once for each.
    E->OnSelChanged = [&](TObject*) { Order << QStringLiteral("Sel"); };
    SendKey(E, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(E, &Press);
    // On a release Qt reports the buttons still held, so the left button is no longer among them.
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(E, &Release);
    // The mouse press adds no entry; only the releases lead to a notice.
    EXPECT_EQ(Order, QStringList({"KeyUp", "Sel", "MouseUp", "Sel"}));
}
