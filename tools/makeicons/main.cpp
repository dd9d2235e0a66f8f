// kor_makeicons: draws the icons and the about logo that kor ships, from SVG sources.
//
//   kor_makeicons icon   <source.svg> <target.ICO>              16, 24 and 32 pixel images
//   kor_makeicons bitmap <source.svg> <target.bmp> <w>x<h>       opaque bitmap
//
// Each result is read back before the tool reports success, so a broken file fails the build.

#include "IcoWriter.h"
#include "SvgRaster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace {

const QList<int> kIconSizes = {16, 24, 32};

int Fail(const QString& message) {
    QTextStream(stderr) << "kor_makeicons: " << message << Qt::endl;
    return 1;
}

bool MakeParentDir(const QString& target) {
    return QDir().mkpath(QFileInfo(target).absolutePath());
}

int MakeIcon(const QString& source, const QString& target) {
    const TSvgRaster svg(source);
    if (!svg.IsValid())
        return Fail(QStringLiteral("%1 ist kein gültiges SVG").arg(source));
    QList<QImage> images;
    for (int size : kIconSizes)
        images.append(svg.Render(QSize(size, size)));
    QString error;
    if (!MakeParentDir(target) || !TIcoWriter::Write(target, images, &error))
        return Fail(error.isEmpty() ? QStringLiteral("Ordner für %1 fehlt").arg(target) : error);

    QImageReader reader(target, "ico");
    if (reader.imageCount() != int(kIconSizes.size()))
        return Fail(QStringLiteral("%1 lässt sich nicht lesen: %2").arg(target, reader.errorString()));
    for (int i = 0; i < int(kIconSizes.size()); ++i) {
        const int size = kIconSizes[i];
        if (!reader.jumpToImage(i) || reader.read().size() != QSize(size, size))
            return Fail(QStringLiteral("%1: Bild mit %2 px fehlt").arg(target).arg(size));
    }
    return 0;
}

int MakeBitmap(const QString& source, const QString& target, const QString& sizeText) {
    const auto m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(sizeText);
    if (!m.hasMatch())
        return Fail(QStringLiteral("Größe %1 ist nicht <Breite>x<Höhe>").arg(sizeText));
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    const TSvgRaster svg(source);
    if (!svg.IsValid())
        return Fail(QStringLiteral("%1 ist kein gültiges SVG").arg(source));
    const QImage img = svg.Render(size, Qt::white).convertToFormat(QImage::Format_RGB32);

    if (!MakeParentDir(target))
        return Fail(QStringLiteral("Ordner für %1 fehlt").arg(target));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(target, file.errorString()));
    QImageWriter writer(&file, "bmp");
    if (!writer.write(img) || !file.commit())
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(target, writer.errorString()));

    if (QImageReader(target, "bmp").read().size() != size)
        return Fail(QStringLiteral("%1 lässt sich nicht lesen").arg(target));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Raster painting of paths needs no GUI application, so the build never touches a display.
    // The sources therefore draw letters as paths, never as <text>.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (args.size() == 3 && args[0] == QLatin1String("icon"))
        return MakeIcon(args[1], args[2]);
    if (args.size() == 4 && args[0] == QLatin1String("bitmap"))
        return MakeBitmap(args[1], args[2], args[3]);
    return Fail(QStringLiteral("Aufruf: kor_makeicons icon <quelle.svg> <ziel.ICO>\n"
                               "       kor_makeicons bitmap <quelle.svg> <ziel.bmp> <Breite>x<Höhe>"));
}
