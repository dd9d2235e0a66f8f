#include "editing/EntryEditing.h"

#include "commands/ListPopUpMain.h"
#include "dialogs/DlgMeldungen.h"
#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "settings/WriteRight.h"
#include "tree/DirectoryFill.h"
#include "tree/StdTree.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// The folder dialog's title per command.
QString FolderTitle(int tag) {
    switch (tag) {
    case Tag::NeuDOS:
        return QStringLiteral("Pfad für Powershell festlegen");
    case Tag::NeuDM:
        return QStringLiteral("Pfad für Dateimanager festlegen");
    default:
        return QStringLiteral("Verzeichnis auswählen");
    }
}

int KindOfFolderTag(int tag) {
    switch (tag) {
    case Tag::NeuDOS:
        return artPowershell;
    case Tag::NeuDM:
        return artDateimanager;
    default:
        return artVerzeichnis;
    }
}

} // namespace

struct TEntryEditing::TBuffer {
    QList<TTreeNode*> Nodes;
    bool Cut = false;
};

TEntryEditing::TEntryEditing(const TServices& services, IView* view)
    : FServices(services), FView(view), FBuffer(std::make_shared<TBuffer>()) {
    // Any node that goes empties the buffer, so it never holds a node that is gone. The hook
    // outlives the editing when the tree does.
    FServices.Tree.Tree().AddDeletionHook([buffer = std::weak_ptr<TBuffer>(FBuffer)](TTreeNode&) {
        if (const std::shared_ptr<TBuffer> b = buffer.lock())
            b->Nodes.clear();
    });
}

TEntryEditing::~TEntryEditing() = default;

QString TEntryEditing::DefaultAddress() {
    return QStringLiteral("https://kor.example.org/");
}

bool TEntryEditing::IsNewEntryTag(int tag) {
    switch (tag) {
    case Tag::NeuDOS:
    case Tag::NeuDM:
    case Tag::NeuDir:
    case Tag::NeueGruppe:
    case Tag::NeuesDoc:
    case Tag::NeuWWW:
    case Tag::NeuPGM:
    case Tag::Drop:
    case Tag::NeuPathVar:
    case Tag::NeueNotiz:
    case Tag::SpezSystem:
    case Tag::PastePath:
        return true;
    default:
        return false;
    }
}

QString TEntryEditing::Title() const {
    return FServices.Tree.SystemPar().FPgmExternalName;
}

bool TEntryEditing::GibSchreibRecht(TTreeNode* node, bool AMeldung, bool Add) const {
    return ::GibSchreibRecht(node, AMeldung, Add, FServices.Ui, Title());
}

// ---- new entries ----

TTreeNode* TEntryEditing::NewEntryContainer(TTreeNode* node) {
    if (!node || !node->Entry() || !GibSchreibRecht(node, true, true))
        return nullptr;
    TTreeNode* c = node->Entry()->IsChildPosible() ? node : node->Parent();
    return c && c->Entry() && c->Entry()->IsChildPosible() ? c : nullptr;
}

bool TEntryEditing::AskNewEntrySource(int tag, TNewEntrySource& source) {
    TUserPar& user = FServices.Tree.UserPar();
    switch (tag) {
    case Tag::NeuDOS:
    case Tag::NeuDM:
    case Tag::NeuDir: {
        const QString folder = FServices.Ui.ChooseFolder(FolderTitle(tag), user.FDocumentPfad);
        if (folder.isEmpty())
            return false;
        source.Paths = {folder};
        return true;
    }
    case Tag::NeuesDoc: {
        TFileChoice choice;
        if (!FServices.Ui.ChooseFiles(QStringLiteral("Dokument oder Programm auswählen"), user.FDocumentPfad,
                                      user.FDocumentName, QStringLiteral("Alle Dateien (*)"), choice) ||
            choice.Files.isEmpty())
            return false;
        source.Paths = choice.Files;
        source.Alt = choice.Alt;
        return true;
    }
    case Tag::PastePath: {
        const QString text = FServices.Ui.ClipboardText();
        if (ExpandedClipboardPath(text).isEmpty())
            return false;
        source.Paths = {text};
        return true;
    }
    case Tag::NeuPGM: {
        QString ext, pgm, para;
        if (!FServices.Ui.AskForExt(ext, pgm, para) || pgm.isEmpty())
            return false;
        source.Ext = ext;
        source.Program = pgm;
        source.Params = para;
        return true;
    }
    default:
        return true;
    }
}

TTreeNode* TEntryEditing::AddOne(int tag, TTreeNode* container, const QString& path, bool alt) {
    TStdTree& tree = FServices.Tree;
    if (tag == Tag::NeuesDoc || tag == Tag::Drop) {
        if (!alt)
            return tree.AddFileEntry(container, path);
        // The file itself: a shortcut stays a shortcut.
        const QFileInfo fi(path);
        const int art = fi.exists() && !fi.isDir() ? artDatei : artVerzeichnis;
        return tree.AddEntry(container, path, QString(), true, tag == Tag::Drop ? art : artDatei);
    }
    return nullptr;
}

TTreeNode* TEntryEditing::AddNewEntry(int tag, TTreeNode* node, const TNewEntrySource& source) {
    TTreeNode* c = NewEntryContainer(node);
    if (!c)
        return nullptr;
    TStdTree& tree = FServices.Tree;
    TTreeNode* added = nullptr;
    switch (tag) {
    case Tag::NeuDOS:
    case Tag::NeuDM:
    case Tag::NeuDir:
        if (!source.Paths.isEmpty() && !source.Paths.first().isEmpty())
            added = tree.AddEntry(c, source.Paths.first(), QString(), true, KindOfFolderTag(tag));
        break;
    case Tag::NeueGruppe:
        added = tree.AddEntry(c, QStringLiteral("Gruppe"), QString(), true, artGruppe);
        break;
    case Tag::NeuesDoc:
    case Tag::Drop:
        for (const QString& path : source.Paths)
            if (!path.isEmpty())
                if (TTreeNode* n = AddOne(tag, c, path, source.Alt))
                    added = n;
        break;
    case Tag::NeuWWW:
        added = tree.AddEntry(c, source.Paths.value(0, DefaultAddress()), QString(), true, artInternetlink);
        break;
    case Tag::NeuPGM: {
        QString program = source.Program, params = source.Params;
        // Given only the extension, its program is looked up as the dialog would.
        if (program.isEmpty()) {
            QString command;
            program = FServices.Associations.GetAssociatedProgram(source.Ext, command, params);
        }
        if (program.isEmpty())
            break;
        added = tree.AddEntry(c, source.Ext + u'|' + program, QString(), true, artVerknuepftesProgramm);
        added->Entry()->SetSpezExePara(params);
        break;
    }
    case Tag::NeuPathVar:
        added = tree.AddEntry(c, QStringLiteral("Programm"), QString(), true, artProgramm);
        break;
    case Tag::PastePath:
        // The text is kept as it stands; only the test expands it.
        if (const QString path = ExpandedClipboardPath(source.Paths.value(0)); !path.isEmpty())
            added = tree.AddEntry(c, source.Paths.first(), QString(), true,
                                  QFileInfo(path).isDir() ? artVerzeichnis : artDatei);
        break;
    case Tag::NeueNotiz:
        added = tree.AddEntry(c, QStringLiteral("Notiz"), QString(), true, artNotiz);
        break;
    case Tag::SpezSystem:
        added = tree.AddEntry(c, FServices.ControlPanelName, QString(), true, artSpezialVerzeichnis);
        break;
    default:
        break;
    }
    tree.Sort();
    if (added) {
        tree.Tree().SetSelected(added);
        tree.Icons().SetIcon(*added->Entry());
    }
    return added;
}

TTreeNode* TEntryEditing::NewEntry(int tag, TTreeNode* node) {
    // The right is asked before any dialog opens.
    if (!NewEntryContainer(node))
        return nullptr;
    TNewEntrySource source;
    if (!AskNewEntrySource(tag, source))
        return nullptr;
    TTreeNode* added = AddNewEntry(tag, node, source);
    if (added && tag != Tag::Drop && GibSchreibRecht(added, true, false))
        FServices.Ui.StartInplaceEdit(added);
    return added;
}

// ---- renaming ----

void TEntryEditing::StartRename(TTreeNode* node) {
    if (!node || !GibSchreibRecht(node, true, false))
        return;
    if (FView)
        FView->StoreNote();
    if (CanEditInPlace(node))
        FServices.Ui.StartInplaceEdit(node);
}

bool TEntryEditing::CanEditInPlace(TTreeNode* node) const {
    if (!node || !node->Parent() || FDragging)
        return false;
    return GibSchreibRecht(node, false, false);
}

QString TEntryEditing::CleanLabel(const QString& text) {
    QString label = TStdEntry::OneLineLabel(text);
    label.replace(u'|', u' ');
    return TrimControl(label);
}

void TEntryEditing::EndEditItem(TTreeNode* node, const QString& text) {
    if (!node || !node->Entry())
        return;
    // The rules are applied to what is typed before it is checked, so a label that only
    // becomes taken through them is reported too.
    const QString label = CleanLabel(text);
    // The same label again changes nothing: nothing is marked, refreshed or sorted.
    if (label == node->Entry()->KurzInfo())
        return;
    if (FServices.Tree.CheckEntry(label, node, nullptr)) {
        ListeEdited(node, label);
        return;
    }
    TDlgMeldungen dlg(FServices.Ui);
    dlg.SetTitle(Title());
    dlg.StandardMeldung(51,
                        label.isEmpty() ? QStringLiteral("Die Bezeichnung kann nicht gelöscht werden!")
                                        : QStringLiteral("Die Bezeichnung ") + label +
                                              QStringLiteral("\r\n ist schon vergeben!"),
                        QStringLiteral("Fehler beim Umbenennen"));
}

bool TEntryEditing::ListeEdited(TTreeNode* node, const QString& eintrag) {
    if (!node || !node->Entry() || !GibSchreibRecht(node, true, false))
        return false;
    const QString label = CleanLabel(eintrag);
    if (!FServices.Tree.CheckEntry(label, node, nullptr))
        return false;
    TStdEntry& e = *node->Entry();
    if (label == e.KurzInfo())
        return true;
    e.SetKurzInfo(label);
    bool lookedUp = false;
    // A new program from the PATH takes its name from the label and is looked up again.
    if (e.Art() == artProgramm && !e.PathSave()) {
        if (e.Name() == QLatin1String("Programm"))
            e.SetName(label);
        e.SetPath(ExtractFilePath(FServices.Tree.FindInPath(e.Name())));
        lookedUp = true;
    }
    if (lookedUp || !e.IconName().isEmpty())
        FServices.Tree.Icons().SetIcon(e);
    if (FView)
        FView->EntryRenamed(node);
    if (e.IsDir() && FServices.DirectoryFill)
        FServices.DirectoryFill->Aktualisieren(node);
    FServices.Tree.Sort();
    return true;
}

// ---- deleting ----

int TEntryEditing::DeleteEntries(const QList<TTreeNode*>& nodes) {
    QList<TTreeNode*> removable;
    bool refused = false;
    for (TTreeNode* n : nodes) {
        if (!n || !n->Entry() || n->Entry()->Art() == artListe)
            continue;
        if (GibSchreibRecht(n, false, false))
            removable.append(n);
        else
            refused = true;
    }
    // A node inside another one that goes goes with it.
    removable.removeIf([&](TTreeNode* n) {
        return std::any_of(removable.begin(), removable.end(),
                           [n](TTreeNode* other) { return other != n && n->IsDescendantOf(other); });
    });
    if (refused) {
        // Shown once for all refused nodes, with the reason of the first one.
        for (TTreeNode* n : nodes)
            if (n && n->Entry() && n->Entry()->Art() != artListe && !GibSchreibRecht(n, false, false)) {
                GibSchreibRecht(n, true, false);
                break;
            }
    }
    TNodeTree& tree = FServices.Tree.Tree();
    for (TTreeNode* n : removable) {
        n->Entry()->SetModification(true);
        tree.Delete(n);
    }
    return int(removable.size());
}

// ---- moving and copying ----

QString TEntryEditing::UniqueLabel(const QString& label, TTreeNode* parent, TTreeNode* except) const {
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
    for (int i = 1;; ++i)
        if (const QString candidate = label + QStringLiteral(" (%1)").arg(i); free(candidate))
            return candidate;
}

bool TEntryEditing::CanDropNode(TTreeNode* source, TTreeNode* target, bool moving) const {
    if (!source || !target || !source->Entry() || !target->Entry())
        return false;
    if (target == source || target->IsDescendantOf(source) || target == source->Parent())
        return false;
    const TStdEntry& s = *source->Entry();
    if (s.IsTemp() || s.Art() == artListe || !target->Entry()->IsDragDestination())
        return false;
    if (moving && !GibSchreibRecht(source, false, false))
        return false;
    return GibSchreibRecht(target, false, false);
}

bool TEntryEditing::CanDropSelection(const QList<TTreeNode*>& selection, TTreeNode* target, bool moving) const {
    if (selection.isEmpty())
        return false;
    return std::all_of(selection.begin(), selection.end(),
                       [&](TTreeNode* s) { return CanDropNode(s, target, moving); });
}

bool TEntryEditing::MoveNode(TTreeNode* node, TTreeNode* newParent) {
    if (!node || !node->Entry() || !node->Parent() || !newParent || !newParent->Entry())
        return false;
    TStdEntry* oldList = node->TopLevelAncestor()->Entry();
    TNodeTree& tree = FServices.Tree.Tree();
    if (!tree.Move(node, newParent, newParent->ChildCount()))
        return false;
    oldList->SetModification(true);
    // No twins among the new siblings: favourites and the last selection find nodes by label.
    node->Entry()->SetKurzInfo(UniqueLabel(node->Entry()->KurzInfo(), newParent, node));
    node->Entry()->SetModification(true);
    return true;
}

TTreeNode* TEntryEditing::CopyNode(TTreeNode* node, TTreeNode* newParent) {
    if (!node || !node->Entry() || !newParent || !newParent->Entry() || newParent == node ||
        newParent->IsDescendantOf(node))
        return nullptr;
    TNodeTree& tree = FServices.Tree.Tree();
    TUserPar* user = &FServices.Tree.UserPar();
    const TTreeUpdate bracket(tree);
    const QString label = UniqueLabel(node->Entry()->KurzInfo(), newParent, nullptr);
    TTreeNode* top = tree.InsertChild(newParent, 0, label);
    const TStdEntry& from = *node->Entry();
    from.Clone(top, user)->InitValues(label, from.Name(), from.Path(), from.SpezString(), from.IconName());
    // Source and copy side by side; a directory entry's children are its folder's content,
    // read again when it is opened.
    std::vector<std::pair<const TTreeNode*, TTreeNode*>> pending{{node, top}};
    while (!pending.empty()) {
        auto [source, copy] = pending.back();
        pending.pop_back();
        if (source->Entry()->IsDir())
            continue;
        for (int i = 0; i < source->ChildCount(); ++i) {
            const TTreeNode* child = source->Child(i);
            if (!child->Entry())
                continue;
            TTreeNode* c = tree.AddChild(copy, child->Text());
            child->Entry()->Clone(c, user);
            pending.emplace_back(child, c);
        }
    }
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
    for (TTreeNode* n : selection) {
        if (!n || !n->Entry() || !n->Parent() || n->Entry()->IsTemp() || FBuffer->Nodes.contains(n))
            continue;
        FBuffer->Nodes.append(n);
    }
}

bool TEntryEditing::CanPasteBuffer(TTreeNode* target) const {
    return CanDropSelection(FBuffer->Nodes, target, FBuffer->Cut);
}

TTreeNode* TEntryEditing::PasteBuffer(TTreeNode* target) {
    if (!target || !GibSchreibRecht(target, true, false) || !CanPasteBuffer(target))
        return nullptr;
    TTreeNode* d = target->Entry()->IsChildPosible() ? target : target->Parent();
    if (!d)
        return nullptr;
    // The buffer empties itself when nodes go; the paste works on its own copy.
    const QList<TTreeNode*> nodes = std::exchange(FBuffer->Nodes, {});
    const bool cut = FBuffer->Cut;
    TTreeNode* first = nullptr;
    for (TTreeNode* b : nodes) {
        TTreeNode* placed = nullptr;
        if (cut)
            placed = MoveNode(b, d) ? b : nullptr;
        else
            placed = CopyNode(b, d);
        if (!first)
            first = placed;
    }
    FServices.Tree.Tree().Expand(d);
    FServices.Tree.Sort();
    if (first)
        FServices.Tree.Tree().SetSelected(first);
    return first;
}

// ---- paths as text ----

void TEntryEditing::CopyPathToClipboard(TTreeNode* node, bool nameOnly) {
    if (!node || !node->Entry() || !node->Entry()->HasPath())
        return;
    QString text = nameOnly ? node->Entry()->Name() : node->Entry()->RealPathAndName();
    // The folder's closing "/" goes, but the root folder stays itself.
    if (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    if (!text.isEmpty())
        FServices.Ui.SetClipboardText(text);
}

QString TEntryEditing::ExpandedClipboardPath(const QString& text) const {
    if (!text.contains(u'/'))
        return {};
    const QString expanded =
        ExpandPath(text, FServices.Tree.SystemPar().GetKorDrive(), TkorSystemPar::GetStrMyDrive());
    return QFileInfo::exists(expanded) ? expanded : QString();
}

bool TEntryEditing::ClipboardHoldsPath() const {
    return !ExpandedClipboardPath(FServices.Ui.ClipboardText()).isEmpty();
}
