#include "icons/TreeIcons.h"

#include "entries/StdEntry.h"
#include "icons/IconUpdater.h"
#include "icons/KorIcons.h"
#include "icons/VisibleArea.h"
#include "tree/TreeModel.h"

#include <QTreeView>

TTreeIcons::TTreeIcons(TkorIcons& icons, const TQtIconProvider& images, TNodeTree& tree, QTreeView* view,
                       TTreeModel* model, QObject* parent)
    : QObject(parent), FUpdater(new TIconUpdater(tree, icons, this)) {
    model->SetImages(&images);
    model->OnPreDraw = [&icons](TStdEntry& entry) { icons.SetIcon(entry); };
    FUpdater->IsNodeVisible = VisibleAreaTest(view, model);
    connect(view, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { FUpdater->StdElTreeItemExpand(TTreeModel::NodeOf(index)); });
}
