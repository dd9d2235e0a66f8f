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
    if (!added || tag == Tag::Drop)
        return added;
    // A new link needs its address more than its label.
    if (tag == Tag::NeuWWW && CanShowProperties())
        ShowProperties(added);
    else if (GibSchreibRecht(added, true, false))
        FServices.Ui.StartInplaceEdit(added);
    return added;
}

void TEntryEditing::ShowProperties(TTreeNode* node) {
    if (!node || !node->Entry() || !CanShowProperties())
        return;
    FServices.Tree.Tree().SetSelected(node);
    FView->StoreNote();
    FView->ShowProperties(node);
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
