#include "main/Tfrmkor.h"

#include "tree/TreeModel.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeView>

Tfrmkor::Tfrmkor(const QString& programDir, QWidget* parent)
    : QMainWindow(parent), FProgramDir(programDir), FTree(FSystemPar, FUserPar, FPlatform, FIcons),
      FListFile(FTree, FAssociations) {
    setWindowTitle(QStringLiteral("kor 3"));
    FSystemPar.SetKorDrive(FPlatform.MountPointOf(programDir));

    FModel = new TTreeModel(FTree.Tree(), this);
    FView = new QTreeView(this);
    FView->setModel(FModel);
    FView->setHeaderHidden(true);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCentralWidget(FView);

    connect(FModel, &TTreeModel::NodeExpandedChanged, FView, [this](const QModelIndex& i, bool expanded) {
        if (FView->isExpanded(i) != expanded)
            FView->setExpanded(i, expanded);
    });
    connect(FModel, &TTreeModel::TreeWasReset, this, &Tfrmkor::ApplyExpansion);
    connect(FView, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { FTree.Tree().SetExpanded(TTreeModel::NodeOf(i), true); });
    connect(FView, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { FTree.Tree().SetExpanded(TTreeModel::NodeOf(i), false); });

    const QString user = QDir(programDir).filePath(QStringLiteral("User"));
    {
        TTreeUpdate bracket(FTree.Tree());
        LoadLists(user + QStringLiteral("/Listen/"), QStringLiteral("Std-*.Liste"));
        LoadLists(user + QStringLiteral("/Listen-User/"), QStringLiteral("*.Liste"));
        FTree.Sort();
    }
    resize(420, 640);
}

Tfrmkor::~Tfrmkor() {
    // The view must not look at nodes while they go.
    FView->setModel(nullptr);
    FTree.Tree().Clear();
}

void Tfrmkor::LoadLists(const QString& folder, const QString& pattern) {
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Shown read-only until rights decide otherwise.
        const TListReadResult r = FListFile.ReadListFile(folder, file, TListFile::DisplayNameOf(file), false);
        if (!r.Complete)
            FLoadErrors.append(r.Error);
    }
}

void Tfrmkor::ApplyExpansion() {
    FTree.Tree().ForEach([this](TTreeNode& n) {
        if (n.Expanded())
            FView->setExpanded(FModel->IndexOf(&n), true);
    });
}
