#include "SvgRaster.h"

#include <QPainter>
#include <QSvgRenderer>

TSvgRaster::TSvgRaster(const QString& fileName) : FRenderer(std::make_unique<QSvgRenderer>(fileName)) {}

TSvgRaster::~TSvgRaster() = default;

bool TSvgRaster::IsValid() const {
    return FRenderer->isValid();
}

QImage TSvgRaster::Render(const QSize& size, const QColor& background) const {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    FRenderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}
