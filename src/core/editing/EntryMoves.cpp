// Moving and copying nodes: the drop rules, the entry buffer, drops and paths as text.
#include "editing/EntryEditing.h"

#include "commands/ListPopUpMain.h"
#include "dialogs/DlgMeldungen.h"
#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

// ---- moving and copying ----

QString TEntryEditing::UniqueLabel(const QString& label, TTreeNode* parent, TTreeNode* except) const {
    // Each candidate is tested against every child of parent that has an entry; `except` is
    // skipped so a moved node never collides with its own label, and children without an entry
    // never block one.
    const auto free = [&](const QString& candidate) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const TTreeNode* c = parent->Child(i);
            if (c != except && c->Entry() && c->Entry()->KurzInfo() == candidate)
                return false;
        }
        return true;
    };
    if (free(label))
        return label;
    // Counting starts at 1 and stops at the first free candidate: with "Mail" and "Mail (1)"
    // taken, the result is "Mail (2)". The loop has no bound and ends because parent has finitely
    // many children.
    for (int i = 1;; ++i)
        if (const QString candidate = label + QStringLiteral(" (%1)").arg(i); free(candidate))
            return candidate;
}

bool TEntryEditing::CanDropNode(TTreeNode* source, TTreeNode* target, bool moving) const {
    if (!source || !target || !source->Entry() || !target->Entry())
        return false;
    // The current parent is refused for copying as well as for moving.
    if (target == source || target->IsDescendantOf(source) || target == source->Parent())
        return false;
    const TStdEntry& s = *source->Entry();
    // A temporary entry (folder content) or a list root is never a source, and the target has to
    // accept drops.
    if (s.IsTemp() || s.Art() == artListe || !target->Entry()->IsDragDestination())
        return false;
    // The source's right only counts when moving, since a copy leaves the source list unchanged;
    // both checks pass false so no message appears.
    if (moving && !GibSchreibRecht(source, false, false))
        return false;
    return GibSchreibRecht(target, false, false);
}

bool TEntryEditing::CanDropSelection(const QList<TTreeNode*>& selection, TTreeNode* target,
                                     bool moving) const {
    // Refused up front because all_of would answer true for an empty range.
    if (selection.isEmpty())
        return false;
    // One node that fails refuses the whole selection.
    return std::all_of(selection.begin(), selection.end(),
                       [&](TTreeNode* s) { return CanDropNode(s, target, moving); });
}

void TEntryEditing::LinkLists(TStdEntry& a, TStdEntry& b) {
    // Only entries that both carry list data get linked; each list records the other's real path
    // once, so repeated moves add no duplicates.
    TDataSpezListe* la = a.Liste();
    TDataSpezListe* lb = b.Liste();
    if (!la || !lb)
        return;
    const QString fa = a.RealPathAndName(), fb = b.RealPathAndName();
    if (!la->FSaveWith.contains(fb))
        la->FSaveWith.append(fb);
    if (!lb->FSaveWith.contains(fa))
        lb->FSaveWith.append(fa);
}

bool TEntryEditing::MoveNode(TTreeNode* node, TTreeNode* newParent) {
    if (!node || !node->Entry() || !node->Parent() || !newParent || !newParent->Entry())
        return false;
    // The old list root is taken before the move, since afterwards the node's top-level ancestor
    // is the new list.
    TStdEntry* oldList = node->TopLevelAncestor()->Entry();
    TNodeTree& tree = FServices.Tree.Tree();
    if (!tree.Move(node, newParent, newParent->ChildCount()))
        return false;
    oldList->SetModification(true);
    // Lists are linked only when the node left its list for another root with list data.
    if (TStdEntry* newList = node->TopLevelAncestor()->Entry(); newList != oldList && newList->Liste())
        LinkLists(*oldList, *newList);
    // No twins among the new siblings: favourites and the last selection find nodes by label.
    node->Entry()->SetKurzInfo(UniqueLabel(node->Entry()->KurzInfo(), newParent, node));
    node->Entry()->SetModification(true);
    return true;
}

TTreeNode* TEntryEditing::CopyNode(TTreeNode* node, TTreeNode* newParent) {
    // Copying into its own subtree is refused because the copy would then lie inside the subtree
    // being walked.
    if (!node || !node->Entry() || !newParent || !newParent->Entry() || newParent == node ||
        newParent->IsDescendantOf(node))
        return nullptr;
    TNodeTree& tree = FServices.Tree.Tree();
    TUserPar* user = &FServices.Tree.UserPar();
    const TTreeUpdate bracket(tree);
    // `except` is null because the copy is not a child yet; a copy of "Mail" into a folder that
    // already holds "Mail" becomes "Mail (1)".
    const QString label = UniqueLabel(node->Entry()->KurzInfo(), newParent, nullptr);
    TTreeNode* top = tree.InsertChild(newParent, 0, label);
    const TStdEntry& from = *node->Entry();
    // Only the top copy gets the unique label through InitValues; its descendants keep the
    // source's text and are cloned as they are.
    from.Clone(top, user)->InitValues(label, from.Name(), from.Path(), from.SpezString(), from.IconName());
    // Source and copy side by side; a directory entry's children are its folder's content,
    // read again when it is opened.
    std::vector<std::pair<const TTreeNode*, TTreeNode*>> pending{{node, top}};
    // An explicit stack instead of recursion: pairs are popped from the back, so the subtree is
    // walked depth-first, while each node's children are added in source order.
    while (!pending.empty()) {
        auto [source, copy] = pending.back();
        pending.pop_back();
        if (source->Entry()->IsDir())
            continue;
        for (int i = 0; i < source->ChildCount(); ++i) {
            const TTreeNode* child = source->Child(i);
            // A child without an entry is not copied and neither is anything below it.
            if (!child->Entry())
                continue;
            TTreeNode* c = tree.AddChild(copy, child->Text());
            child->Entry()->Clone(c, user);
            pending.emplace_back(child, c);
        }
    }
    // Only the top copy's entry is marked.
    top->Entry()->SetModification(true);
    return top;
}

// ---- the entry buffer ----

const QList<TTreeNode*>& TEntryEditing::BufferedNodes() const {
    return FBuffer->Nodes;
}

bool TEntryEditing::BufferIsCut() const {
    return FBuffer->Cut;
}

void TEntryEditing::CutOrCopy(const QList<TTreeNode*>& selection, bool cut) {
    // One mode at a time: switching between cut and copy starts afresh.
    if (cut != FBuffer->Cut)
        FBuffer->Nodes.clear();
    FBuffer->Cut = cut;
    // Nodes without an entry or parent (list roots), temporary entries and nodes already buffered
    // are skipped; another call in the same mode adds to the buffer instead of replacing it.
    for (TTreeNode* n : selection) {
        if (!n || !n->Entry() || !n->Parent() || n->Entry()->IsTemp() || FBuffer->Nodes.contains(n))
            continue;
        FBuffer->Nodes.append(n);
    }
}

bool TEntryEditing::CanPasteBuffer(TTreeNode* target) const {
    // The cut flag serves as `moving`, so a copy buffer needs only the target's write right.
    return CanDropSelection(FBuffer->Nodes, target, FBuffer->Cut);
}

TTreeNode* TEntryEditing::PasteBuffer(TTreeNode* target) {
    // The first check shows the refusal; CanPasteBuffer then repeats the rules silently.
    if (!target || !GibSchreibRecht(target, true, false) || !CanPasteBuffer(target))
        return nullptr;
    // Nodes go into the target when it may hold entries, otherwise next to it in its parent.
    TTreeNode* d = target->Entry()->IsChildPosible() ? target : target->Parent();
    if (!d)
        return nullptr;
    // The buffer empties itself when nodes go; the paste works on its own copy.
    const QList<TTreeNode*> nodes = std::exchange(FBuffer->Nodes, {});
    // Only the nodes leave the buffer; its mode stays as it was.
    const bool cut = FBuffer->Cut;
    TTreeNode* first = nullptr;
    // A failed move or copy gives null, so the first node actually placed becomes `first`; labels
    // are made unique per node before the single sort.
    for (TTreeNode* b : nodes) {
        TTreeNode* placed = nullptr;
        if (cut)
            placed = MoveNode(b, d) ? b : nullptr;
        else
            placed = CopyNode(b, d);
        if (!first)
            first = placed;
    }
    // The container is expanded and the tree sorted even when nothing was placed.
    FServices.Tree.Tree().Expand(d);
    FServices.Tree.Sort();
    if (first)
        FServices.Tree.Tree().SetSelected(first);
    return first;
}

// ---- drops ----

TTreeNode* TEntryEditing::DropNodeAt(TTreeNode* nodeAt, bool exact) const {
    // Folder contents never take drops.
    if (!nodeAt || !nodeAt->Entry() || nodeAt->Entry()->IsTemp())
        return nullptr;
    TTreeNode* n = nodeAt;
    // With `exact` set, a node that holds no entries is not swapped for its parent and goes to the
    // write-right check as it is.
    if (!n->Entry()->IsChildPosible() && !exact)
        n = n->Parent();
    // The silent check asks for the right to add entries.
    return n && GibSchreibRecht(n, false, true) ? n : nullptr;
}

bool TEntryEditing::DropSelection(const QList<TTreeNode*>& selection, TTreeNode* target, bool copy) {
    // `copy` inverted becomes `moving` for the rules.
    if (!target || !CanDropSelection(selection, target, !copy))
        return false;
    // Asked only when the user setting wants it; any answer but Yes cancels the whole drop.
    if (FServices.Tree.UserPar().FAskForMove) {
        TDlgMeldungen dlg(FServices.Ui);
        dlg.SetTitle(Title());
        if (dlg.JSDialogConfirm(TDlgMeldungen::DropQuestion(target->Text(), copy)) != DlgResult::Yes)
            return false;
    }
    TNodeTree& tree = FServices.Tree.Tree();
    // Each copy is selected in turn, so the last copy ends up selected; moves change no selection,
    // and their results are ignored.
    for (TTreeNode* n : selection) {
        if (copy) {
            if (TTreeNode* c = CopyNode(n, target))
                tree.SetSelected(c);
        } else {
            MoveNode(n, target);
        }
    }
    tree.Expand(target);
    FServices.Tree.Sort();
    return true;
}

TTreeNode* TEntryEditing::DropFiles(const QStringList& names, TTreeNode* nodeAt, bool alt) {
    TNewEntrySource source;
    source.Alt = alt;
    // Names that do not exist drop out silently; when none remain, nothing is added.
    for (const QString& name : names)
        if (QFileInfo::exists(name))
            source.Paths.append(name);
    if (source.Paths.isEmpty() || !nodeAt)
        return nullptr;
    TTreeNode* added = AddNewEntry(Tag::Drop, nodeAt, source);
    // The container is found as in DropNodeAt, without a write-right check; a node with no parent
    // leaves nothing to expand.
    if (TTreeNode* c = nodeAt->Entry() && nodeAt->Entry()->IsChildPosible() ? nodeAt : nodeAt->Parent())
        FServices.Tree.Tree().Expand(c);
    return added;
}

// ---- paths as text ----

void TEntryEditing::CopyPathToClipboard(TTreeNode* node, bool nameOnly) {
    if (!node || !node->Entry() || !node->Entry()->HasPath())
        return;
    // With `nameOnly` the file name alone is taken, otherwise the real path and name.
    QString text = nameOnly ? node->Entry()->Name() : node->Entry()->RealPathAndName();
    // The folder's closing "/" goes, but the root folder stays itself.
    if (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        FServices.Ui.SetClipboardText(text);
}

QString TEntryEditing::ExpandedClipboardPath(const QString& text) const {
    // Text without a "/" is rejected before any expansion, so a plain word never counts as a path.
    if (!text.contains(u'/'))
        return {};
    const QString expanded =
        ExpandPath(text, FServices.Tree.SystemPar().GetKorDrive(), TkorSystemPar::GetStrMyDrive());
    // The text counts only when its expanded form exists.
    return QFileInfo::exists(expanded) ? expanded : QString();
}

bool TEntryEditing::ClipboardHoldsPath() const {
    return !ExpandedClipboardPath(FServices.Ui.ClipboardText()).isEmpty();
}
