#include "settings/Rechte.h"
#include "settings/WriteRight.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/UserPar.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

const QString SectionListenShow = QStringLiteral("ListenShow");
const QString RightSchreiben = QStringLiteral("Schreiben");

} // namespace

TRechte::TRechte(TkorSystemPar& systemPar, TUserPar& userPar, TStdListen& listen, IUiServices& ui)
    : FSystemPar(systemPar), FUserPar(userPar), FListen(listen), FUi(ui) {}

bool TRechte::IsUsableName(const QString& name) {
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

QString TRechte::AliasOf(const TQZIniFile& rechte, const QString& login) {
    const QString alias = rechte.ReadString(login, QStringLiteral("|Alias"), QString());
    // The alias names the user's files: a folder part would lead to other people's files.
    return IsUsableName(alias) ? alias : QString();
}

QStringList TRechte::GroupsOf(const TQZIniFile& rechte, const QString& user) {
    const int count = rechte.ReadInteger(user, QStringLiteral("@AnzahlGruppen"), 0);
    if (count <= 0)
        return {};
    // The lines that are there, not every number up to the count, which may be anything.
    const QString prefix = QStringLiteral("@Gruppe");
    QList<std::pair<int, QString>> numbered;
    for (const QString& key : rechte.ReadSection(user)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const QString digits = key.mid(prefix.size());
        const int i = digits.toInt(&ok);
        if (!ok || i < 1 || i > count || QString::number(i) != digits)
            continue;
        const QString group = rechte.ReadString(user, key, QString());
        if (!group.isEmpty())
            numbered.append({i, group});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList groups;
    groups.reserve(numbered.size());
    for (const auto& g : std::as_const(numbered))
        groups.append(g.second);
    return groups;
}

QString TRechte::ListRight(const TQZIniFile& rechte, const QString& user, const QString& listName) {
    return ListRight(rechte, user, GroupsOf(rechte, user), listName);
}

QString TRechte::ListRight(const TQZIniFile& rechte, const QString& user, const QStringList& groups,
                           const QString& listName) {
    QString right = rechte.ReadString(user, listName, QString());
    for (qsizetype i = 0; i < groups.size() && right.isEmpty(); ++i)
        right = rechte.ReadString(u'@' + groups.at(i), listName, QString());
    if (right.isEmpty())
        right = rechte.ReadString(QStringLiteral("@Default"), listName, QString());
    return right;
}

bool TRechte::IsAdmin(const TQZIniFile& rechte, const QString& user) {
    const QString section = rechte.SectionExists(TkorSystemPar::GetStrAdminRechte())
                                ? TkorSystemPar::GetStrAdminRechte()
                                : QStringLiteral("\\Wartung");
    return rechte.ReadBool(section, u'\\' + user, false);
}

QList<TListRecht> TRechte::ScanListRights(const TQZIniFile& rechte, const TQZIniFile& userIni,
                                          const QString& pathListen, const QString& user) {
    QList<TListRecht> result;
    const QStringList groups = GroupsOf(rechte, user);
    const QStringList files =
        QDir(pathListen).entryList({QStringLiteral("Std-*.Liste")}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        TListRecht l;
        l.FileName = file;
        l.Name = TListFile::DisplayNameOf(file);
        if (l.Name.isEmpty())
            continue;
        l.Recht = ListRight(rechte, user, groups, l.Name);
        if (l.Recht.isEmpty())
            continue;
        l.Schreiben = l.Recht == RightSchreiben;
        l.Show = userIni.ReadBool(SectionListenShow, l.Name, true);
        result.append(l);
    }
    return result;
}

bool TRechte::ReadAlias(TkorSystemPar& systemPar) {
    if (!QFileInfo(systemPar.VarFileNameRechteIni).isFile())
        return false;
    const TQZIniFile rechte(systemPar.VarFileNameRechteIni, false);
    const QString alias = AliasOf(rechte, systemPar.VarUser);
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

bool TRechte::ReadFailed(const TQZIniFile& rechte) const {
    if (!rechte.ReadFailed())
        return false;
    FUi.ShowMessageDialog(FSystemPar.FPgmExternalName, rechte.ErrorText(), TMsgDlgType::Error,
                          FUi.MainWindowLeft(), TMsgDlgBtn::Ok);
    return true;
}

void TRechte::InitUserRights() {
    RegisterUserLists(false);
    ReadAdminRight();
}

bool TRechte::RegisterUserLists(bool Reload) {
    if (!RechteExists())
        return false;
    const TQZIniFile rechte(FSystemPar.VarFileNameRechteIni, false);
    if (ReadFailed(rechte))
        return false;
    const TQZIniFile userIni(FSystemPar.VarFileNameIni, false);
    const QString& folder = FSystemPar.VarPathListen;
    for (const TListRecht& l : ScanListRights(rechte, userIni, folder, FSystemPar.VarUser)) {
        const QString fullName = folder + l.FileName;
        bool show = l.Show;
        // The stored setting is that of the last exit; what the menu shows now counts for a
        // list that is already offered.
        if (const TStdListEntry* known = FListen.FindFile(fullName))
            show = known->Checked();
        const bool shown = show && FListen.ShowList(folder, l.FileName, l.Schreiben, l.Name);
        FListen.Add(fullName, shown, l.Schreiben, false);
    }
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
    const TQZIniFile rechte(FSystemPar.VarFileNameRechteIni, false);
    // A file that cannot be read grants nothing.
    FUserPar.FWartung = !ReadFailed(rechte) && IsAdmin(rechte, FSystemPar.VarUser);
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
    FListen.Tree().Sort();
}

bool TRechte::GibSchreibRecht(TTreeNode* Node, bool AMeldung, bool Add) {
    return ::GibSchreibRecht(Node, AMeldung, Add, FUi, FSystemPar.FPgmExternalName);
}
