#include "icons/QtIconProvider.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

const QLatin1String KeyFolder("folder");
const QLatin1String KeyTheme("theme:");
const QLatin1String KeyMime("mime:");
const QLatin1String KeyFile("file:");

bool IsSvg(const QFileInfo& fi) {
    const QString suffix = fi.suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("svgz");
}

} // namespace

TQtIconProvider::TQtIconProvider(int imageSize) : FSize(imageSize) {}

void TQtIconProvider::SetImageSize(int size) {
    if (size == FSize)
        return;
    FSize = size;
    FComposites.clear();
}

QIcon TQtIconProvider::Icon(int index) const {
    return index >= 0 && index < Count() ? FImages[size_t(index)] : QIcon();
}

QIcon TQtIconProvider::Icon(int index, int overlay) const {
    const QIcon base = Icon(index);
    const auto over = FOverlays.constFind(overlay);
    if (base.isNull() || overlay < 0 || over == FOverlays.constEnd() || Icon(*over).isNull())
        return base;
    const quint64 key = (quint64(quint32(index)) << 32) | quint32(overlay);
    if (const auto it = FComposites.constFind(key); it != FComposites.constEnd())
        return *it;
    QPixmap pixmap(FSize, FSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    base.paint(&painter, pixmap.rect());
    Icon(*over).paint(&painter, pixmap.rect());
    painter.end();
    const QIcon composite(pixmap);
    FComposites.insert(key, composite);
    return composite;
}

QString TQtIconProvider::SystemIconKey(const QString& path) const {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return {};
    if (fi.isDir())
        return KeyFolder;
    // An icon file shows itself.
    if (fi.suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0 && QImageReader(path).canRead())
        return KeyFile + fi.absoluteFilePath();
    // A program whose name the icon theme knows ("konsole") shows that icon.
    if (fi.isExecutable() && QIcon::hasThemeIcon(fi.fileName()))
        return KeyTheme + fi.fileName();
    return KeyMime + FMime.mimeTypeForFile(fi).name();
}

QString TQtIconProvider::ExtensionIconKey(const QString& ext) const {
    if (ext.isEmpty())
        return {};
    const QString probe = QStringLiteral("x") + (ext.startsWith(u'.') ? ext : u'.' + ext).toLower();
    return KeyMime + FMime.mimeTypeForFile(probe, QMimeDatabase::MatchExtension).name();
}

QString TQtIconProvider::ProgramIconKey() const {
    return KeyMime + QStringLiteral("application/x-executable");
}

QString TQtIconProvider::NamedIconKey(const QString& name) const {
    if (name.isEmpty())
        return {};
    if (name.contains(u'/'))
        return ImageOfFile(name, 0).isNull() ? QString() : KeyFile + name;
    return QIcon::hasThemeIcon(name) ? KeyTheme + name : QString();
}

QIcon TQtIconProvider::MimeIcon(const QString& mimeName) const {
    if (mimeName == QLatin1String("inode/directory"))
        return QIcon::fromTheme(KeyFolder, FFileIcons.icon(QAbstractFileIconProvider::Folder));
    const QMimeType type = FMime.mimeTypeForName(mimeName);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = FFileIcons.icon(QAbstractFileIconProvider::File);
    return icon;
}

int TQtIconProvider::AddSystemIcon(const QString& key) {
    QIcon icon;
    if (key == KeyFolder)
        icon = QIcon::fromTheme(KeyFolder, FFileIcons.icon(QAbstractFileIconProvider::Folder));
    else if (key.startsWith(KeyTheme))
        icon = QIcon::fromTheme(key.mid(KeyTheme.size()));
    else if (key.startsWith(KeyMime))
        icon = MimeIcon(key.mid(KeyMime.size()));
    else if (key.startsWith(KeyFile))
        icon = ImageOfFile(key.mid(KeyFile.size()), 0);
    return Append(icon);
}

QIcon TQtIconProvider::ImageOfFile(const QString& fileName, int number) {
    const QFileInfo fi(fileName);
    if (number < 0 || !fi.isFile())
        return {};
    QImageReader reader(fileName);
    if (!reader.canRead())
        return {};
    if (number > 0 && (reader.imageCount() <= number || !reader.jumpToImage(number)))
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // Drawings stay sharp at every size.
    if (IsSvg(fi))
        return QIcon(fileName);
    return QIcon(QPixmap::fromImage(image));
}

int TQtIconProvider::AddIconFromFile(const QString& fileName, int number) {
    const QIcon icon = ImageOfFile(fileName, number);
    if (!icon.isNull())
        return Append(icon);
    if (number != 0)
        return -1;
    const QFileInfo fi(fileName);
    // A program stands for its own icon.
    if (fi.isFile() && fi.isExecutable())
        return AddSystemIcon(SystemIconKey(fileName));
    // A theme icon name, as desktop entries give them.
    if (!fileName.contains(u'/') && !fi.exists() && QIcon::hasThemeIcon(fileName))
        return Append(QIcon::fromTheme(fileName));
    return -1;
}

int TQtIconProvider::LoadIconFile(const QString& fileName) {
    const QFileInfo fi(fileName);
    if (!fi.isFile())
        return -1;
    if (IsSvg(fi))
        return Append(ImageOfFile(fileName, 0));
    QImageReader reader(fileName);
    if (!reader.canRead())
        return -1;
    QIcon icon;
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return Append(icon);
}

void TQtIconProvider::SetOverlayImage(int overlay, int image) {
    FOverlays.insert(overlay, image);
    FComposites.clear();
}

int TQtIconProvider::Append(const QIcon& icon) {
    if (icon.isNull())
        return -1;
    FImages.push_back(icon);
    return Count() - 1;
}
