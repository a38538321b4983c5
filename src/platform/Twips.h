#pragma once
// Twips, the unit of the classic form designs and of stored window places: 15 to a pixel.

namespace Twips {

constexpr int PerPixel = 15;

constexpr int toPixels(int twips)
{
    return (twips + (twips < 0 ? -PerPixel : PerPixel) / 2) / PerPixel;
}

} // namespace Twips
