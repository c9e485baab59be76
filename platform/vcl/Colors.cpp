#include "platform/vcl/Colors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace {

TColor FromQColor(const QColor& C) { return TColor(C.red()) | TColor(C.green()) << 8 | TColor(C.blue()) << 16; }

} // namespace

TColor ColorToRGB(TColor Color)
{
    if ((Color & 0x80000000u) == 0)
        return Color;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QPalette Pal = QGuiApplication::palette();
    auto Role = [&](QPalette::ColorRole R) { return FromQColor(Pal.color(QPalette::Active, R)); };
    switch (Color & 0xFF) {
    case 0:
    case 10:
    case 11:
    case 15: return Role(QPalette::Button); // scroll bar, borders, button face
    case 1:
    case 3:
    case 12:
    case 28: return Role(QPalette::Mid); // desktop, inactive caption, workspace
    case 2:
    case 13:
    case 27:
    case 29: return Role(QPalette::Highlight); // captions, selection, menu highlight
    case 4:
    case 30: return Role(QPalette::Window); // menu, menu bar
    case 5: return Role(QPalette::Base);    // window background
    case 6:
    case 21: return Role(QPalette::Shadow); // frame, dark 3D shadow
    case 7:
    case 19: return Role(QPalette::WindowText); // menu text, inactive caption text
    case 8: return Role(QPalette::Text);        // window text
    case 9:
    case 14: return Role(QPalette::HighlightedText);
    case 16: return Role(QPalette::Dark);                                      // button shadow
    case 17: return FromQColor(Pal.color(QPalette::Disabled, QPalette::Text)); // grey text
    case 18: return Role(QPalette::ButtonText);
    case 20: return Role(QPalette::Light);    // button highlight
    case 22: return Role(QPalette::Midlight); // 3D light
    case 23: return Role(QPalette::ToolTipText);
    case 24: return Role(QPalette::ToolTipBase);
    case 26: return Role(QPalette::Link); // hot-tracked item
    default: return 0;
    }
}
