#pragma once

#include "entries/ListFile.h"
#include "launch/XdgAssociations.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"

#include <QMainWindow>

class QTreeView;
class TTreeModel;

// The main window: wires the core tree to a tree view.
class Tfrmkor final : public QMainWindow {
    Q_OBJECT
public:
    // `programDir` is the folder of the program file; the user data lie below it in "User/".
    explicit Tfrmkor(const QString& programDir, QWidget* parent = nullptr);
    ~Tfrmkor() override;

    TStdTree& StdTree() { return FTree; }
    QTreeView* TreeView() const { return FView; }
    TTreeModel* Model() const { return FModel; }
    // Messages of lists that could not be read completely.
    const QStringList& LoadErrors() const { return FLoadErrors; }

private:
    void LoadLists(const QString& folder, const QString& pattern);
    void ApplyExpansion();

    QString FProgramDir;
    TkorSystemPar FSystemPar;
    TUserPar FUserPar;
    TLinuxPlatform FPlatform;
    IIconService FIcons;
    TXdgAssociations FAssociations;
    TStdTree FTree;
    TListFile FListFile;
    TTreeModel* FModel = nullptr;
    QTreeView* FView = nullptr;
    QStringList FLoadErrors;
};
