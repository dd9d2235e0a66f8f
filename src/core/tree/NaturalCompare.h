#pragma once

#include <QString>

class TTreeNode;
class TNodeTree;

// The folded form of a sort key: upper-cased, German umlauts and "ß" spelled out.
QString NaturalSortKey(const QString& key);
// Compares two folded keys: numbers by value, blanks ignored, letters after all other
// characters below code 165.
int NaturalCompareFolded(QStringView a, QStringView b);
// Compares two sort keys as they come.
int NaturalCompare(const QString& a, const QString& b);

// The sibling order: SortPrefix + label in natural order. Nodes without entry compare equal.
// Sorting takes the keys from the entries' caches.
int StdElTreeCompareItems(const TTreeNode& item1, const TTreeNode& item2);
// Sorts the children of every node of the tree, or only below `top` (without `deep`: only
// the children of `top`).
void SortTree(TNodeTree& tree, TTreeNode* top = nullptr, bool deep = true);
