#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QSvgRenderer;

// Renders one SVG document to images of any size.
class TSvgRaster {
public:
    explicit TSvgRaster(const QString& fileName);
    ~TSvgRaster();
    TSvgRaster(const TSvgRaster&) = delete;
    TSvgRaster& operator=(const TSvgRaster&) = delete;

    bool IsValid() const;
    // The whole document scaled to `size` over `background` (transparent by default).
    QImage Render(const QSize& size, const QColor& background = Qt::transparent) const;

private:
    std::unique_ptr<QSvgRenderer> FRenderer;
};
