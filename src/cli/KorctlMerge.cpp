/*
 * Merges three versions of a list file into one. TMergeSession reads each file into one shared
 * tree and rejects files that are missing or not read to their end. RunKorctlMerge keeps only the
 * snapshot of the base and removes the base from the tree. It reads mine and theirs, merges into
 * mine, and removes theirs. It then writes mine to the -o file or as encoded bytes to stdout.
 * Conflicts go to `err` last, one per line.
 */
#include "KorctlMerge.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "launch/XdgAssociations.h"
#include "merge/ListMerge.h"
#include "merge/ListSnapshot.h"
#include "services/IconService.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"
#include "util/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

namespace {

// Here failure is 2 and 1 means conflicts, unlike the other korctl commands.
constexpr int ExitOk = 0;
constexpr int ExitConflicts = 1;
constexpr int ExitFailed = 2;

const char* const Usage = "Aufruf:\n"
                          "  korctl merge BASIS MEINE ANDERE [-o ZIEL]\n";

// The three versions read as the program reads a list, each as a list of one tree.
class TMergeSession {
public:
    TMergeSession() {
        FSystemPar.SetKorDrive(FPlatform.MountPointOf(QCoreApplication::applicationFilePath()));
    }

    // The list's root; none, with the reason in `err`, when the file is missing or cannot be
    // read to its end.
    TTreeNode* Read(const QString& file, QTextStream& err) {
        const QFileInfo fi(file);
        if (!fi.exists()) {
            err << "Die Datei \"" << file << "\" existiert nicht.\n";
            return nullptr;
        }
        const QString dir = fi.absolutePath();
        const TListReadResult r = FLists.ReadListFile(dir.endsWith(u'/') ? dir : dir + u'/', fi.fileName(),
                                                      TListFile::DisplayNameOf(fi.fileName()), true);
        if (!r.Root || !r.Complete) {
            err << r.Error << "\n";
            return nullptr;
        }
        return r.Root;
    }
    TStdTree& Tree() { return FTree; }

private:
    TkorSystemPar FSystemPar;
    TUserPar FUserPar;
    TLinuxPlatform FPlatform;
    IIconService FIcons;
    TXdgAssociations FAssociations;
    TStdTree FTree{FSystemPar, FUserPar, FPlatform, FIcons};
    TListFile FLists{FTree, FAssociations};
};

} // namespace

int RunKorctlMerge(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Either exactly three files, or five arguments with "-o" in fourth place.
    if (!(args.size() == 3 || (args.size() == 5 && args.at(3) == QLatin1String("-o")))) {
        err << Usage;
        return ExitFailed;
    }
    TMergeSession s;
    TNodeTree& tree = s.Tree().Tree();
    // The base is needed only as what tells the changes apart.
    TTreeNode* baseRoot = s.Read(args.at(0), err);
    if (!baseRoot)
        return ExitFailed;
    // The shared pointer keeps the base snapshot alive after the base node is deleted from the
    // tree. Only the snapshot is needed to tell the changes apart.
    const std::shared_ptr<const TListSnapshot> base = baseRoot->Entry()->Liste()->FBasis;
    tree.Delete(baseRoot);
    TTreeNode* mine = s.Read(args.at(1), err);
    if (!mine)
        return ExitFailed;
    TTreeNode* theirs = s.Read(args.at(2), err);
    if (!theirs)
        return ExitFailed;

    // The merge works on `mine` in place, and `mine` is what gets written. Conflicts are collected
    // in the result rather than stopping the merge.
    const TMergeResult merged = TListMerge(s.Tree()).Merge(mine, *base, *theirs);
    tree.Delete(theirs);

    QString error;
    if (args.size() == 5) {
        if (!TListFile::SaveListFile(mine, args.at(4), &error)) {
            err << error << "\n";
            return ExitFailed;
        }
    } else {
        // WriteEntryText reports failure only through `error`, so its text is checked for
        // emptiness.
        const QString text = TListFile::WriteEntryText(mine, &error);
        if (!error.isEmpty()) {
            err << error << "\n";
            return ExitFailed;
        }
        // The bytes the writer makes, when there is a device to take them.
        const QByteArray bytes = TextFile::Encode(text);
        if (QIODevice* device = out.device()) {
            // Text already queued in the stream is flushed before the raw bytes, so output keeps
            // its order.
            out.flush();
            device->write(bytes);
        } else {
            out << TextFile::Decode(bytes);
        }
    }
    // Conflicts are reported after the result has been written, so exit 1 still comes with
    // complete output.
    for (const TMergeConflict& c : merged.Conflicts)
        err << c.Text() << "\n";
    return merged.Conflicts.isEmpty() ? ExitOk : ExitConflicts;
}
