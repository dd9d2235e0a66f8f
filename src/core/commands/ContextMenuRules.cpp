#include "commands/ContextMenuRules.h"

#include "entries/StdEntry.h"
#include "services/PlatformServices.h"
#include "settings/UserPar.h"
#include "tree/NodeTree.h"
#include "tree/StdTree.h"

#include <QFileInfo>

using namespace PopUp;

namespace {

bool IsFileKind(const TStdEntry& e) {
    return e.Art() == artDatei || e.Art() == artDateiImVerzeichnis;
}

// True when `test` holds for every selected node that has an entry; stops at the first failure.
// `last` receives the last node examined.
template <typename Test> bool All(const QList<TTreeNode*>& selection, Test test, TTreeNode** last = nullptr) {
    for (TTreeNode* n : selection) {
        if (last)
            *last = n;
        if (!n->Entry() || !test(n, *n->Entry()))
            return false;
    }
    return true;
}

} // namespace

bool TContextMenuRules::HasExeExtension(const TStdEntry& e) {
    return ExtractFileExt(e.Name()).compare(QLatin1String(".EXE"), Qt::CaseInsensitive) == 0;
}

bool TContextMenuRules::EditorIsDefault(const TStdEntry& e, const TUserPar& userPar,
                                        const IAssociationLookup& associations) {
    if (!IsFileKind(e))
        return false;
    if (userPar.CheckEditorExt(e.Name()))
        return true;
    if (!userPar.FNotRegisterFiles)
        return false;
    const QString ext = ExtractFileExt(e.Name());
    if (ext.compare(QLatin1String(".LNK"), Qt::CaseInsensitive) == 0)
        return false;
    QString command;
    QString params;
    // An existing file is asked about as opening it would decide, by name and content.
    const QString file = e.RealPathAndName();
    if (QFileInfo(file).isFile())
        associations.GetAssociatedProgramForFile(file, command, params);
    else
        associations.GetAssociatedProgram(ext.mid(1), command, params);
    return command.trimmed().isEmpty();
}

void TContextMenuRules::Compute(const TContextMenuInput& in, TListPopUpMain& m) {
    // 1. Everything on the top level hidden; the separators stay so.
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        if (d.Parent < 0) {
            m[d.Id].Visible = false;
            m[d.Id].Enabled = true;
        }
    // 2. Nothing selected: an empty menu.
    if (in.Selection.isEmpty() || !in.Target || !in.Target->Entry())
        return;
    TTreeNode* const N = in.Target;
    const TStdEntry& E = *N->Entry();
    const auto& sel = in.Selection;
    const bool single = sel.size() == 1;
    const auto right = [&](TTreeNode* n, bool add) { return in.WriteRight && in.WriteRight(n, add); };
    const auto exe = [&](const TStdEntry& e) {
        return in.IsExecutable ? in.IsExecutable(e) : HasExeExtension(e);
    };

    // 3.
    m[ListPopUpCP].Visible = true;
    m[ListPopUpAddFavorite].Visible = true;
    // 5.
    m[ListPopUpOpen].ImageIndex = single ? N->ImageIndex() : -1;
    // 6.
    const bool W = right(N, false);
    // 7., 8.
    m[ListPopUpDelete].Visible =
        All(sel, [&](TTreeNode* n, const TStdEntry&) { return right(n, false) && n->Parent(); });
    m[ListPopUpRename].Visible = m[ListPopUpDelete].Visible;
    m[ListPopUpRename].Enabled = single;
    // 9.
    m[ListPopUpCut].Visible = true;
    m[ListPopUpPaste].Visible = true;
    m[ListPopUpAkt].Visible = true;
    m[ListPopUpCut].Enabled = m[ListPopUpDelete].Visible;
    m[ListPopUpCopy].Enabled = N->Parent() && !E.IsTemp();
    m[ListPopUpPaste].Enabled = in.CanPasteBuffer && in.CanPasteBuffer(N) && W && single;
    // 10.
    const bool A = right(N, true);
    // 11.
    for (Item i : {ListPopUpEigenschaften, ListPopUpCloseOther, ListPopUpShowNodeExklusive}) {
        m[i].Visible = single;
        m[i].Enabled = single;
    }
    // 12.
    m[ListPopUpRunAs].Visible = in.ShowRunAs && All(sel, [&](TTreeNode*, const TStdEntry& e) {
                                    return exe(e) || e.Art() == artPowershell || e.Art() == artDateimanager;
                                });
    // 13.
    m[ListPopUpOpenWith].Visible =
        All(sel, [&](TTreeNode*, const TStdEntry& e) { return e.IsFile() && !exe(e); });
    // 14.
    TTreeNode* last = nullptr;
    m[ListPopUpEditor].Visible = All(
        sel, [](TTreeNode*, const TStdEntry& e) { return e.IsFile() && e.Art() != artVerknuepftesProgramm; },
        &last);
    m[ListPopUpAddFavorite].Enabled = last && last->Entry() && last->Entry()->IsFavoritePosible();
    // 15.
    const bool paths = All(sel, [](TTreeNode*, const TStdEntry& e) { return e.HasPath(); });
    m[ListPopUpDM].Visible = paths;
    m[ListPopUpDOS].Visible = paths;
    // 16.
    m[ListPopupWindows].Visible =
        All(sel, [](TTreeNode*, const TStdEntry& e) { return e.IsDir() || e.IsFile(); });
    // 17.
    if (E.Art() != artVerzeichnis && E.Art() != artOrdnerImVerzeichnis && E.Art() != artDateiImVerzeichnis) {
        for (Item i : {ListPopUpNeuesDoc, ListPopUpNeuPGM, ListPopUpNeuDM, ListPopUpNeuWWW, ListPopUpNeuDOS,
                       ListPopUpDir, ListPopUpNeueGruppe, ListPopUpSpezSystem, ListPopUpNeuPathVar}) {
            m[i].Visible = A;
            m[i].Enabled = single;
        }
        m[ListPopUpDummyAdd].Visible = A;
    }
    // 18.
    TMenuItemState& open = m[ListPopUpOpen];
    open.Visible = true;
    open.Caption = QStringLiteral("Öffnen");
    switch (E.Art()) {
    case artGruppe:
    case artListe:
        open.Enabled = N->HasChildren() && !N->Expanded();
        break;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        open.Enabled = !N->Expanded();
        break;
    case artNotiz:
        open.Enabled = false;
        break;
    default:
        open.Enabled = true;
    }
    if (N->Expanded() && !open.Enabled) {
        open.Enabled = true;
        open.Caption = QStringLiteral("Schließen");
    }
    // 19.
    m[ListPopUpClose].Visible = N->Parent() || N->Expanded();
    // 20.
    m[ListPopUpDOS].Visible = in.ShowCmd && E.HasPath();
    if (m[ListPopUpDOS].Visible)
        m[ListPopUpDOS].Enabled = true;
    // 21.
    if (m[ListPopUpDummyAdd].Visible) {
        bool any = false;
        for (Item i : {ListPopUpNeuesDoc, ListPopUpNeuDM, ListPopUpNeuDOS, ListPopUpDir, ListPopUpNeueGruppe,
                       ListPopUpNeuWWW, ListPopUpNeuPGM})
            any = any || m[i].Visible;
        m[ListPopUpDummyAdd].Visible = any;
    }
    // 22.
    m[ListPopUpCPPfad].Enabled = E.HasPath() && single;
    m[ListPopUpCPName].Enabled = E.IsFile() && single;
    m[ListPopUpCPPfadInsert].Enabled =
        m[ListPopUpDummyAdd].Visible && single && in.ClipboardHoldsPath && in.ClipboardHoldsPath();
    // 23.
    m.SetDefault(in.EditorDefault ? ListPopUpEditor : ListPopUpOpen);
    // 24. Hidden items must not react to their shortcuts.
    for (const TMenuItemDef& d : TListPopUpMain::Items())
        if (d.Parent < 0 && !m[d.Id].Visible)
            m[d.Id].Enabled = false;
}
