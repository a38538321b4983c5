/*
 * Converts between QColor and 32-bit colour values. In toColor a set top bit sends the low byte to
 * systemColor, which maps it to a palette role; otherwise the low three bytes are red, green and
 * blue. fromColor writes just the plain form, so a system colour read and written back becomes a
 * fixed colour.
 */
#include "widgets/WinColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace WinColor {

namespace {

QColor systemColor(int index)
{
    // Fetched on each call, so a changed application palette shows in the next conversion.
    const QPalette palette = QGuiApplication::palette();
    switch (index) { // the display elements' indices
    case 1: return palette.color(QPalette::Window);                      // desktop
    case 2:
    case 3: return palette.color(QPalette::Active, QPalette::Highlight); // captions
    case 5: return palette.color(QPalette::Base);                        // window
    case 6: return palette.color(QPalette::Shadow);                      // window frame
    case 7:
    case 8: return palette.color(QPalette::Text);                        // menu and window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);                     // button face
    case 16: return palette.color(QPalette::Dark);                       // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);   // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);                      // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

}

QColor toColor(std::int32_t value)
{
    // Unsigned, so the mask and shifts see the bare bits: 0x80000005 is negative as a Long and
    // yields index 5, the Base colour.
    const auto bits = std::uint32_t(value);
    if (bits & 0x80000000u)
        return systemColor(int(bits & 0xFFu));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

std::int32_t fromColor(const QColor& color)
{
    // Alpha is lost. Blue ends at bit 23, so the result cannot be mistaken for a system colour.
    return std::int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}
