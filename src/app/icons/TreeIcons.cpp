#include "icons/TreeIcons.h"

#include "entries/StdEntry.h"
#include "icons/IconUpdater.h"
#include "icons/KorIcons.h"
#include "icons/VisibleArea.h"
#include "tree/TreeModel.h"

#include <QTreeView>

#include <utility>

TTreeIcons::TTreeIcons(TkorIcons& icons, const TQtIconProvider& images, TNodeTree& tree, QTreeView* view,
                       TTreeModel* model, QObject* parent)
    : QObject(parent), FUpdater(new TIconUpdater(tree, icons, this)), FView(view) {
    model->SetImages(&images);
    model->OnPreDraw = [&icons](TStdEntry& entry) { icons.SetIcon(entry); };
    FUpdater->IsNodeVisible = VisibleAreaTest(view, model);
    connect(view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Which children come on screen is known once the view has laid out this round's
        // expansions.
        FExpanded.insert(TTreeModel::NodeOf(index));
        if (!std::exchange(FQueued, true))
            QMetaObject::invokeMethod(this, &TTreeIcons::QueueShownChildren, Qt::QueuedConnection);
    });
}

void TTreeIcons::QueueShownChildren() {
    FQueued = false;
    const QSet<const TTreeNode*> expanded = std::exchange(FExpanded, {});
    if (!FView->model())
        return;
    const int height = FView->viewport()->height();
    for (QModelIndex i = FView->indexAt(QPoint(0, 0)); i.isValid(); i = FView->indexBelow(i)) {
        if (FView->visualRect(i).top() >= height)
            break;
        TTreeNode* n = TTreeModel::NodeOf(i);
        if (n && expanded.contains(n->Parent()))
            FUpdater->QueueChildOfExpanded(n);
    }
}
