/*
 * Runs korctl: RunKorctl picks the command from the first argument and checks the argument count.
 * It handles show, check, rewrite and assoc itself and passes the other arguments to the lists,
 * favorites, rights, edit and merge runners. Each file command builds a new headless context,
 * loads the list file into its tree as the program does at start-up, and reports through exit
 * codes: 0 for success, 1 for a failure after the file was read (an incomplete read or a failed
 * save), and 2 for usage errors, unreadable files or a file that gave no root.
 */
#include "Korctl.h"
#include "KorctlEdit.h"
#include "KorctlLists.h"
#include "KorctlMerge.h"
#include "KorctlRights.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "launch/XdgAssociations.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Printed on the error stream for every argument form not recognized.
const char* const Usage = "Aufruf:\n"
                          "  korctl show DATEI\n"
                          "  korctl check DATEI\n"
                          "  korctl rewrite DATEI [-o ZIEL]\n"
                          "  korctl assoc ENDUNG\n"
                          "  korctl lists --dir BENUTZERVERZEICHNIS [--user NAME]\n"
                          "  korctl favorites --dir BENUTZERVERZEICHNIS [--user NAME]\n"
                          "  korctl rights --dir BENUTZERVERZEICHNIS [-o ZIEL]\n"
                          "  korctl edit DATEI add ELTERN ART [QUELLE]\n"
                          "  korctl edit DATEI rename KORPFAD BEZEICHNUNG\n"
                          "  korctl edit DATEI delete KORPFAD\n"
                          "  korctl edit DATEI move|copy KORPFAD ZIELDATEI ZIELKORPFAD\n"
                          "  korctl merge BASIS MEINE ANDERE [-o ZIEL]\n";

// A headless program context: the tree and what it needs.
struct TContext {
    // Members are built in declaration order; tree and lists take members declared above them, so
    // they must stay below them.
    TkorSystemPar systemPar;
    TUserPar userPar;
    TLinuxPlatform platform;
    IIconService icons;
    TXdgAssociations associations;
    TStdTree tree{systemPar, userPar, platform, icons};
    TListFile lists{tree, associations};

    // The kor drive is the mount point of the running executable.
    TContext() { systemPar.SetKorDrive(platform.MountPointOf(QCoreApplication::applicationFilePath())); }
};

// Reads a list file as the program does at start-up and sorts the tree.
TListReadResult Load(TContext& ctx, const QString& file) {
    const QFileInfo fi(file);
    // ReadListFile gets the folder with a trailing slash: for "/home/u/a.kor" the folder "/home/u"
    // becomes "/home/u/", while "/" stays as it is.
    const QString dir = fi.absolutePath();
    TListReadResult r = ctx.lists.ReadListFile(dir.endsWith(u'/') ? dir : dir + u'/', fi.fileName(),
                                               TListFile::DisplayNameOf(fi.fileName()), true);
    ctx.tree.Sort();
    return r;
}

bool CheckReadable(const QString& file, QTextStream& err) {
    const QFileInfo fi(file);
    if (!fi.exists()) {
        err << "Die Datei \"" << file << "\" existiert nicht.\n";
        return false;
    }
    // Folders and unreadable files are refused.
    if (!fi.isFile() || !fi.isReadable()) {
        err << "Die Datei \"" << file << "\" kann nicht gelesen werden.\n";
        return false;
    }
    return true;
}

void PrintNode(TTreeNode* node, QTextStream& out) {
    TNodeTree::ForEachIn(*node, [&](TTreeNode& n) {
        const int art = n.Entry() ? n.Entry()->Art() : 0;
        // Two spaces of indent per level, and art 0 for a node without an entry: a level-2 node
        // "Bilder" of art 5 prints as "    Bilder (5)".
        out << QString(2 * n.Level(), u' ') << n.Text() << " (" << art << ")\n";
    });
}

int Show(const QString& file, QTextStream& out, QTextStream& err) {
    TContext ctx;
    const TListReadResult r = Load(ctx, file);
    // No root gives exit 2. A root from an incomplete read still prints its tree, then exits with
    // 1.
    if (!r.Root) {
        err << r.Error << "\n";
        return ExitUsage;
    }
    PrintNode(r.Root, out);
    if (!r.Complete) {
        err << r.Error << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

int Check(const QString& file, QTextStream& err) {
    TContext ctx;
    const TListReadResult r = Load(ctx, file);
    if (!r.Root) {
        err << r.Error << "\n";
        return ExitUsage;
    }
    if (!r.Complete) {
        err << r.Error << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

int Rewrite(const QString& file, const QString& target, QTextStream& err) {
    TContext ctx;
    const TListReadResult r = Load(ctx, file);
    if (!r.Root) {
        err << r.Error << "\n";
        return ExitUsage;
    }
    QString error;
    if (!TListFile::SaveListFile(r.Root, target, &error)) {
        // After an incomplete read, a failed save reports the read's error instead of the save's.
        err << (r.Complete ? error : r.Error) << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

// The program associated with an extension, its command and its start parameters.
int Assoc(const QString& ext, QTextStream& out) {
    // Always exits 0, even when no program is associated.
    QString command, params;
    const QString program = TXdgAssociations().GetAssociatedProgram(ext, command, params);
    out << "Programm: " << program << "\nBefehl: " << command << "\nParameter: " << params << "\n";
    return ExitOk;
}

} // namespace

int RunKorctl(const QStringList& args, QTextStream& out, QTextStream& err) {
    const auto usage = [&] {
        err << Usage;
        return ExitUsage;
    };
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    // show and check take exactly one file; an unreadable file exits with 2 before any context is
    // built.
    if ((command == QLatin1String("show") || command == QLatin1String("check")) && args.size() == 2) {
        if (!CheckReadable(args.at(1), err))
            return ExitUsage;
        return command == QLatin1String("show") ? Show(args.at(1), out, err) : Check(args.at(1), err);
    }
    if (command == QLatin1String("rewrite") &&
        (args.size() == 2 || (args.size() == 4 && args.at(2) == "-o"))) {
        if (!CheckReadable(args.at(1), err))
            return ExitUsage;
        return Rewrite(args.at(1), args.size() == 4 ? args.at(3) : args.at(1), err);
    }
    // The runners get the arguments without the command word and parse them themselves.
    if (command == QLatin1String("lists"))
        return RunKorctlLists(args.mid(1), out, err);
    if (command == QLatin1String("favorites"))
        return RunKorctlFavorites(args.mid(1), out, err);
    if (command == QLatin1String("rights"))
        return RunKorctlRights(args.mid(1), out, err);
    if (command == QLatin1String("edit"))
        return RunKorctlEdit(args.mid(1), out, err);
    if (command == QLatin1String("merge"))
        return RunKorctlMerge(args.mid(1), out, err);
    if (command == QLatin1String("assoc") && args.size() == 2)
        return Assoc(args.at(1), out);
    // A known command with the wrong argument count also ends here.
    return usage();
}
