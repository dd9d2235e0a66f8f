/*
 * Reads the user directory's rights file with the settings dialog's reader and writes it back with
 * its writer. The output goes either over the file itself or to the -o target. ParseArgs accepts
 * --dir once and -o at most once. Nothing is written when the file is missing or cannot be read.
 */
#include "KorctlRights.h"

#include "dialogs/DlgMeldungen.h"
#include "settings/KorSystemPar.h"
#include "settings/RechteDaten.h"

#include <QFileInfo>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// "--dir" is required, "-o" optional; each takes a non-empty value and comes once.
bool ParseArgs(const QStringList& args, QString& dir, QString& target) {
    if (args.size() % 2)
        return false;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        // The field is picked before the option is validated; an unknown option lands on `target`
        // but is rejected just below. A second --dir or -o finds its field already set and fails.
        QString& field = option == QLatin1String("--dir") ? dir : target;
        if (value.isEmpty() || !field.isEmpty() ||
            (option != QLatin1String("--dir") && option != QLatin1String("-o")))
            return false;
        field = value;
    }
    return !dir.isEmpty();
}

} // namespace

// Nothing is printed on success, so the output stream is unused.
int RunKorctlRights(const QStringList& args, QTextStream&, QTextStream& err) {
    QString dir, target;
    if (!ParseArgs(args, dir, target)) {
        err << "Aufruf: korctl rights --dir BENUTZERVERZEICHNIS [-o ZIEL]\n";
        return ExitUsage;
    }
    TkorSystemPar sp;
    sp.SetPathUser(QFileInfo(dir).absoluteFilePath());
    const QString file = sp.VarFileNameRechteIni;
    // A missing rights file is reported with the program's standard dialog text.
    if (!QFileInfo::exists(file)) {
        TTaskDialogContent message;
        TDlgMeldungen::StandardDialog(4, file, QString(), QString(), message);
        err << message.Content << "\n";
        return ExitFailed;
    }
    TRechteDaten daten;
    QString error;
    if (!TRechteDaten::ReadFile(file, daten, &error)) {
        err << error << "\n";
        return ExitFailed;
    }
    // Without -o the file is rewritten in place.
    if (!daten.WriteFile(target.isEmpty() ? file : target, &error)) {
        err << error << "\n";
        return ExitFailed;
    }
    return ExitOk;
}
