#pragma once

#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "tree/TreeModel.h"

#include <QTreeView>

// Nodes of the window's tree by korPath, for window tests.
namespace WindowNodes {

// The node with this korPath; null when there is none.
inline TTreeNode* Find(Tfrmkor& window, const QString& korPath) {
    TTreeNode* found = nullptr;
    window.StdTree().Tree().ForEach([&](TTreeNode& n) {
        if (!found && n.Entry() && n.Entry()->korPath() == korPath)
            found = &n;
    });
    return found;
}

// The node's row with its branch opened and scrolled into view; invalid when there is no node.
inline QModelIndex Show(Tfrmkor& window, const QString& korPath) {
    TTreeNode* node = Find(window, korPath);
    if (!node)
        return {};
    for (TTreeNode* p = node->Parent(); p; p = p->Parent())
        window.TreeView()->expand(window.Model()->IndexOf(p));
    const QModelIndex index = window.Model()->IndexOf(node);
    window.TreeView()->scrollTo(index);
    return index;
}

} // namespace WindowNodes
