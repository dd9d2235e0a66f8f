/*
 * Keeps the ordered favourites. Each item is either a separator or a korPath with a node, and the
 * node is null while its list is not in the tree. Items are bound when found, unbound by the
 * tree's deletion hook through DeleteNode, and bound again on demand by Resolve through FindNode,
 * with the entry's FIsFavorite following the binding. Adding, removing and moving items calls
 * Changed, while a change to one item's binding or path calls FavoriteChanged with its index. Load
 * and GetkorPathListe carry the items as lines of korPaths and separator marks.
 */
#include "favorites/Favorites.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/StdEntry.h"
#include "services/IconService.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"
#include "tree/TreeFilter.h"

#include <algorithm>

TFavorites::TFavorites(TStdTree& tree, TTreeFilter& filter, IUiServices& ui)
    : FTree(tree), FFilter(filter), FUi(ui), FAlive(std::make_shared<TFavorites*>(this)) {
    // A node that goes unbinds its favourite, which stays with its korPath. The hook outlives
    // the favourites when the tree does.
    FTree.Tree().AddDeletionHook([alive = std::weak_ptr<TFavorites*>(FAlive)](TTreeNode& node) {
        if (const std::shared_ptr<TFavorites*> self = alive.lock())
            (*self)->DeleteNode(node);
    });
}

TFavorites::~TFavorites() {
    // Bound entries lose the flag, so no entry stays marked once the favourites are gone.
    for (const TFavorite& f : FItems)
        if (f.Node && f.Node->Entry())
            f.Node->Entry()->FIsFavorite = false;
}

void TFavorites::AddObserver(IFavoritesObserver* observer) {
    // Duplicates are not filtered here: an observer added twice is notified twice.
    FObservers.push_back(observer);
}

void TFavorites::RemoveObserver(IFavoritesObserver* observer) {
    std::erase(FObservers, observer);
}

void TFavorites::Changed() {
    for (IFavoritesObserver* o : FObservers)
        o->FavoritesChanged();
}

QString TFavorites::KorPath(int index) const {
    const TFavorite& f = At(index);
    // A bound node gives its current path. An unbound item, or a node without an entry, falls back
    // to the stored path.
    return f.Node && f.Node->Entry() ? f.Node->Entry()->korPath() : f.KorPath;
}

QString TFavorites::Caption(int index) const {
    const TFavorite& f = At(index);
    if (f.Separator)
        return {};
    // An unbound item shows the last segment of its path; for example, "Liste|Ordner|Eintrag"
    // gives "Eintrag".
    return f.Node ? f.Node->Text() : f.KorPath.section(u'|', -1);
}

bool TFavorites::IsIncluded(const TTreeNode* node) const {
    return std::any_of(FItems.begin(), FItems.end(), [node](const TFavorite& f) { return f.Node == node; });
}

bool TFavorites::AddButton(TTreeNode* node, bool silent) {
    if (!node || !node->Entry() || IsIncluded(node))
        return false;
    if (Count() >= MaxCount) {
        // With silent set, reaching the limit just returns false without a message.
        if (!silent) {
            TDlgMeldungen dlg(FUi);
            dlg.SetTitle(FTree.SystemPar().FPgmExternalName);
            dlg.StandardMeldung(51,
                                QStringLiteral("Die maximale Anzahl beträgt ") + QString::number(MaxCount) +
                                    QStringLiteral(" Einträge!"),
                                QStringLiteral("Maximale Anzahl der Favoriten erreicht."));
        }
        return false;
    }
    node->Entry()->FIsFavorite = true;
    // The path is stored too, so the item keeps it if the node goes.
    FItems.push_back({false, node, node->Entry()->korPath()});
    Changed();
    return true;
}

TTreeNode* TFavorites::FindNode(const QString& korPath) const {
    if (korPath.isEmpty())
        return nullptr;
    const TNodeTree& tree = FTree.Tree();
    TTreeNode* found = nullptr;
    TTreeNode* first = tree.FirstTopLevel();
    // The walk goes down one level per segment. For "A|B|C" it looks for A among the top-level
    // nodes, then B among A's children, then C among B's. The first sibling with matching text
    // wins, and a missing segment, or a segment below a leaf, gives null.
    for (const QString& part : korPath.split(u'|')) {
        found = nullptr;
        for (TTreeNode* n = first; n; n = n->NextSibling())
            if (n->Text() == part) {
                found = n;
                break;
            }
        if (!found)
            return nullptr;
        first = found->HasChildren() ? found->Child(0) : nullptr;
    }
    return found;
}

bool TFavorites::ListLoaded(const QString& korPath) const {
    // Only the first segment is compared with the top-level captions.
    const QString list = korPath.section(u'|', 0, 0);
    const TNodeTree& tree = FTree.Tree();
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        if (tree.TopLevel(i)->Text() == list)
            return true;
    return false;
}

void TFavorites::Load(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line == SeparatorMark()) {
            FItems.push_back({true, nullptr, {}});
            continue;
        }
        TTreeNode* node = FindNode(line);
        if (node && node->Entry()) {
            // A node that is already bound to an item is skipped, so duplicate lines leave one
            // item.
            if (IsIncluded(node))
                continue;
            // The icon is set even when the limit keeps the node from becoming a favourite.
            FTree.Icons().SetIcon(*node->Entry());
            if (Count() < MaxCount) {
                node->Entry()->FIsFavorite = true;
                FItems.push_back({false, node, line});
            }
            continue;
        }
        // A list that is not there this time (hidden, offline, unreadable) keeps its
        // favourites; only a path into a loaded list that leads nowhere is dropped.
        const bool known = std::any_of(FItems.begin(), FItems.end(),
                                       [&](const TFavorite& f) { return !f.Separator && f.KorPath == line; });
        // An unbound item is kept only when its list is absent, the line is not empty and no
        // earlier item holds the same path. For example, "A|x" with list A shown but x missing is
        // dropped.
        if (!ListLoaded(line) && !line.isEmpty() && !known && Count() < MaxCount)
            FItems.push_back({false, nullptr, line});
    }
    Changed();
}

QStringList TFavorites::GetkorPathListe() const {
    QStringList sl;
    // Separators go only between items: none at the start, and never two in a row.
    for (int i = 0; i < Count(); ++i) {
        if (!At(i).Separator)
            sl.append(KorPath(i));
        else if (!sl.isEmpty() && sl.last() != SeparatorMark())
            sl.append(SeparatorMark());
    }
    return sl;
}

void TFavorites::DeleteEntry(int index) {
    if (index < 0 || index >= Count())
        return;
    if (TTreeNode* n = At(index).Node; n && n->Entry())
        n->Entry()->FIsFavorite = false;
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TFavorites::DeleteButton(int index) {
    // Removing an item can leave two separators side by side, which are then merged.
    DeleteEntry(index);
    DeleteDoubleSeparator();
}

void TFavorites::Move(int from, int to) {
    // Out-of-range or equal positions change nothing but still tidy the separators.
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) {
        DeleteDoubleSeparator();
        return;
    }
    // The item is copied before the erase and then inserted at `to` in the shortened list. For
    // example, Move(0, 2) on A, B, C gives B, C, A.
    TFavorite f = FItems[size_t(from)];
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, f);
    Changed();
    DeleteDoubleSeparator();
}

void TFavorites::MoveUpButton(int index) {
    // At index 0 this asks for -1, which Move rejects.
    Move(index, index - 1);
}

void TFavorites::MoveDownButton(int index) {
    Move(index, index + 1);
}

void TFavorites::MoveToFirstButton(int index) {
    Move(index, 0);
}

void TFavorites::MoveToLastButton(int index) {
    Move(index, Count() - 1);
}

void TFavorites::DeleteDoubleSeparator() {
    bool removed = false;
    // The loop walks backwards and drops the later of two neighbouring separators, so a run of
    // three shrinks to one in a single pass.
    for (int i = Count() - 1; i >= 1; --i)
        if (At(i).Separator && At(i - 1).Separator) {
            FItems.erase(FItems.begin() + i);
            removed = true;
        }
    if (removed)
        Changed();
}

int TFavorites::GetSeparatorInsertPos(int index) const {
    // The index names the item after which a separator would go. It is refused at or past the last
    // item, at MaxCount or more, and in front of an existing separator. For example, with three
    // items, index 1 is allowed unless item 2 is a separator.
    if (index < 0 || index >= MaxCount || index >= Count() - 1 || At(index + 1).Separator)
        return -1;
    return index;
}

int TFavorites::GetSeparatorDeletePos(int index) const {
    // Gives the index when the next item is a separator; that next item is what DeleteSeparator
    // removes.
    if (index < 0 || index >= Count() - 1 || !At(index + 1).Separator)
        return -1;
    return index;
}

void TFavorites::InsertSeparator(int index) {
    if (GetSeparatorInsertPos(index) < 0)
        return;
    // The separator goes right after the item at index.
    FItems.insert(FItems.begin() + index + 1, TFavorite{true, nullptr, {}});
    Changed();
}

void TFavorites::DeleteSeparator(int index) {
    if (index >= 0 && index < MaxCount && GetSeparatorDeletePos(index) >= 0)
        DeleteEntry(index + 1);
}

TTreeNode* TFavorites::Resolve(int index) {
    if (index < 0 || index >= Count() || At(index).Separator)
        return nullptr;
    TFavorite& f = FItems[size_t(index)];
    if (f.Node)
        return f.Node;
    // An unbound item is looked up again by its path. If found, it is bound and flagged and
    // observers learn of the change; if not, a message names the path and null is returned.
    TTreeNode* n = FindNode(f.KorPath);
    if (!n || !n->Entry()) {
        TDlgMeldungen dlg(FUi);
        dlg.SetTitle(FTree.SystemPar().FPgmExternalName);
        dlg.StandardMeldung(302, f.KorPath);
        return nullptr;
    }
    f.Node = n;
    n->Entry()->FIsFavorite = true;
    for (IFavoritesObserver* o : FObservers)
        o->FavoriteChanged(index);
    return n;
}

bool TFavorites::ExecuteButton(int index, const std::function<void(TTreeNode*)>& start) {
    TTreeNode* n = Resolve(index);
    if (!n)
        return false;
    // An executable favourite is handed to start, the call returns false, and the tree selection
    // stays as it is.
    if (n->Entry()->IsFavoriteExecutable()) {
        if (start)
            start(n);
        return false;
    }
    TNodeTree& t = FTree.Tree();
    // The current selection is given to the filter before the branch is opened.
    FFilter.SetPathBeforeSearch(FTree.GetLastSelect());
    TTreeUpdate bracket(t);
    // Exclusive mode shows only this branch; otherwise every ancestor is expanded and other
    // branches are closed.
    if (FTree.UserPar().FOpenFavoritExclusive) {
        FFilter.ShowBranchExclusive(n);
    } else {
        for (TTreeNode* a = n; a; a = a->Parent())
            t.Expand(a);
        FFilter.CloseOtherBranches(n);
    }
    t.SetSelected(n);
    return true;
}

void TFavorites::ShowPosition(int index) {
    // Only bound items can be shown; for an unbound one nothing happens.
    if (index >= 0 && index < Count() && At(index).Node)
        FFilter.CloseOtherBranches(At(index).Node);
}

void TFavorites::UpdateNode(TTreeNode* node) {
    for (int i = 0; i < Count(); ++i)
        if (At(i).Node == node) {
            // Every item bound to the node is updated; a node without an entry keeps the stored
            // path.
            FItems[size_t(i)].KorPath = node->Entry() ? node->Entry()->korPath() : FItems[size_t(i)].KorPath;
            for (IFavoritesObserver* o : FObservers)
                o->FavoriteChanged(i);
        }
}

void TFavorites::ListRenamed(const QString& oldName, const QString& newName) {
    for (int i = 0; i < Count(); ++i) {
        TFavorite& f = FItems[size_t(i)];
        if (f.Separator)
            continue;
        // Bound items take the path from their node. Unbound items whose path is the old name, or
        // starts with it and "|", get the new prefix: with old "A" and new "B", "A|x" becomes
        // "B|x" while "AB|x" stays.
        if (f.Node) {
            if (f.Node->Entry())
                f.KorPath = f.Node->Entry()->korPath();
        } else if (f.KorPath == oldName || f.KorPath.startsWith(oldName + u'|')) {
            f.KorPath = newName + f.KorPath.mid(oldName.size());
        } else {
            continue;
        }
        for (IFavoritesObserver* o : FObservers)
            o->FavoriteChanged(i);
    }
}

void TFavorites::DeleteNode(TTreeNode& node) {
    for (int i = 0; i < Count(); ++i)
        if (At(i).Node == &node) {
            TFavorite& f = FItems[size_t(i)];
            // The path is read from the node before it is unbound, so Resolve can later find the
            // favourite again by that path.
            if (node.Entry())
                f.KorPath = node.Entry()->korPath();
            f.Node = nullptr;
            for (IFavoritesObserver* o : FObservers)
                o->FavoriteChanged(i);
        }
}
