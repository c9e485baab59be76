/*
 * Turns short hint codes on widgets into readable tooltips. InitHintTexts installs an event filter
 * on the application; when a tooltip is due, the filter copies the widget's hint, has the text
 * pool resolve it and shows the result itself. The pool is built on first use and shared from then
 * on.
 */
#include "ui/controls/dialogs/Texte.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include <memory>

void TTextPool::ShowHint(QString& HintStr) const
{
    if (HintStr.isEmpty())
        return;
    if (HintStr.startsWith(u'#'))
        HintStr = GetText(HintStr);
    HintStr.replace(u'~', u'\r');
}

TTextPool* GlobalTextPool()
{
    // A function-local static is filled once, even if several threads make the first call, and is
    // freed at program exit.
    static const std::unique_ptr<TTextPool> pool = [] {
        auto p = std::make_unique<TTextPool>();
        static constexpr std::pair<const char16_t*, const char16_t*> Texts[] = {
            {u"#Ende", u"Programm beenden!"},
            {u"#Zurück", u"Aktuelles Fenster verlassen~Zurück zum vorherigen Fenster"},
            {u"#Hilfe", u"Zeigt Hilfe an"},
            {u"#BtnOK", u"Übernimmt die Änderungen/Eingaben"},
            {u"#BtnNein", u"Verwirft die Änderungen/Eingaben"},
            {u"#KassNeu", u"Es wird eine neue Datei mit Medium-Informationen angelegt"},
            {u"#KassOeffnen", u"Öffnen einer vorhandenen Datei mit Medium-Informationen"},
            {u"#KassEdit", u"Ändern der aktuellen Medium-Informationen"},
            {u"#KassLoechen", u"Löscht die Datei der aktuellen Medium-Informationen"},
            {u"#NavKasNrFirst", u"Zeigt das Medium mit der kleinsten Nummer an."},
            {u"#NavKasNrPrior", u"Zeigt das Medium mit der nächst niedrigen Nummer an."},
            {u"#NavKasNrNext", u"Zeigt das Medium mit der nächst höheren Nummer an."},
            {u"#NavKasNrLast", u"Zeigt das Medium mit der höchsten Nummer an."},
            {u"#NavKasPraeFirst", u"Zeigt das Medium mit der kleinsten Nummer~innerhalb des angezeigten Präfix an."},
            {u"#NavKasPraeLast", u"Zeigt das Medium mit der höchsten Nummer~innerhalb des angezeigten Präfix an."},
        };
        for (const auto& [id, text] : Texts)
            p->AddText(QString::fromUtf16(id), QString::fromUtf16(text));
        return p;
    }();
    return pool.get();
}

// In milliseconds: 2500 * 5 = 12500, so a hint stays for 12.5 seconds.
int32_t ApplicationHintHidePause() { return 2500 * 5; }

namespace {

// Every tooltip of the program's controls goes through the pool before it is shown.
class THintHook : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::ToolTip || !Watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(Watched);
        // A copy: the widget keeps its code, which is resolved anew each time the tooltip is due.
        QString hint = widget->toolTip();
        // Hints with neither a leading "#" nor a "~" need no conversion and are left to Qt's own
        // tooltip handling.
        if (hint.isEmpty() || (!hint.startsWith(u'#') && !hint.contains(u'~')))
            return false;
        GlobalTextPool()->ShowHint(hint);
        // The pool breaks lines with CR, while Qt's tooltips break at LF.
        hint.replace(u'\r', u'\n');
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, widget, QRect(),
                           ApplicationHintHidePause());
        // Ends the event here; otherwise the widget would go on to show its raw hint text.
        return true;
    }
};

} // namespace

void InitHintTexts()
{
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE0)); // 0xE0FFFF as TColor
    QToolTip::setPalette(pal);
    // Keeps a second call from installing another filter. The application owns the hook, and the
    // pointer turns null when the hook is destroyed with it.
    static QPointer<THintHook> hook;
    if (QCoreApplication* app = QCoreApplication::instance(); app && !hook) {
        hook = new THintHook(app);
        app->installEventFilter(hook);
    }
}
