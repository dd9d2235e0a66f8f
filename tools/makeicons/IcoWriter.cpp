#include "IcoWriter.h"

#include <QDataStream>
#include <QSaveFile>

namespace {

constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kDirHeaderSize = 6;
constexpr quint32 kDirEntrySize = 16;

quint32 MaskRowBytes(int width) {
    return quint32((width + 31) / 32) * 4;
}

// BITMAPINFOHEADER, XOR bitmap (BGRA rows bottom-up) and AND mask (1 = transparent).
QByteArray EncodeDib(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    const quint32 maskRow = MaskRowBytes(w);

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << kInfoHeaderSize << qint32(w) << qint32(2 * h) // the height counts XOR and AND parts
      << quint16(1) << quint16(32) << quint32(0)       // planes, bits, BI_RGB
      << quint32(w * h * 4 + maskRow * h) << qint32(0) << qint32(0) << quint32(0) << quint32(0);

    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            s << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]))
              << quint8(qAlpha(line[x]));
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray row(int(maskRow), '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        s.writeRawData(row.constData(), row.size());
    }
    return out;
}

} // namespace

QByteArray TIcoWriter::Encode(const QList<QImage>& images) {
    QList<QByteArray> bodies;
    for (const QImage& img : images)
        bodies.append(EncodeDib(img));

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = kDirHeaderSize + kDirEntrySize * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // 0 stands for 256 in the one-byte size fields.
        s << quint8(images[i].width() & 0xFF) << quint8(images[i].height() & 0xFF) << quint8(0) << quint8(0)
          << quint16(1) << quint16(32) << quint32(bodies[i].size()) << offset;
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray& body : bodies)
        s.writeRawData(body.constData(), int(body.size()));
    return out;
}

bool TIcoWriter::Write(const QString& fileName, const QList<QImage>& images, QString* error) {
    for (const QImage& img : images)
        if (img.isNull() || img.width() > 256 || img.height() > 256) {
            *error = QStringLiteral("Ungültige Bildgröße für %1").arg(fileName);
            return false;
        }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Encode(images)) < 0 || !file.commit()) {
        *error = QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
