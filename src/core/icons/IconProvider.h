#pragma once

#include <QString>

// Produces the images of the shared image list. The core decides which icon a node gets; the
// window side turns an icon request into an image. Keys name an icon of the desktop (a theme
// icon, a file type's icon); equal keys stand for the same picture, so each key is copied into
// the image list once. Used in the user-interface thread only.
class IIconProvider {
public:
    virtual ~IIconProvider() = default;

    // Edge length of the images in pixels (16 or 24).
    virtual int ImageSize() const = 0;
    // The icon the desktop shows for the existing file or folder `path` (absolute); empty when
    // the path does not exist.
    virtual QString SystemIconKey(const QString& path) const = 0;
    // The icon of files with the extension `ext` (".PDF"), whether such a file exists or not;
    // empty when the desktop has none for it.
    virtual QString ExtensionIconKey(const QString& ext) const = 0;
    // The generic icon of programs.
    virtual QString ProgramIconKey() const = 0;
    // A theme icon name or an image file; empty when there is no such icon.
    virtual QString NamedIconKey(const QString& name) const = 0;

    // Appends the picture of `key` to the image list: its index, or -1.
    virtual int AddSystemIcon(const QString& key) = 0;
    // Appends image `number` (0 = the first) of the icon file `fileName`, or the theme icon of
    // that name when it is no file: its index, or -1 when there is no such image.
    virtual int AddIconFromFile(const QString& fileName, int number) = 0;
    // Appends one of the program's own icon files with all its sizes: its index, or -1 when the
    // file is missing or unreadable.
    virtual int LoadIconFile(const QString& fileName) = 0;
    // Image `image` is drawn over a node's image when its overlay index is `overlay`.
    virtual void SetOverlayImage(int overlay, int image) = 0;
};
