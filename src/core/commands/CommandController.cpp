/*
 * Turns tree events and context-menu choices into commands on entries. A double click or key press
 * acts on the selection through TWatch. ActivateEntry acts by entry kind, and ExecuteCommand
 * passes each tag to the editing, directory fill, filter or execution. A context popup computes
 * the menu through TContextMenuRules and then hides items this build cannot serve. TWatch holds
 * one set per running loop. The tree's deletion hook removes deleted nodes from those sets, so a
 * command that rebuilds part of the tree is never called on a deleted node.
 */
#include "commands/CommandController.h"

#include "commands/ContextMenuRules.h"
#include "dialogs/DlgMeldungen.h"
#include "dialogs/Meldungen.h"
#include "editing/EntryEditing.h"
#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "favorites/Favorites.h"
#include "launch/PgmExtern.h"
#include "services/PlatformServices.h"
#include "services/ProcessStarter.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/DirectoryFill.h"
#include "tree/StdTree.h"
#include "tree/TreeFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

// The nodes a running command still has to visit. A command may delete nodes (a refresh of a
// directory view rebuilds it), so the ones gone are taken out before they are visited.
class TCommandController::TWatch {
public:
    // One set per running ForEach; nested loops push further sets, and the deletion hook removes a
    // deleted node from every one of them.
    std::vector<QSet<TTreeNode*>*> Active;

    // Calls `f` for each node of `nodes` that still exists when its turn comes.
    template <typename F> void ForEach(QList<TTreeNode*> nodes, bool reverse, F f) {
        QSet<TTreeNode*> alive(nodes.begin(), nodes.end());
        Active.push_back(&alive);
        // The set is popped on every way out of ForEach, so no pointer to it outlives the call.
        struct TPop {
            std::vector<QSet<TTreeNode*>*>& Stack;
            ~TPop() { Stack.pop_back(); }
        } pop{Active};
        if (reverse)
            std::reverse(nodes.begin(), nodes.end());
        // Membership is checked before each call, so a node deleted by an earlier call in the same
        // loop is skipped.
        for (TTreeNode* n : nodes)
            if (alive.contains(n))
                f(n);
    }
};

namespace {

// Both kinds are plain files: Open opens them instead of activating them.
bool IsFileKind(const TStdEntry& e) {
    return e.Art() == artDatei || e.Art() == artDateiImVerzeichnis;
}

} // namespace

// Entry execution exists only with a launcher; it shares the current-directory hook and refreshes
// through the Refresh command of this controller.
TCommandController::TCommandController(const TServices& services, TPgmExtern* launcher)
    : FServices(services), FLauncher(launcher),
      FSetCurrentDir([](const QString& dir) { return QDir::setCurrent(dir); }),
      FWatch(std::make_shared<TWatch>()) {
    if (FLauncher) {
        FExecution = std::make_unique<TEntryExecution>(*FLauncher, FServices.Ui, FServices.Tree.SystemPar(),
                                                       FServices.Tree.Platform());
        FExecution->SetCurrentDir = FSetCurrentDir;
        FExecution->Refresh = [this](TTreeNode* node) { ExecuteCommand(Tag::Refresh, node); };
    }
    // The hook outlives the controller when the tree does.
    FServices.Tree.Tree().AddDeletionHook([w = std::weak_ptr<TWatch>(FWatch)](TTreeNode& node) {
        if (const std::shared_ptr<TWatch> watch = w.lock())
            for (QSet<TTreeNode*>* s : watch->Active)
                s->remove(&node);
    });
}

TCommandController::~TCommandController() = default;

// The execution keeps its own copy of the hook, so a new hook must be handed on to it too.
void TCommandController::SetCurrentDirHook(std::function<bool(const QString&)> hook) {
    FSetCurrentDir = std::move(hook);
    if (FExecution)
        FExecution->SetCurrentDir = FSetCurrentDir;
}

void TCommandController::SetUtlExternPgm(const std::function<int(const QString&)>& imageOf) {
    if (FLauncher)
        FMenu.SetUtlExternPgm(*FLauncher, imageOf);
}

// Busy state comes from the outside hooks when they are set, and from the controller's own flag
// otherwise.
bool TCommandController::FShellStart() const {
    return Busy.IsBusy ? Busy.IsBusy() : FBusy;
}

void TCommandController::SetBusy(bool value) {
    if (Busy.SetBusy) {
        Busy.SetBusy(value);
        return;
    }
    FBusy = value;
}

// The tree has one selected node, so this holds at most one node.
QList<TTreeNode*> TCommandController::SelectedNodes() const {
    TTreeNode* selected = FServices.Tree.Tree().Selected();
    return selected ? QList<TTreeNode*>{selected} : QList<TTreeNode*>{};
}

void TCommandController::StdElTreeDblClick() {
    FWatch->ForEach(SelectedNodes(), false, [this](TTreeNode* n) { ActivateEntry(n); });
}

void TCommandController::StdElTreeKeyPress() {
    FWatch->ForEach(SelectedNodes(), false, [this](TTreeNode* n) { RunDefaultCommand(n); });
}

void TCommandController::ActivateEntry(TTreeNode* node) {
    // While a command is running, a further activation is dropped. TEndBusy clears the busy state
    // on every return.
    if (FShellStart() || !node || !node->Entry())
        return;
    SetBusy(true);
    struct TEndBusy {
        TCommandController& C;
        ~TEndBusy() { C.SetBusy(false); }
    } endBusy{*this};

    // Sets the menu's default item for this node; RunDefaultCommand below reads it.
    StdTreeGetSelectedIndex(node);
    TStdEntry& e = *node->Entry();
    // A program with a start path changes the current directory first, with the path expanded
    // against the kor drive and the program's own drive.
    if (const TDataSpezEXE* exe = e.IsProgram() ? e.Exe() : nullptr;
        exe && !exe->FStartPfad.isEmpty() && FSetCurrentDir)
        FSetCurrentDir(ExpandPath(exe->FStartPfad, FServices.Tree.SystemPar().GetKorDrive(),
                                  TkorSystemPar::GetStrMyDrive()));
    switch (e.Art()) {
    case artDatei:
    case artDateiImVerzeichnis:
        // No loop back here: the default is Open or Editor, and for file kinds Open goes to
        // OpenFile rather than back to ActivateEntry.
        RunDefaultCommand(node);
        break;
    case artVerknuepftesProgramm:
    case artProgramm:
    case artPowershell:
    case artDateimanager:
    case artInternetlink:
        if (FExecution)
            FExecution->Execute(e);
        break;
    case artSpezialVerzeichnis:
        if (FLauncher)
            FLauncher->StartSpezialFolder(TPgmExtern::CSIDL_CONTROLS);
        break;
    case artGruppe:
    case artListe:
        // A group or list without children does nothing.
        if (node->HasChildren())
            FServices.Tree.Tree().SetExpanded(node, !node->Expanded());
        break;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        FServices.DirectoryFill.ActivateDirectory(node); // may delete the node
        break;
    default:
        break;
    }
}

// The default starts as Open and becomes Editor only when the rules say so for this entry. A null
// node means the selected one.
void TCommandController::StdTreeGetSelectedIndex(TTreeNode* node) {
    FMenu.SetDefault(PopUp::ListPopUpOpen);
    if (!node)
        node = FServices.Tree.Tree().Selected();
    if (!node || !node->Entry())
        return;
    if (TContextMenuRules::EditorIsDefault(*node->Entry(), FServices.Tree.UserPar(), FServices.Associations))
        FMenu.SetDefault(PopUp::ListPopUpEditor);
}

void TCommandController::RunDefaultCommand(TTreeNode* node) {
    StdTreeGetSelectedIndex(node);
    ExecuteCommand(TListPopUpMain::Def(FMenu.DefaultItem()).Tag, node);
}

// The callbacks capture `this`, so the input must not be used after the controller is gone.
// IsExecutable is left unset when there is no execution.
TContextMenuInput TCommandController::MenuInput(TTreeNode* target, const QList<TTreeNode*>& selection) const {
    TContextMenuInput in;
    in.Selection = selection;
    in.Target = target;
    const TUserPar& user = FServices.Tree.UserPar();
    in.ShowRunAs = user.FShowRunAs;
    in.ShowCmd = user.FShowCmd;
    if (target && target->Entry())
        in.EditorDefault = TContextMenuRules::EditorIsDefault(*target->Entry(), user, FServices.Associations);
    in.WriteRight = [this](TTreeNode* n, bool add) {
        return FServices.Editing.GibSchreibRecht(n, false, add);
    };
    if (FExecution)
        in.IsExecutable = [this](const TStdEntry& e) { return FExecution->IsExecutable(e); };
    in.CanPasteBuffer = [this](TTreeNode* n) { return FServices.Editing.CanPasteBuffer(n); };
    in.ClipboardHoldsPath = [this] { return FServices.Editing.ClipboardHoldsPath(); };
    return in;
}

// With nothing selected the menu state is still computed, but false means no popup. Otherwise the
// node under the mouse becomes the selection and the target.
bool TCommandController::StdElTreeContextPopup(TTreeNode* nodeAtMouse) {
    TNodeTree& tree = FServices.Tree.Tree();
    if (!tree.Selected()) {
        TContextMenuRules::Compute(MenuInput(nullptr, {}), FMenu);
        return false;
    }
    TTreeNode* target = nodeAtMouse ? nodeAtMouse : tree.Selected();
    tree.SetSelected(target);
    TContextMenuRules::Compute(MenuInput(target, SelectedNodes()), FMenu);
    HideUnbuilt();
    return true;
}

// An item is not built when the service it needs is absent: favourites without a favourites
// service, properties when the editing cannot show them.
bool TCommandController::Built(int item) const {
    if (item == PopUp::ListPopUpAddFavorite)
        return FServices.Favorites != nullptr;
    if (TListPopUpMain::Def(item).Tag == Tag::Properties)
        return FServices.Editing.CanShowProperties();
    return true;
}

// The first pass hides unbuilt leaf items and marks each parent that keeps a visible,
// non-separator child. The second pass hides submenus that have no marked child.
void TCommandController::HideUnbuilt() {
    std::array<bool, PopUp::Count> anyChild{};
    for (const TMenuItemDef& d : TListPopUpMain::Items()) {
        TMenuItemState& s = FMenu[d.Id];
        if (!d.Submenu && !d.Separator && !Built(d.Id)) {
            s.Visible = false;
            s.Enabled = false;
        }
        if (d.Parent >= 0 && !d.Separator && s.Visible)
            anyChild[size_t(d.Parent)] = true;
    }
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        if (d.Submenu && !anyChild[size_t(d.Id)]) {
            FMenu[d.Id].Visible = false;
            FMenu[d.Id].Enabled = false;
        }
}

void TCommandController::ListPopUpHandler(int item) {
    // Items out of range, items not active in the computed menu, and items not built are ignored.
    if (item < 0 || item >= PopUp::Count || !FMenu.Acts(item) || !Built(item))
        return;
    const int tag = TListPopUpMain::Def(item).Tag;
    TTreeNode* selected = FServices.Tree.Tree().Selected();
    if (item == PopUp::ListPopUpShowNodeExklusive) {
        if (selected)
            FServices.Filter.ShowBranchExclusive(selected);
        return;
    }
    if (item == PopUp::ListPopUpAddFavorite) {
        if (selected)
            FServices.Favorites->AddButton(selected, false);
        return;
    }
    if (tag == Tag::None)
        return;
    // Deletion needs a Yes from the confirmation; any other answer leaves the tree unchanged.
    if (tag == Tag::Delete) {
        if (!selected)
            return;
        TDlgMeldungen dlg(FServices.Ui);
        dlg.SetTitle(FServices.Tree.SystemPar().FPgmExternalName);
        if (dlg.JSDialogConfirm(TDlgMeldungen::RemoveSelectedQuestion()) != DlgResult::Yes)
            return;
        // All at once: a refusal for a read-only list is said once.
        FServices.Editing.DeleteEntries(SelectedNodes());
        return;
    }
    // The entry buffer takes the whole selection at once; the dialog is for one entry.
    if (tag == Tag::Cut || tag == Tag::Paste || tag == Tag::Copy || tag == Tag::Properties) {
        ExecuteCommand(tag, selected);
        return;
    }
    // FSelectedItems, last to first.
    FWatch->ForEach(SelectedNodes(), true, [&](TTreeNode* n) { ExecuteCommand(tag, n); });
}

void TCommandController::ExecuteCommand(int tag, TTreeNode* node) {
    // A null node means the current selection; an entry-less target does nothing.
    TTreeNode* target = node ? node : FServices.Tree.Tree().Selected();
    if (!target || !target->Entry())
        return;
    TStdEntry& e = *target->Entry();
    switch (tag) {
    case Tag::Open:
        // Only the two file kinds open as files; every other kind is activated as on a double
        // click.
        if (!IsFileKind(e))
            ActivateEntry(target);
        else if (FExecution)
            FExecution->OpenFile(e);
        break;
    case Tag::Refresh:
        FServices.DirectoryFill.Aktualisieren(target);
        break;
    case Tag::RunAs:
        if (FExecution)
            FExecution->RunAs(e);
        break;
    case Tag::OpenWith:
        if (FExecution)
            FExecution->OpenWith(e);
        break;
    case Tag::CloseOther:
        FServices.Filter.CloseOtherBranches(target);
        break;
    case Tag::CloseBranch:
        e.CloseNode();
        break;
    case Tag::FileManagerHere:
    case Tag::ShellHere:
        if (FExecution && e.HasPath())
            FExecution->OpenHere(e, tag == Tag::FileManagerHere ? TPgmExtern::DateiManager
                                                                : TPgmExtern::Command);
        break;
    case Tag::Editor:
        if (FExecution && e.IsFile())
            FExecution->OpenInEditor(e);
        break;
    case Tag::Delete:
        FServices.Editing.DeleteEntries({target});
        break;
    case Tag::Rename:
        FServices.Editing.StartRename(target);
        break;
    case Tag::Cut:
    case Tag::Copy:
        // The whole selection goes to the buffer, or only the target when nothing is selected.
        FServices.Editing.CutOrCopy(SelectedNodes().isEmpty() ? QList<TTreeNode*>{target} : SelectedNodes(),
                                    tag == Tag::Cut);
        break;
    case Tag::Paste:
        FServices.Editing.PasteBuffer(target);
        break;
    case Tag::CopyPath:
    case Tag::CopyName:
        FServices.Editing.CopyPathToClipboard(target, tag == Tag::CopyName);
        break;
    case Tag::WindowsProperties:
        WindowsProperties(target);
        break;
    case Tag::Properties:
        FServices.Editing.ShowProperties(target);
        break;
    default:
        // Files dropped from outside arrive with their own source, not through a command.
        // 1401 takes the path on the clipboard.
        if (TEntryEditing::IsNewEntryTag(tag) && tag != Tag::Drop)
            FServices.Editing.NewEntry(tag, target);
        break;
    }
}

// Only files and directories have properties here. A path that is empty or missing gets the
// program's error message, and a file manager without a properties view gets an information
// dialog.
void TCommandController::WindowsProperties(TTreeNode* node) {
    const TStdEntry& e = *node->Entry();
    if (!e.IsFile() && !e.IsDir())
        return;
    const QString path = e.RealPathAndName();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        TMeldung(FServices.Ui, FServices.Tree.SystemPar().VarPgmName)
            .Error(4, QStringLiteral("Datei bzw. das Verzeichnis"), path);
        return;
    }
    // The path is made absolute and cleaned before it is handed to the starter.
    if (FServices.Starter.ShowItemProperties({QDir::cleanPath(fi.absoluteFilePath())}) != TShowResult::Shown)
        FServices.Ui.ShowMessageDialog(
            FServices.Tree.SystemPar().FPgmExternalName,
            QStringLiteral("Die Eigenschaften von\r\n") + path +
                QStringLiteral(
                    "\r\nkönnen nicht angezeigt werden: der Dateimanager bietet sie nicht an.\r\n"),
            TMsgDlgType::Information, FServices.Ui.MainWindowLeft(), TMsgDlgBtn::Ok);
}
