/*
 * Resolves a user as the program does at start-up and prints what that user gets. ResolveUser
 * parses --dir and --user and checks the login name. It points the system parameters at the user
 * directory and requires the rights file. It then reads aliases and rights, scans the list rights,
 * sorts them by name and works out the administrator right. RunKorctlLists prints the result.
 * RunKorctlFavorites also builds the program's tree, list loader and rights, loads the lists, and
 * prints the favourites as korPath lines.
 */
#include "KorctlLists.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/ListFile.h"
#include "entries/StdListen.h"
#include "favorites/Favorites.h"
#include "launch/XdgAssociations.h"
#include "services/HeadlessUi.h"
#include "services/IconService.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Rechte.h"
#include "settings/RechteDaten.h"
#include "settings/Settings.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/NaturalCompare.h"
#include "tree/StdTree.h"
#include "tree/TreeFilter.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Exit 0 on success, 1 when the rights file is missing or unreadable, 2 for a wrong call.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// "--dir" is required, "--user" optional; each takes a non-empty value.
bool ParseArgs(const QStringList& args, QString& dir, QString& login) {
    if (args.size() % 2)
        return false;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& value = args.at(i + 1);
        if (value.isEmpty())
            return false;
        if (args.at(i) == QLatin1String("--dir"))
            dir = value;
        else if (args.at(i) == QLatin1String("--user"))
            login = value;
        else
            return false;
    }
    return !dir.isEmpty();
}

// The user as the program resolves it at start-up, and the shared lists the user has a right
// on, by name. Returns an exit code other than ExitOk when that fails.
int ResolveUser(const QStringList& args, const char* usage, TkorSystemPar& sp, QList<TListRecht>& lists,
                bool& admin, QTextStream& err) {
    QString dir, login;
    if (!ParseArgs(args, dir, login)) {
        err << "Aufruf: " << usage << "\n";
        return ExitUsage;
    }

    // A login name given on the command line is checked; the platform's login name used otherwise
    // is not.
    if (!login.isEmpty() && !TRechte::IsUsableName(login)) {
        err << QStringLiteral("Der Anwendername \"%1\" ist ungültig: Namen enthalten weder \"/\" noch "
                              "\"\\\" noch \"..\".\n")
                   .arg(login);
        return ExitUsage;
    }
    sp.SetPathUser(QFileInfo(dir).absoluteFilePath());
    sp.SetUser(login.isEmpty() ? TLinuxPlatform().LoginName() : login);
    // Without the rights file the program's standard dialog text, filled with the file name, is
    // the only output.
    if (!QFileInfo(sp.VarFileNameRechteIni).isFile()) {
        TTaskDialogContent message;
        TDlgMeldungen::StandardDialog(4, sp.VarFileNameRechteIni, QString(), QString(), message);
        err << message.Content << "\n";
        return ExitFailed;
    }
    TRechte::ReadAlias(sp);
    TRechteDaten daten;
    QString error;
    if (!TRechteDaten::ReadFile(sp.VarFileNameRechteIni, daten, &error)) {
        err << error << "\n";
        return ExitFailed;
    }
    const TRechteRegeln rechte(daten);
    const TQZIniFile userIni(sp.VarFileNameIni, false);
    // Collects each shared list under the lists path with the user's right on it, using the rules
    // from the rights file and the user's ini.
    lists = TRechte::ScanListRights(rechte, userIni, sp.VarPathListen, sp.VarUser);
    // stable_sort keeps the scan order only for names that are exactly equal. Where NaturalCompare
    // returns 0 but the names differ, plain QString comparison decides.
    std::stable_sort(lists.begin(), lists.end(), [](const TListRecht& a, const TListRecht& b) {
        const int c = NaturalCompare(a.Name, b.Name);
        return c ? c < 0 : a.Name < b.Name; // names equal in the natural order still get one order
    });
    admin = rechte.IsAdmin(sp.VarUser);
    return ExitOk;
}

} // namespace

// Prints two header lines, then one line per list: name, Schreiben or Lesen, and angezeigt or
// ausgeblendet, separated by tabs.
int RunKorctlLists(const QStringList& args, QTextStream& out, QTextStream& err) {
    TkorSystemPar sp;
    QList<TListRecht> lists;
    bool admin = false;
    if (const int code =
            ResolveUser(args, "korctl lists --dir BENUTZERVERZEICHNIS [--user NAME]", sp, lists, admin, err);
        code != ExitOk)
        return code;
    out << "Anwender: " << sp.VarUser << "\n";
    out << "Administrator: " << (admin ? "ja" : "nein") << "\n";
    for (const TListRecht& l : lists)
        out << l.Name << '\t' << (l.Schreiben ? "Schreiben" : "Lesen") << '\t'
            << (l.Show ? "angezeigt" : "ausgeblendet") << "\n";
    return ExitOk;
}

int RunKorctlFavorites(const QStringList& args, QTextStream& out, QTextStream& err) {
    TkorSystemPar sp;
    QList<TListRecht> lists;
    bool admin = false;
    if (const int code = ResolveUser(args, "korctl favorites --dir BENUTZERVERZEICHNIS [--user NAME]", sp,
                                     lists, admin, err);
        code != ExitOk)
        return code;
    // A user without an ini file has no stored favourites, so there is nothing to print and the
    // exit code is 0.
    if (!QFileInfo(sp.VarFileNameIni).isFile())
        return ExitOk;
    // What the program loads at start-up, the same way: the shown shared lists, then the
    // user's own list unless it is hidden.
    TUserPar userPar;
    TLinuxPlatform platform;
    IIconService icons;
    TXdgAssociations associations;
    THeadlessUi ui;
    // The same objects the program wires at start-up; InitUserRights loads the lists the user may
    // see into the tree, which is then sorted before favourites are matched against it.
    TStdTree tree(sp, userPar, platform, icons);
    TListFile files(tree, associations);
    TStdListen listen(tree, files, ui);
    TRechte rechte(sp, userPar, listen, ui);
    rechte.InitUserRights();
    tree.Sort();
    TTreeFilter filter(tree);
    TFavorites favorites(tree, filter, ui);
    const TQZIniFile userIni(sp.VarFileNameIni, false);
    // The stored favourites are read from the counted list "Favoriten" of the user's ini. The
    // printed lines are what the favourites would write back.
    favorites.Load(TKorSettings::ReadCountedList(userIni, QStringLiteral("Favoriten")));
    for (const QString& line : favorites.GetkorPathListe())
        out << line << "\n";
    return ExitOk;
}
