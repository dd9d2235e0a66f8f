#pragma once

#include <functional>

class QTreeView;
class TTreeModel;
class TTreeNode;

// Whether a node lies vertically within the visible area of `view` (a node below a collapsed
// branch never does). For the icon worker's visibility test.
std::function<bool(const TTreeNode*)> VisibleAreaTest(const QTreeView* view, const TTreeModel* model);
