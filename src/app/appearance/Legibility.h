#pragma once

#include <QColor>

class QImage;

// How well a colour stands out from another, measured the way the web accessibility
// guidelines do it: relative luminance and the contrast ratio of two colours.
namespace Legibility {

// Text is read with ease from this ratio on.
constexpr double TextContrast = 4.5;
// Pictures, strokes, and text that must at least be made out.
constexpr double GraphicContrast = 3.0;

// 0 for black to 1 for white.
double Luminance(const QColor& color);
// 1 (the same brightness) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b);
// `color` where it stands out from `background` by `ratio`, else `fallback`.
QColor Readable(const QColor& color, const QColor& background, const QColor& fallback,
                double ratio = GraphicContrast);
// The mean colour of what `image` draws (its pixels weighted by their opacity); invalid for
// an empty picture.
QColor InkOf(const QImage& image);

} // namespace Legibility
