#include "KorctlLists.h"

#include "dialogs/DlgMeldungen.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Rechte.h"
#include "settings/RechteDaten.h"
#include "system/LinuxPlatform.h"
#include "tree/NaturalCompare.h"

#include <QFileInfo>

#include <algorithm>

namespace {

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

} // namespace

int RunKorctlLists(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString dir, login;
    if (!ParseArgs(args, dir, login)) {
        err << "Aufruf: korctl lists --dir BENUTZERVERZEICHNIS [--user NAME]\n";
        return ExitUsage;
    }

    if (!login.isEmpty() && !TRechte::IsUsableName(login)) {
        err << QStringLiteral("Der Anwendername \"%1\" ist ungültig: Namen enthalten weder \"/\" noch "
                              "\"\\\" noch \"..\".\n")
                   .arg(login);
        return ExitUsage;
    }
    TkorSystemPar sp;
    sp.SetPathUser(QFileInfo(dir).absoluteFilePath());
    sp.SetUser(login.isEmpty() ? TLinuxPlatform().LoginName() : login);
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
    QList<TListRecht> lists = TRechte::ScanListRights(rechte, userIni, sp.VarPathListen, sp.VarUser);
    std::stable_sort(lists.begin(), lists.end(), [](const TListRecht& a, const TListRecht& b) {
        const int c = NaturalCompare(a.Name, b.Name);
        return c ? c < 0 : a.Name < b.Name; // names equal in the natural order still get one order
    });

    out << "Anwender: " << sp.VarUser << "\n";
    out << "Administrator: " << (rechte.IsAdmin(sp.VarUser) ? "ja" : "nein") << "\n";
    for (const TListRecht& l : lists)
        out << l.Name << '\t' << (l.Schreiben ? "Schreiben" : "Lesen") << '\t'
            << (l.Show ? "angezeigt" : "ausgeblendet") << "\n";
    return ExitOk;
}
