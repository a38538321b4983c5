#pragma once
// Colours as the system stores them: a Long 0x00BBGGRR, or a system colour 0x800000nn (the
// index of a display element: window, button face, grey text ...) taken from the palette.
#include <QColor>
#include <cstdint>

namespace WinColor {

QColor toColor(std::int32_t value);
std::int32_t fromColor(const QColor& color);

}
