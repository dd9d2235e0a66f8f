#pragma once

#include "icons/IconProvider.h"

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

#include <vector>

// The shared image list of the tree, the menus and the toolbars, filled from the desktop: the
// icon theme's icons for file types (QMimeDatabase, QFileIconProvider), theme icons by name,
// and image files (.ico with several images, .png, .svg). Overlays are drawn over the base
// image on request.
class TQtIconProvider final : public IIconProvider {
public:
    explicit TQtIconProvider(int imageSize = 16);

    void SetImageSize(int size);
    int Count() const { return int(FImages.size()); }
    // The image `index`; a null icon for an index outside the list.
    QIcon Icon(int index) const;
    // The image with the overlay `overlay` drawn over it (-1: none).
    QIcon Icon(int index, int overlay) const;

    int ImageSize() const override { return FSize; }
    QString SystemIconKey(const QString& path) const override;
    QString ExtensionIconKey(const QString& ext) const override;
    QString ProgramIconKey() const override;
    QString NamedIconKey(const QString& name) const override;
    int AddSystemIcon(const QString& key) override;
    int AddIconFromFile(const QString& fileName, int number) override;
    int LoadIconFile(const QString& fileName) override;
    void SetOverlayImage(int overlay, int image) override;

private:
    int Append(const QIcon& icon);
    QIcon MimeIcon(const QString& mimeName) const;
    static QIcon ImageOfFile(const QString& fileName, int number);

    int FSize;
    QFileIconProvider FFileIcons;
    QMimeDatabase FMime;
    std::vector<QIcon> FImages;
    QHash<int, int> FOverlays;                 // overlay number -> image
    mutable QHash<quint64, QIcon> FComposites; // image and overlay -> drawn icon
};
