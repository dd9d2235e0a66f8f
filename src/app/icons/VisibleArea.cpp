#include "icons/VisibleArea.h"

#include "tree/TreeModel.h"

#include <QPointer>
#include <QTreeView>

std::function<bool(const TTreeNode*)> VisibleAreaTest(const QTreeView* view, const TTreeModel* model) {
    return [view = QPointer<const QTreeView>(view), model](const TTreeNode* node) {
        if (!view || !node)
            return false;
        const QRect r = view->visualRect(model->IndexOf(node));
        return r.isValid() && r.bottom() >= 0 && r.top() < view->viewport()->height();
    };
}
