#pragma once

// Reading a rendered widget like an eye does: the background a text or picture lies on and
// how strongly its pixels stand out from it. For window tests only (Qt Gui).

#include "appearance/Legibility.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace Pixels {

// The colour that covers most of `rect`.
inline QColor Background(const QImage& image, const QRect& rect) {
    QHash<QRgb, int> count;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The strongest contrast of any pixel in `rect` with `background`: the core of a text's strokes.
inline double StrongestContrast(const QImage& image, const QRect& rect, const QColor& background) {
    double best = 1.0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, Legibility::Contrast(QColor::fromRgb(image.pixel(x, y)), background));
    return best;
}

// How many pixels of `rect` stand out from `background` by at least `ratio`.
inline int CountStandingOut(const QImage& image, const QRect& rect, const QColor& background, double ratio) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Legibility::Contrast(QColor::fromRgb(image.pixel(x, y)), background) >= ratio)
                ++n;
    return n;
}

} // namespace Pixels
