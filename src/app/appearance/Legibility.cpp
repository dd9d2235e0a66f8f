#include "appearance/Legibility.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace Legibility {

double Luminance(const QColor& color) {
    const QColor c = color.toRgb();
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& color, const QColor& background, const QColor& fallback, double ratio) {
    return Contrast(color, background) >= ratio ? color : fallback;
}

QColor InkOf(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double a = qAlpha(line[x]) / 255.0;
            r += a * qRed(line[x]);
            g += a * qGreen(line[x]);
            b += a * qBlue(line[x]);
            weight += a;
        }
    }
    if (weight < 1.0)
        return {};
    return QColor(qRound(r / weight), qRound(g / weight), qRound(b / weight));
}

} // namespace Legibility
