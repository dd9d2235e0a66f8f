/*
 * Runs one change on a list file from the command line: add, rename, delete, move or copy.
 * RunKorctlEdit checks the shape of the call and opens a TEditSession, which reads the file into a
 * sorted tree with the built-in defaults. It refuses a list that was not read to its end, then
 * hands off to Add, Rename, Delete or MoveOrCopy. Each of these finds nodes by korPath and lets
 * TEntryEditing make the change. The list is written back only after the editing accepts it.
 * Messages collected by the headless UI become the refusal text on `err`.
 */
#include "KorctlEdit.h"

#include "commands/ListPopUpMain.h"
#include "editing/EntryEditing.h"
#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "launch/ProcessStarter.h"
#include "launch/XdgAssociations.h"
#include "services/HeadlessUi.h"
#include "services/IconService.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "system/LinuxPlatform.h"
#include "tree/StdTree.h"
#include "util/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Exit 0 on success and 1 when the editing refuses or a write fails. Exit 2 is for a wrong call or
// an unreadable file. Add and MoveOrCopy also return 2 so that RunKorctlEdit prints the usage
// text.
constexpr int ExitOk = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

const char* const Usage = "Aufruf:\n"
                          "  korctl edit DATEI add ELTERN ART [QUELLE]\n"
                          "  korctl edit DATEI rename KORPFAD BEZEICHNUNG\n"
                          "  korctl edit DATEI delete KORPFAD\n"
                          "  korctl edit DATEI move KORPFAD ZIELDATEI ZIELKORPFAD\n"
                          "  korctl edit DATEI copy KORPFAD ZIELDATEI ZIELKORPFAD\n";

// The command of the context menu that adds an entry of the kind, and whether it takes a
// source: a file, a folder, an extension, an address (optional) or nothing.
enum class TSource { File, Folder, Extension, Optional, None };
// Tag is the command passed to AddNewEntry. Source decides whether the optional third argument of
// "add" is required, allowed or forbidden, and how it is checked.
struct TKind {
    int Tag;
    TSource Source;
};

// KIND must be a plain integer matching one of the listed kinds; anything else, e.g. "abc" or an
// unlisted number, gives nullopt, which the callers treat as a usage error.
std::optional<TKind> KindOf(const QString& text) {
    bool ok = false;
    const int art = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (art) {
    // Both kinds are added through the same command and take an existing file as source.
    case artDatei:
    case artProgramm:
        return TKind{Tag::NeuesDoc, TSource::File};
    case artVerknuepftesProgramm:
        return TKind{Tag::NeuPGM, TSource::Extension};
    case artPowershell:
        return TKind{Tag::NeuDOS, TSource::Folder};
    case artDateimanager:
        return TKind{Tag::NeuDM, TSource::Folder};
    case artVerzeichnis:
        return TKind{Tag::NeuDir, TSource::Folder};
    case artInternetlink:
        return TKind{Tag::NeuWWW, TSource::Optional};
    case artSpezialVerzeichnis:
        return TKind{Tag::SpezSystem, TSource::None};
    case artGruppe:
        return TKind{Tag::NeueGruppe, TSource::None};
    case artNotiz:
        return TKind{Tag::NeueNotiz, TSource::None};
    default:
        return std::nullopt;
    }
}

// The label of a new control-panel entry, as the window gives it.
QString ControlPanelName() {
    // The desktop's own name for its settings application, so a new entry carries the label the
    // window would give it; the German label is used when the desktop reports none.
    const QString name = TProcessStarter().DesktopApplication(TDesktopRole::Settings).Name;
    return name.isEmpty() ? QStringLiteral("Systemeinstellungen") : name;
}

// A list file read as the program reads it, with the editing on its tree. No user settings
// are read: the built-in defaults apply.
class TEditSession {
public:
    // The kor drive is the mount point of this executable, as the program sets it. ReadListFile is
    // given the directory with a trailing '/': "/home/a/x.kor" gives "/home/a/", while a file in
    // "/" keeps "/" unchanged. The tree is sorted right after reading, so a later save writes the
    // list in sorted order.
    explicit TEditSession(const QString& file) : FFile(file) {
        FSystemPar.SetKorDrive(FPlatform.MountPointOf(QCoreApplication::applicationFilePath()));
        const QFileInfo fi(file);
        const QString dir = fi.absolutePath();
        FRead = FLists.ReadListFile(dir.endsWith(u'/') ? dir : dir + u'/', fi.fileName(),
                                    TListFile::DisplayNameOf(fi.fileName()), true);
        FTree.Sort();
    }

    const TListReadResult& Read() const { return FRead; }
    // A second list file in the same tree, as the program shows several lists side by side.
    TListReadResult ReadAlso(const QString& file) {
        const QFileInfo fi(file);
        const QString dir = fi.absolutePath();
        TListReadResult r = FLists.ReadListFile(dir.endsWith(u'/') ? dir : dir + u'/', fi.fileName(),
                                                TListFile::DisplayNameOf(fi.fileName()), true);
        FTree.Sort();
        return r;
    }
    TEntryEditing& Editing() { return FEditing; }
    const QStringList& Messages() const { return FUi.Messages(); }

    TTreeNode* Find(const QString& korPath) const { return Find(FRead.Root, korPath); }
    // The node with the korPath inside the list of `root`.
    static TTreeNode* Find(TTreeNode* root, const QString& korPath) {
        TTreeNode* found = nullptr;
        if (root)
            TNodeTree::ForEachIn(*root, [&](TTreeNode& n) {
                if (!found && n.Entry() && n.Entry()->korPath() == korPath)
                    found = &n;
            });
        return found;
    }

    bool Save(QTextStream& err) { return Save(FRead.Root, FFile, err); }
    // Writes the list under `root` to `file` with the program's writer; on failure the writer's
    // message goes to `err` and false is returned.
    static bool Save(const TTreeNode* root, const QString& file, QTextStream& err) {
        QString error;
        if (TListFile::SaveListFile(root, file, &error))
            return true;
        err << error << "\n";
        return false;
    }

private:
    QString FFile;
    TkorSystemPar FSystemPar;
    TUserPar FUserPar;
    TLinuxPlatform FPlatform;
    IIconService FIcons;
    TXdgAssociations FAssociations;
    THeadlessUi FUi;
    // These members are built in declaration order, and FTree, FLists and FEditing take references
    // to the members declared before them. Moving a declaration above the ones it uses would hand
    // over unconstructed objects.
    TStdTree FTree{FSystemPar, FUserPar, FPlatform, FIcons};
    TListFile FLists{FTree, FAssociations};
    // New control-panel entries get their label from ControlPanelName.
    TEntryEditing FEditing{{FTree, FUi, FAssociations, nullptr, ControlPanelName()}};
    // Result of reading the file given to the constructor. Root is null when the read failed;
    // Complete is false when it stopped early.
    TListReadResult FRead;
};

// Writes the message and returns ExitRefused, so refusals can be written as a single return
// statement.
int Refuse(QTextStream& err, const QString& message) {
    err << message << "\n";
    return ExitRefused;
}

// The editing's own messages, or `fallback` when it said nothing.
int RefuseWith(const TEditSession& s, QTextStream& err, const QString& fallback) {
    const QStringList& messages = s.Messages();
    return Refuse(err, messages.isEmpty() ? fallback : messages.join(u'\n'));
}

// `args` are PARENT, KIND and an optional SOURCE, in that order; the count (2 or 3) was checked by
// RunKorctlEdit.
int Add(TEditSession& s, const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString& parentPath = args.at(0);
    const std::optional<TKind> kind = KindOf(args.at(1));
    if (!kind)
        return ExitUsage;
    const bool hasSource = args.size() == 3;
    const bool needsSource = kind->Source == TSource::File || kind->Source == TSource::Folder ||
                             kind->Source == TSource::Extension;
    // File, Folder and Extension kinds require a source, None forbids one, and Optional accepts
    // either. For example, a group kind given a source is a usage error.
    if ((needsSource && !hasSource) || (kind->Source == TSource::None && hasSource))
        return ExitUsage;
    // The parent is looked up only in the list named on the command line.
    TTreeNode* parent = s.Find(parentPath);
    if (!parent)
        return Refuse(err, QStringLiteral("Den Eintrag \"%1\" gibt es in der Liste nicht.").arg(parentPath));

    TNewEntrySource source;
    if (hasSource) {
        const QString value = args.at(2);
        const QFileInfo fi(value);
        if (kind->Source == TSource::File && !fi.isFile())
            return Refuse(err, QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(value));
        if (kind->Source == TSource::Folder && !fi.isDir())
            return Refuse(err, QStringLiteral("Das Verzeichnis \"%1\" gibt es nicht.").arg(value));
        // The extension is the text after the last '.': "a.tar.gz" gives "gz". A value without a
        // dot is taken whole, because lastIndexOf returns -1 and mid(0) keeps everything.
        if (kind->Source == TSource::Extension)
            source.Ext = value.mid(value.lastIndexOf(u'.') + 1);
        else
            source.Paths = {kind->Source == TSource::Optional ? value : fi.absoluteFilePath()};
    }
    // AddNewEntry returns null when the editing refuses. If the editing gave no message of its
    // own, a message matching the kind is used.
    TTreeNode* added = s.Editing().AddNewEntry(kind->Tag, parent, source);
    if (!added)
        return RefuseWith(
            s, err,
            kind->Source == TSource::Extension
                ? QStringLiteral("Für die Dateiendung \"%1\" gibt es kein verknüpftes Programm.")
                      .arg(source.Ext)
                : QStringLiteral("Unter \"%1\" kann kein Eintrag hinzugefügt werden.").arg(parentPath));
    // The new korPath is taken before saving but printed only once the save has succeeded, so
    // stdout stays empty on failure.
    const QString korPath = added->Entry()->korPath();
    if (!s.Save(err))
        return ExitRefused;
    out << korPath << "\n";
    return ExitOk;
}

// The new label is applied through EndEditItem, the same path as finishing an inline rename in the
// tree.
int Rename(TEditSession& s, const QString& korPath, const QString& label, QTextStream& err) {
    TTreeNode* node = s.Find(korPath);
    if (!node)
        return Refuse(err, QStringLiteral("Den Eintrag \"%1\" gibt es in der Liste nicht.").arg(korPath));
    // Only a list root has no parent.
    if (!node->Parent())
        return Refuse(err,
                      QStringLiteral("Die Liste \"%1\" selbst kann nicht umbenannt werden.").arg(korPath));
    const QString before = node->Entry()->KurzInfo();
    // Any message from the editing counts as a refusal. The empty fallback is never shown, because
    // RefuseWith is only reached when messages exist.
    s.Editing().EndEditItem(node, label);
    if (!s.Messages().isEmpty())
        return RefuseWith(s, err, {});
    // The same label again: nothing to write.
    if (node->Entry()->KurzInfo() == before)
        return ExitOk;
    return s.Save(err) ? ExitOk : ExitRefused;
}

// As with Rename, a node without a parent is the list itself and cannot be deleted.
int Delete(TEditSession& s, const QString& korPath, QTextStream& err) {
    TTreeNode* node = s.Find(korPath);
    if (!node)
        return Refuse(err, QStringLiteral("Den Eintrag \"%1\" gibt es in der Liste nicht.").arg(korPath));
    if (!node->Parent())
        return Refuse(err,
                      QStringLiteral("Die Liste \"%1\" selbst kann nicht gelöscht werden.").arg(korPath));
    // DeleteEntries returns how many entries it removed; anything other than 1 for this single
    // node is a refusal.
    if (s.Editing().DeleteEntries({node}) != 1)
        return RefuseWith(s, err,
                          QStringLiteral("Der Eintrag \"%1\" kann nicht gelöscht werden.").arg(korPath));
    return s.Save(err) ? ExitOk : ExitRefused;
}

// The file's bytes, or an empty array when it cannot be opened.
QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Paste after cut (`move`) or copy of KORPATH onto TARGETKORPATH in TARGETFILE.
int MoveOrCopy(TEditSession& s, const QString& file, const QStringList& args, bool move, QTextStream& out,
               QTextStream& err) {
    const QString& korPath = args.at(0);
    const QString& targetFile = args.at(1);
    const QString& targetPath = args.at(2);
    // Comparing canonical paths means a relative path or a symlink to the list counts as the same
    // file.
    const bool sameFile = QFileInfo(file).canonicalFilePath() == QFileInfo(targetFile).canonicalFilePath();
    TTreeNode* targetRoot = s.Read().Root;
    if (!sameFile) {
        const QFileInfo fi(targetFile);
        if (!fi.isFile() || !fi.isReadable()) {
            err << "Die Datei \"" << targetFile << "\" kann nicht gelesen werden.\n";
            return ExitUsage;
        }
        // The target list gets the same checks as the first one: unreadable gives a usage error,
        // and a list not read to its end is refused, since writing it would lose its rest.
        const TListReadResult r = s.ReadAlso(targetFile);
        if (!r.Root) {
            err << r.Error << "\n";
            return ExitUsage;
        }
        if (!r.Complete)
            return Refuse(err, r.Error);
        targetRoot = r.Root;
    }
    TTreeNode* node = s.Find(korPath);
    if (!node)
        return Refuse(err, QStringLiteral("Den Eintrag \"%1\" gibt es in der Liste nicht.").arg(korPath));
    // The target is searched only inside the target list, so an equal korPath in the source list
    // cannot match.
    TTreeNode* target = TEditSession::Find(targetRoot, targetPath);
    if (!target)
        return Refuse(err,
                      QStringLiteral("Den Eintrag \"%1\" gibt es in der Zielliste nicht.").arg(targetPath));
    const QString what = move ? QStringLiteral("verschoben") : QStringLiteral("kopiert");
    const auto refuse = [&](const QString& why) {
        return Refuse(err, QStringLiteral("\"%1\" kann nicht nach \"%2\" %3 werden: %4")
                               .arg(korPath, targetPath, what, why));
    };
    // These checks run before the buffer is filled, so each case gets its own reason. Dropping
    // onto the current parent is refused for a copy as well as for a move.
    if (!node->Parent())
        return refuse(QStringLiteral("eine Liste selbst wird nicht verschoben oder kopiert."));
    if (target == node)
        return refuse(QStringLiteral("das ist der Eintrag selbst."));
    if (target->IsDescendantOf(node))
        return refuse(QStringLiteral("das Ziel liegt in ihm selbst."));
    if (target == node->Parent())
        return refuse(QStringLiteral("er liegt schon dort."));
    TEntryEditing& editing = s.Editing();
    // Filling the buffer marks the node as cut for a move, and copies it otherwise. PasteBuffer
    // then acts on that buffer.
    editing.CutOrCopy({node}, move);
    if (!editing.CanPasteBuffer(target))
        return RefuseWith(
            s, err,
            QStringLiteral("\"%1\" kann nicht nach \"%2\" %3 werden.").arg(korPath, targetPath, what));
    TTreeNode* placed = editing.PasteBuffer(target);
    if (!placed)
        return RefuseWith(
            s, err,
            QStringLiteral("\"%1\" kann nicht nach \"%2\" %3 werden.").arg(korPath, targetPath, what));
    // The korPath of the placed node is read before any write. It is printed only after every
    // write has succeeded.
    const QString newPath = placed->Entry()->korPath();
    // The list that receives the node first: should the second write fail, the node is in both
    // files rather than in none, and the first is put back.
    const QByteArray targetBefore = ReadBytes(targetFile);
    // When both lists are the same file, this single write covers both source and target.
    if (!TEditSession::Save(targetRoot, targetFile, err))
        return ExitRefused;
    // Only a move between two files changes the source file as well. If writing the source fails,
    // the target file gets its earlier bytes back.
    if (move && !sameFile && !TEditSession::Save(s.Read().Root, file, err)) {
        QString error;
        if (!TextFile::WriteBytes(targetFile, targetBefore, &error))
            err << error << "\n";
        return ExitRefused;
    }
    out << newPath << "\n";
    return ExitOk;
}

} // namespace

// `args` are FILE, COMMAND and the command's own arguments.
int RunKorctlEdit(const QStringList& args, QTextStream& out, QTextStream& err) {
    const auto usage = [&] {
        err << Usage;
        return ExitUsage;
    };
    if (args.size() < 3)
        return usage();
    const QString& file = args.at(0);
    const QString& command = args.at(1);
    const QStringList rest = args.mid(2);
    // Each command is accepted only with its exact number of arguments: add takes 2 or 3, rename
    // 2, delete 1, move and copy 3 each.
    const bool add = command == QLatin1String("add") && (rest.size() == 2 || rest.size() == 3);
    const bool rename = command == QLatin1String("rename") && rest.size() == 2;
    const bool remove = command == QLatin1String("delete") && rest.size() == 1;
    const bool move = command == QLatin1String("move") && rest.size() == 3;
    const bool copy = command == QLatin1String("copy") && rest.size() == 3;
    if (!add && !rename && !remove && !move && !copy)
        return usage();
    // An unknown KIND is reported before the file is read.
    if (add && !KindOf(rest.at(1)))
        return usage();

    // A missing or unreadable file is a usage error (exit 2), not a refusal.
    const QFileInfo fi(file);
    if (!fi.isFile() || !fi.isReadable()) {
        err << "Die Datei \"" << file << "\" kann nicht gelesen werden.\n";
        return ExitUsage;
    }
    TEditSession session(file);
    if (!session.Read().Root) {
        err << session.Read().Error << "\n";
        return ExitUsage;
    }
    // A list not read to its end would lose its rest when written.
    if (!session.Read().Complete)
        return Refuse(err, session.Read().Error);
    int code = ExitOk;
    if (add) {
        code = Add(session, rest, out, err);
        // Only Add and MoveOrCopy can return ExitUsage; Rename and Delete return 0 or 1.
        if (code == ExitUsage)
            return usage();
    } else if (move || copy) {
        code = MoveOrCopy(session, file, rest, move, out, err);
        if (code == ExitUsage)
            return usage();
    } else if (rename) {
        code = Rename(session, rest.at(0), rest.at(1), err);
    } else {
        code = Delete(session, rest.at(0), err);
    }
    return code;
}
