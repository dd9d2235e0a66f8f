/*
 * Applies Rechte.INI to the running program. At start-up, ReadAlias can swap the login name for
 * its alias. RegisterUserLists hands each shared list the user has a right on to the list manager,
 * with its write flag and visibility, and ReadAdminRight sets the administrator flag in the user
 * parameters. Each instance entry point first checks that the file exists, then reads it into
 * TRechteDaten and asks a TRechteRegeln built over that data. ReloadRechte wraps the list
 * registration in an update of the list manager.
 */
#include "settings/Rechte.h"
#include "settings/WriteRight.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/RechteDaten.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString SectionListenShow = QStringLiteral("ListenShow");
const QString RightSchreiben = QStringLiteral("Schreiben");

} // namespace

TRechte::TRechte(TkorSystemPar& systemPar, TUserPar& userPar, TStdListen& listen, IUiServices& ui)
    : FSystemPar(systemPar), FUserPar(userPar), FListen(listen), FUi(ui) {}

// An empty name passes, and AliasOf then still returns an empty alias, which means no alias.
bool TRechte::IsUsableName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

QList<TListRecht> TRechte::ScanListRights(const TRechteRegeln& rechte, const TQZIniFile& userIni,
                                          const QString& pathListen, const QString& user) {
    QList<TListRecht> result;
    const QStringList groups = rechte.GroupsOf(user);
    // Only files matching "Std-*.Liste" are scanned, unsorted. A file without a display name or
    // without any right is skipped.
    const QStringList files =
        QDir(pathListen).entryList({QStringLiteral("Std-*.Liste")}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        TListRecht l;
        l.FileName = file;
        l.Name = TListFile::DisplayNameOf(file);
        if (l.Name.isEmpty())
            continue;
        // The groups are looked up once before the loop rather than once per file; the right comes
        // from the user's own line, then the groups, then "@Default".
        l.Recht = rechte.ListRight(user, groups, l.Name);
        if (l.Recht.isEmpty())
            continue;
        // The comparison is case-sensitive, so only the exact text "Schreiben" grants writing and
        // any other non-empty text is a read right.
        l.Schreiben = l.Recht == RightSchreiben;
        // The key is the list name; a missing key means the list is shown.
        l.Show = userIni.ReadBool(SectionListenShow, l.Name, true);
        result.append(l);
    }
    return result;
}

// Static and silent: a missing, unreadable or aliasless file, or an unusable alias, leaves the
// user as is and gives false.
bool TRechte::ReadAlias(TkorSystemPar& systemPar) {
    if (!QFileInfo(systemPar.VarFileNameRechteIni).isFile())
        return false;
    TRechteDaten daten;
    if (!TRechteDaten::ReadFile(systemPar.VarFileNameRechteIni, daten, nullptr))
        return false;
    const QString alias = TRechteRegeln(daten).AliasOf(systemPar.VarUser);
    if (alias.isEmpty())
        return false;
    systemPar.SetUser(alias);
    return true;
}

bool TRechte::RechteExists() const {
    if (QFileInfo(FSystemPar.VarFileNameRechteIni).isFile())
        return true;
    TDlgMeldungen dlg(FUi);
    dlg.SetTitle(FSystemPar.FPgmExternalName);
    dlg.StandardMeldung(4, FSystemPar.VarFileNameRechteIni);
    return false;
}

bool TRechte::Read(TRechteDaten& daten) const {
    QString error;
    if (TRechteDaten::ReadFile(FSystemPar.VarFileNameRechteIni, daten, &error))
        return true;
    FUi.ShowMessageDialog(FSystemPar.FPgmExternalName, error, TMsgDlgType::Error, FUi.MainWindowLeft(),
                          TMsgDlgBtn::Ok);
    return false;
}

void TRechte::InitUserRights() {
    RegisterUserLists(false);
    ReadAdminRight();
}

bool TRechte::RegisterUserLists(bool Reload) {
    if (!RechteExists())
        return false;
    TRechteDaten daten;
    if (!Read(daten))
        return false;
    const TRechteRegeln rechte(daten);
    // Opened with Schreiben false, so the destructor writes nothing back to the user INI.
    const TQZIniFile userIni(FSystemPar.VarFileNameIni, false);
    const QString& folder = FSystemPar.VarPathListen;
    for (const TListRecht& l : ScanListRights(rechte, userIni, folder, FSystemPar.VarUser)) {
        const QString fullName = folder + l.FileName;
        bool show = l.Show;
        // The stored setting is that of the last exit; what the menu shows now counts for a
        // list that is already offered.
        if (const TStdListEntry* known = FListen.FindFile(fullName))
            show = known->Checked();
        // ShowList is only tried for lists meant to be shown, and a failure counts as hidden; Add
        // registers the list either way.
        const bool shown = show && FListen.ShowList(folder, l.FileName, l.Schreiben, l.Name);
        FListen.Add(fullName, shown, l.Schreiben, false);
    }
    // Only at start-up: the own list is loaded when the user's own key in "ListenShow" is true
    // (missing means true), and it is registered as the own list.
    if (!Reload) {
        if (userIni.ReadBool(SectionListenShow, FSystemPar.VarUser, true))
            FListen.LoadUserList(true);
        FListen.Add(FSystemPar.VarFileListeUser, false, true, true);
    }
    return true;
}

void TRechte::ReadAdminRight() {
    if (!RechteExists())
        return;
    // A file that cannot be read grants nothing.
    TRechteDaten daten;
    // On a read failure the short circuit skips IsAdmin and clears the right; when the file is
    // missing, RechteExists returns early and FWartung keeps its value.
    FUserPar.FWartung = Read(daten) && TRechteRegeln(daten).IsAdmin(FSystemPar.VarUser);
}

void TRechte::ReloadRechte() {
    // No update bracket around all of it: messages may be shown on the way, and the view must
    // not wait in the middle of a reset meanwhile.
    ReadAdminRight();
    FListen.StartUpdate();
    if (RegisterUserLists(true))
        FListen.EndUpdate();
    else
        FListen.CancelUpdate(); // without readable rights nothing is withdrawn
    // The tree is sorted whether the update was committed or cancelled.
    FListen.Tree().Sort();
}

bool TRechte::GibSchreibRecht(TTreeNode* Node, bool AMeldung, bool Add) {
    return ::GibSchreibRecht(Node, AMeldung, Add, FUi, FSystemPar.FPgmExternalName);
}
