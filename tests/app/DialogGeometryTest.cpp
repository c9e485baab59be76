// Every window of the dialog catalogue, built as the program opens it and shown at its initial size:
// no caption, tab or button text wider than its control, no number box narrower than its widest
// value, no two visible sibling controls on top of each other, no window beyond its largest size.
// Every page of every tab control is looked at, not only the first.
#include "app/DialogCatalogue.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Where a control sits, for the failure message: its object name, else its class and caption,
// below the names of its parents.
QString Describe(const QWidget* W)
{
    const auto one = [](const QWidget* w) {
        if (!w->objectName().isEmpty())
            return w->objectName();
        QString caption;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            caption = l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            caption = g->title();
        caption = caption.simplified().left(40);
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        return caption.isEmpty() ? cls : cls + QStringLiteral(" \"") + caption + QLatin1Char('"');
    };
    QStringList path{one(W)};
    for (const QWidget* p = W->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            path.prepend(p->objectName());
            break;
        }
    return path.join(QLatin1Char('/'));
}

QString Measured(const QWidget* W, int Needed, int Has, const QString& What)
{
    return QStringLiteral("%1: %2 needs %3 px, has %4 px").arg(Describe(W), What).arg(Needed).arg(Has);
}

// Qt's composite widgets arrange their inner parts themselves; their children are not controls of
// the dialog.
bool IsComposite(const QWidget* W)
{
    return qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QComboBox*>(W) ||
           qobject_cast<const QLineEdit*>(W) || qobject_cast<const QTabBar*>(W) ||
           qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QCalendarWidget*>(W) ||
           (qobject_cast<const QAbstractScrollArea*>(W) && !qobject_cast<const QScrollArea*>(W));
}

// Plain text of a caption as it is drawn (accelerator marks gone).
QSize TextSize(const QFontMetrics& Fm, const QString& Text)
{
    return Fm.size(Qt::TextShowMnemonic, Text);
}

// Pixels a line edit has for its text: its contents less the text margins and the edit's own
// margin of 2 on each side.
int EditTextWidth(const QLineEdit* Edit)
{
    const QMargins m = Edit->textMargins();
    return Edit->contentsRect().width() - m.left() - m.right() - 4;
}

class TGeometryCheck {
public:
    QStringList Findings() const { return FFindings.values(); }

    void CheckTree(QWidget* W)
    {
        if (!W->isVisible())
            return;
        CheckText(W);
        CheckNumberBox(W);
        if (IsComposite(W) && !qobject_cast<QAbstractButton*>(W))
            return;
        CheckOverlap(W);
        for (QObject* o : W->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
                CheckTree(c);
    }

private:
    void Add(const QString& Finding) { FFindings.insert(Finding); }

    void CheckText(QWidget* W)
    {
        const QFontMetrics fm = W->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(W)) {
            if (label->text().isEmpty())
                return;
            const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    Add(Measured(W, needed, label->height(), QStringLiteral("wrapped text height")));
                return;
            }
            QSize needed;
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(label->text());
                needed = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
            } else {
                needed = TextSize(fm, label->text());
            }
            if (needed.width() > box.width())
                Add(Measured(W, needed.width(), box.width(), QStringLiteral("caption width")));
            if (needed.height() > box.height() + 2)
                Add(Measured(W, needed.height(), box.height(), QStringLiteral("caption height")));
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(W)) {
            if (group->title().isEmpty())
                return;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            opt.textAlignment = group->alignment();
            if (group->isFlat())
                opt.features |= QStyleOptionFrame::Flat;
            QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            if (group->isCheckable())
                caption |= group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, group);
            if (caption.left() < 0 || caption.right() >= group->width())
                Add(Measured(W, caption.width() + 2 * qMax(0, caption.left()), group->width(), QStringLiteral("group caption")));
            return;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(W)) {
            // The tabs at their natural size side by side.
            const bool across = tabs->shape() == QTabBar::RoundedNorth || tabs->shape() == QTabBar::RoundedSouth ||
                                tabs->shape() == QTabBar::TriangularNorth || tabs->shape() == QTabBar::TriangularSouth;
            const int needed = across ? tabs->sizeHint().width() : tabs->sizeHint().height();
            const int has = across ? tabs->width() : tabs->height();
            if (needed > has)
                Add(Measured(W, needed, has, QStringLiteral("tabs")));
            return;
        }
        if (auto* img = dynamic_cast<TImgButton*>(W)) {
            if (img->Caption().isEmpty())
                return;
            QStyleOptionButton opt;
            opt.initFrom(img);
            const QRect contents = img->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, img);
            const QSize needed = img->CalcOptSize();
            if (needed.width() > contents.width())
                Add(Measured(W, needed.width(), contents.width(), QStringLiteral("button face width")));
            if (needed.height() > contents.height() + 4)
                Add(Measured(W, needed.height(), contents.height(), QStringLiteral("button face height")));
            return;
        }
        if (auto* speed = dynamic_cast<TImgSpeedBtn*>(W)) {
            if (speed->Caption().isEmpty())
                return;
            const int needed = speed->CalcOptSize().width();
            if (needed > speed->width())
                Add(Measured(W, needed, speed->width(), QStringLiteral("button face width")));
            return;
        }
        if (auto* zoom = dynamic_cast<TZoomTrackBar*>(W)) {
            // The labels are drawn under (or beside) the track: the bar's own measure says where.
            const QSize needed = zoom->sizeHint();
            if (needed.width() > zoom->width())
                Add(Measured(W, needed.width(), zoom->width(), QStringLiteral("slider with labels width")));
            if (needed.height() > zoom->height())
                Add(Measured(W, needed.height(), zoom->height(), QStringLiteral("slider with labels height")));
            return;
        }
        if (dynamic_cast<TMultilineCheckBox*>(W) || dynamic_cast<TMultilineRadioButton*>(W)) {
            const int needed = W->heightForWidth(W->width());
            if (needed > W->height())
                Add(Measured(W, needed, W->height(), QStringLiteral("wrapped caption height")));
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(W)) {
            if (button->text().isEmpty())
                return;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(button))
                element = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(button))
                element = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<QToolButton*>(button)) {
                if (button->sizeHint().width() > button->width())
                    Add(Measured(W, button->sizeHint().width(), button->width(), QStringLiteral("tool button caption")));
                return;
            }
            QSize needed = TextSize(fm, button->text());
            if (!button->icon().isNull())
                needed.rwidth() += button->iconSize().width() + 4;
            const QRect contents = button->style()->subElementRect(element, &opt, button);
            if (needed.width() > contents.width())
                Add(Measured(W, needed.width(), contents.width(), QStringLiteral("caption width")));
        }
    }

    void CheckNumberBox(QWidget* W)
    {
        QString widest;
        int has = 0;
        const QWidget* textWidget = W;
        if (auto* input = dynamic_cast<TCustomInput*>(W)) {
            widest = input->WidestValueText();
            has = EditTextWidth(input->Edit());
            textWidget = input->Edit();
        } else if (dynamic_cast<TNumInputEdit*>(W) && !dynamic_cast<TCustomInput*>(W->parentWidget())) {
            auto* edit = dynamic_cast<TNumInputEdit*>(W);
            widest = edit->WidestText();
            has = EditTextWidth(edit);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(W)) {
            widest = date->text();
            has = EditTextWidth(date->findChild<QLineEdit*>());
        } else if (auto* spin = qobject_cast<QSpinBox*>(W)) {
            const QString a = spin->prefix() + QString::number(spin->maximum()) + spin->suffix();
            const QString b = spin->prefix() + QString::number(spin->minimum()) + spin->suffix();
            widest = a.size() >= b.size() ? a : b;
            has = EditTextWidth(spin->findChild<QLineEdit*>());
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(W)) {
            const QString a = dspin->prefix() + dspin->textFromValue(dspin->maximum()) + dspin->suffix();
            const QString b = dspin->prefix() + dspin->textFromValue(dspin->minimum()) + dspin->suffix();
            widest = a.size() >= b.size() ? a : b;
            has = EditTextWidth(dspin->findChild<QLineEdit*>());
        } else {
            return;
        }
        const int needed = textWidget->fontMetrics().horizontalAdvance(widest);
        if (needed > has)
            Add(Measured(W, needed, has, QStringLiteral("number box for \"%1\"").arg(widest)));
    }

    void CheckOverlap(QWidget* W)
    {
        if (qobject_cast<QStackedWidget*>(W))
            return; // one page at a time
        QList<QWidget*> controls;
        for (QObject* o : W->children())
            if (auto* c = qobject_cast<QWidget*>(o);
                c && !c->isWindow() && c->isVisible() && !IsOverlay(c) && !qobject_cast<QSizeGrip*>(c) &&
                c->width() > 0 && c->height() > 0)
                controls << c;
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j) {
                const QRect common = controls[i]->geometry() & controls[j]->geometry();
                if (common.width() >= 2 && common.height() >= 2)
                    Add(QStringLiteral("%1 and %2 overlap by %3 x %4 px")
                            .arg(Describe(controls[i]), Describe(controls[j]))
                            .arg(common.width())
                            .arg(common.height()));
            }
    }

    QSet<QString> FFindings;
};

std::vector<std::string> DialogNames()
{
    RegisterProgramDialogs();
    std::vector<std::string> names;
    for (const TDialogEntry& entry : RegisteredDialogs())
        names.push_back(entry.Name.toStdString());
    return names;
}

class DialogGeometry : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogGeometry, NothingClippedOverlappingOrOversized)
{
    const TDialogEntry* entry = FindDialog(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = entry->Create();
    QWidget* window = built.Window.get();
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();

    const QSize size = window->size();
    EXPECT_LE(size.width(), entry->MaxSize.width()) << GetParam() << " opens " << size.width() << " px wide";
    EXPECT_LE(size.height(), entry->MaxSize.height()) << GetParam() << " opens " << size.height() << " px high";

    // With TAGORA_DIALOG_SHOTS naming a folder, every page shown is kept there as a picture to look at.
    const QString shots = qEnvironmentVariable("TAGORA_DIALOG_SHOTS");
    int shot = 0;
    const auto keep = [&] {
        if (!shots.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, QString::fromStdString(GetParam())).arg(shot++));
    };
    TGeometryCheck check;
    check.CheckTree(window);
    keep();
    // Every page of every tab control, one after the other, with the pages holding it shown.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (QWidget* w = tabs; w && w != window; w = w->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* outer = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    outer->setCurrentWidget(w);
        QApplication::processEvents();
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check.CheckTree(window);
            keep();
        }
    }
    const QStringList findings = check.Findings();
    EXPECT_TRUE(findings.isEmpty()) << GetParam() << ":\n  " << findings.join(QStringLiteral("\n  ")).toStdString();
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DialogGeometry, ::testing::ValuesIn(DialogNames()),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

// The check itself: a dialog with a clipped caption, a narrow number box and two controls on top of
// each other is caught, with the control and both widths named.
TEST(DialogGeometryCheck, NamesTheClippedControlsAndTheirWidths)
{
    QWidget dialog;
    dialog.resize(400, 200);
    auto* caption = new QLabel(QStringLiteral("Ein sehr langer Beschriftungstext"), &dialog);
    caption->setObjectName(QStringLiteral("LbLang"));
    caption->setGeometry(10, 10, 40, 20);
    auto* input = new TIntInput(&dialog);
    input->setObjectName(QStringLiteral("IIBreite"));
    input->SetMin(-100000);
    input->SetMax(100000);
    input->setGeometry(10, 50, 40, 22);
    auto* ok = new QPushButton(QStringLiteral("Übernehmen und Fenster schließen"), &dialog);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setGeometry(200, 50, 60, 28);
    auto* group = new QGroupBox(QStringLiteral("Objekte \"einfangen\" ab diesem Abstand:"), &dialog);
    group->setObjectName(QStringLiteral("GBFang"));
    group->setGeometry(10, 100, 80, 60);
    auto* cancel = new QPushButton(QStringLiteral("X"), &dialog);
    cancel->setObjectName(QStringLiteral("BtnX"));
    cancel->setGeometry(220, 60, 60, 28);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("LbLang: caption width needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("IIBreite: number box for \"-100000\" needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("BtnOk: caption width needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("BtnOk and BtnX overlap"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("GBFang: group caption needs"))) << all.toStdString();
    // The same controls at their natural size pass.
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(input), static_cast<QWidget*>(ok)})
        w->resize(w->sizeHint());
    group->resize(group->minimumSizeHint());
    cancel->move(200 + ok->width() + 10, 50);
    QApplication::processEvents();
    TGeometryCheck again;
    again.CheckTree(&dialog);
    EXPECT_TRUE(again.Findings().isEmpty()) << again.Findings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
