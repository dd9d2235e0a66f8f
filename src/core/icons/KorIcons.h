#pragma once

#include "services/IconService.h"

#include <QHash>
#include <QMap>
#include <QString>

class IIconProvider;
class IPlatformServices;
class TkorSystemPar;
class TPgmExtern;
class TTreeNode;

// Which icon every entry shows: the file's or folder's own icon, the program's fixed icons
// for groups, notes and lists, or the icon chosen by the user, with the overlays for missing
// files, unloadable chosen icons and filtered directory entries. The desktop is asked at
// most once per icon key (`FIconRef`) and, for ordinary documents, once per extension
// (`FslIcons`); chosen icons are added anew every time.
class TkorIcons final : public IIconService {
public:
    TkorIcons(IIconProvider& provider, const IPlatformServices& platform);

    // Loads the program's icon files from `VarPathIcon` into the image list and fills the icon
    // indices of `systemPar` (-1 for a missing file); the overlays become 0, 1 and 2; the
    // folder icon of the installation comes last. Call once the paths are known.
    void Create(TkorSystemPar& systemPar);
    // The launcher knows the programs of the command-shell and file-manager slots and the
    // settings application; without it those entries show folder or fallback icons.
    void SetLauncher(const TPgmExtern* pgmExtern) { FPgmExtern = pgmExtern; }

    int GetFileIconIndexByExtention(const QString& ext) const override;
    int SimpleDocumentImage() const override;
    int FolderImage() const override;
    void SetIcon(TStdEntry& entry) override;
    int GetFileIconIndex(const QString& value, const QString& iconName) override;

    // The image for the entry; sets the missing-file overlays and FIsIconSet.
    int GetIconNumber(TStdEntry& entry);
    // The content-filter overlay of folders, passed on to the children; a missing-file overlay
    // wins.
    void UpdateFilterOverlay(TTreeNode* node, bool active) const;
    // The desktop's icon for `value`, through the caches; -1 when it has none.
    int GetFileIconIndexByFile(const QString& value);
    // The icon of a special folder given by its icon name or file; -1 when there is none.
    int GetFileIconIndexBySpez(const QString& iconName);

    // Upper-case extension with dot -> image index; -1 for types whose files have own icons.
    const QMap<QString, int>& slIcons() const { return FslIcons; }

private:
    int GetFileIconIndexByFile(const QString& value, bool program);
    // The theme's icon for the program of a command-shell (100) or file-manager (101) slot;
    // -1 when the theme has none.
    int SlotProgramImage(const QString& program, int art);
    // The image of `key`, copied into the image list on first use; remembered for `ext`.
    int ImageOfKey(const QString& key, const QString& ext);
    int DefaultImage(int art) const;
    QString ExpandStored(const QString& path) const;

    IIconProvider& FProvider;
    const IPlatformServices& FPlatform;
    TkorSystemPar* FSystemPar = nullptr;
    const TPgmExtern* FPgmExtern = nullptr;
    QMap<QString, int> FslIcons;
    QHash<QString, int> FIconRef;
};
