#include "merge/ListSync.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "merge/ListMerge.h"
#include "merge/ListSnapshot.h"
#include "services/IconService.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "tree/StdTree.h"
#include "util/DiskVersion.h"

// Another version of a list, read into a tree of its own only to be compared and merged.
struct TListSync::TOther {
    IIconService Icons; // no images: nobody sees this tree
    TStdTree Tree;
    TListFile Lists;
    TListReadResult Read;
    std::vector<ListKeys::TKeyed> Index; // its nodes with keys and records, as read
    TFileStamp Found;                    // what the name led to when it was looked at

    TOther(const TStdTree& mine, const IAssociationLookup& associations)
        : Tree(mine.SystemPar(), mine.UserPar(), mine.Platform(), Icons), Lists(Tree, associations) {
        Lists.SetIndex(&Index);
    }
    // What it holds, as the base of what is merged or saved over.
    std::shared_ptr<const TListSnapshot> Basis() const { return Read.Root->Entry()->Liste()->FBasis; }
    bool Complete() const { return Read.Root && Read.Complete; }
    const TFileStamp& Stamp() const { return Complete() ? Read.Root->Entry()->Liste()->FDatei : Found; }
};

TListSync::TListSync(TStdTree& tree, const IAssociationLookup& associations, IUiServices& ui)
    : FTree(tree), FAssociations(associations), FUi(ui) {}

TListSync::~TListSync() = default;

std::unique_ptr<TListSync::TOther> TListSync::ReadOther(const TTreeNode* root) const {
    auto other = std::make_unique<TOther>(FTree, FAssociations);
    const TStdEntry* e = root->Entry();
    other->Read = other->Lists.ReadListFile(IncludeTrailingPathDelimiter(e->RealPath()), e->Name(),
                                            root->Text(), false);
    return other;
}

TListSync::TState TListSync::Check(TTreeNode* root, std::unique_ptr<TOther>* other) {
    TDataSpezListe* l = root->Entry()->Liste();
    TFileStamp found;
    switch (DiskVersion::Look(root->Entry()->RealPathAndName(), l->FDatei, &found)) {
    case DiskVersion::TLook::Same:
        return TState::Unchanged;
    case DiskVersion::TLook::Gone:
        return TState::Gone;
    case DiskVersion::TLook::Foreign:
        return TState::Foreign;
    case DiskVersion::TLook::Differs:
        break;
    }
    // Only the content can tell now: its hash first, which holds nothing of it; the whole
    // list is read only when it did change. Written again alike, the file's new size and
    // times are the version now.
    if (DiskVersion::SameContent(root->Entry()->RealPathAndName(), l->FDatei))
        return TState::Unchanged;
    if (other) {
        *other = ReadOther(root);
        (*other)->Found = found;
    }
    return TState::Changed;
}

TListSync::TState TListSync::DiskState(TTreeNode* root) {
    return Check(root, nullptr);
}

int TListSync::Ask(const QString& listName, const TOther& other) const {
    TTaskDialogContent d;
    d.Type = TMsgDlgType::Warning;
    d.Title = FTree.SystemPar().FPgmExternalName;
    d.Instruction = QStringLiteral("Die Liste \"%1\" wurde inzwischen geändert").arg(listName);
    const QString what =
        QStringLiteral("Seit die Liste \"%1\" geladen wurde, hat jemand anderes eine neue Fassung davon "
                       "gespeichert.")
            .arg(listName);
    const QString over = QStringLiteral("\"Überschreiben\" ersetzt die andere Fassung durch Ihre; deren "
                                        "Änderungen gehen dann verloren. \"Abbrechen\" speichert nichts, die "
                                        "Liste bleibt geändert.");
    const TDlgButton overwrite{QStringLiteral("Überschreiben"), AnswerOverwrite};
    const TDlgButton cancel{QStringLiteral("Abbrechen"), DlgResult::Cancel};
    if (other.Complete()) {
        d.Content = what +
                    QStringLiteral("\r\n\r\n\"Zusammenführen\" übernimmt die Änderungen beider Seiten. ") +
                    over;
        d.Buttons = {{QStringLiteral("Zusammenführen"), AnswerMerge}, overwrite, cancel};
        d.DefaultResult = AnswerMerge;
    } else {
        d.Content = what +
                    QStringLiteral("\r\nDie neue Fassung kann nicht vollständig gelesen und deshalb nicht "
                                   "zusammengeführt werden:\r\n") +
                    other.Read.Error + QStringLiteral("\r\n\r\n") + over;
        d.Buttons = {overwrite, cancel};
        d.DefaultResult = DlgResult::Cancel;
    }
    return FUi.ShowTaskDialog(d);
}

TListSync::TDecision TListSync::BeforeSave(TTreeNode* root, bool attended) {
    TDataSpezListe* l = root->Entry()->Liste();
    std::unique_ptr<TOther> other;
    if (Check(root, &other) != TState::Changed)
        return TDecision::Write;
    const bool mergeable = other->Complete() && l->FBasis;
    int answer = AnswerMerge;
    if (attended)
        answer = Ask(root->Text(), *other);
    else if (!mergeable)
        return TDecision::Rescue;
    if (answer == AnswerMerge && mergeable) {
        const TMergeResult merged =
            TListMerge(FTree).Merge(root, *l->FBasis, *other->Read.Root, &other->Index);
        // The other version is in the list now: it is what this user's changes are told from.
        l->FBasis = other->Basis();
        l->FDatei = other->Stamp();
        if (attended)
            FUi.ShowMessageDialog(FTree.SystemPar().FPgmExternalName, merged.Summary(root->Text()),
                                  merged.Conflicts.isEmpty() ? TMsgDlgType::Information
                                                             : TMsgDlgType::Warning,
                                  FUi.MainWindowLeft(), TMsgDlgBtn::Ok);
        return TDecision::Write;
    }
    if (answer == AnswerOverwrite) {
        // Saved over: what is not in this list now was removed on purpose.
        if (other->Complete()) {
            l->FBasis = other->Basis();
            l->FDatei = other->Stamp();
        } else {
            // Its hash, so that the last look before writing knows it again.
            const TFileStamp version = DiskVersion::VersionOf(root->Entry()->RealPathAndName());
            l->FDatei = version.Exists ? version : other->Found;
        }
        return TDecision::Write;
    }
    return TDecision::Cancel;
}

void TListSync::Saved(TTreeNode* root) {
    root->Entry()->Liste()->FBasis = TListSnapshot::Of(*root);
}

bool TListSync::Reload(TTreeNode* root) {
    TDataSpezListe* l = root->Entry()->Liste();
    if (!l || l->FModifiziert || l->FLeseFehler || !l->FBasis)
        return false;
    std::unique_ptr<TOther> other;
    if (Check(root, &other) != TState::Changed || !other->Complete())
        return false;
    const TMergeResult merged = TListMerge(FTree).Merge(root, *l->FBasis, *other->Read.Root, &other->Index);
    l->FDatei = other->Stamp();
    // The list is its file now.
    l->FBasis = merged.Conflicts.isEmpty() ? other->Basis() : TListSnapshot::Of(*root);
    // Nothing of this user's was in it; a conflict could only come from a list that was
    // changed without being marked, and then its copies must be saved.
    l->FModifiziert = !merged.Conflicts.isEmpty();
    return true;
}
