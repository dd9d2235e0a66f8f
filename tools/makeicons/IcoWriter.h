#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Writes the Windows icon container with one 32-bit image (straight alpha plus AND mask) per
// size. Qt's own "ico" writer stores a single image only; every icon we ship needs several.
class TIcoWriter {
public:
    // The whole file for `images` (each at most 256 pixels wide and high), in the given order.
    static QByteArray Encode(const QList<QImage>& images);
    // Writes atomically; on failure returns false and sets `error` to a German message.
    static bool Write(const QString& fileName, const QList<QImage>& images, QString* error);
};
