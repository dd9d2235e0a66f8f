#pragma once

#include "tree/NodeTree.h"

#include <QString>

#include <functional>

class TStdEntry;
class TkorSystemPar;
class TUserPar;
class IPlatformServices;
class IIconService;

// Binds entries to the nodes of the tree and adds new entries with derived, unique labels.
// Owns the node tree the main window shows.
class TStdTree {
public:
    TStdTree(TkorSystemPar& systemPar, TUserPar& userPar, const IPlatformServices& platform,
             IIconService& icons);

    TNodeTree& Tree() { return FTree; }
    const TNodeTree& Tree() const { return FTree; }
    TkorSystemPar& SystemPar() const { return FSystemPar; }
    TUserPar& UserPar() const { return FUserPar; }
    const IPlatformServices& Platform() const { return FPlatform; }
    IIconService& Icons() const { return FIcons; }

    // Fills a directory entry's node with the folder content; set by the directory view.
    std::function<void(TTreeNode*)> OnFillDirectory;

    TStdEntry* BindEntry(TTreeNode* node, const QString& label, int art, const QString& iconName,
                         const QString& fileList, const QString& name, const QString& pfad);
    TTreeNode* AddEntry(TTreeNode* parent, const QString& source, const QString& label, bool markModified,
                        int art);
    TTreeNode* AddFileEntry(TTreeNode* parent, const QString& fileName);
    bool CheckEntry(const QString& welchen, TTreeNode* excludeEntry, TTreeNode* aParent) const;

    void SelectByKorPath(const QString& path);
    QString GetLastSelect() const;
    void SetLastSelect(const QString& value);

    // Sorts the whole tree, or only the subtree below `top` (without `deep`: only the
    // children of `top`).
    void Sort(TTreeNode* top = nullptr, bool deep = true);

    // A name with a folder part when that file exists; a bare name searched on PATH (absolute
    // folders, executable files only); else empty.
    QString FindInPath(const QString& name) const;

private:
    QString DeriveFolderLabel(const QString& folder) const;

    TNodeTree FTree;
    TkorSystemPar& FSystemPar;
    TUserPar& FUserPar;
    const IPlatformServices& FPlatform;
    IIconService& FIcons;
};

// Text helpers on "/" separated paths.
QString ExtractFilePath(const QString& fileName); // folder part with trailing "/"
QString ExtractFileName(const QString& fileName); // part after the last "/"
QString ExtractFileExt(const QString& fileName);  // ".ext" of the file name part, or empty
QString IncludeTrailingPathDelimiter(const QString& path);
