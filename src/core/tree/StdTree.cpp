/*
 * Creates and labels the entries of the main tree's nodes and moves the selection by a path of
 * node texts. AddEntry derives label, name and folder from a source string according to the entry
 * kind, makes the label unique among its siblings, then calls BindEntry, which attaches a new
 * TStdEntry and sets its image and icon. AddFileEntry resolves a shortcut to its target before
 * adding it. GetLastSelect and SelectByKorPath turn the selection into a "|" joined path of node
 * texts and back; the leading helpers split "/" separated paths as text only.
 */
#include "tree/StdTree.h"

#include "entries/ExpandPath.h"
#include "entries/StdEntry.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "settings/KorSystemPar.h"
#include "settings/UserPar.h"
#include "tree/NaturalCompare.h"

#include <QDir>
#include <QFileInfo>

// With no "/" lastIndexOf gives -1, so the result is empty; "/a/b.txt" gives "/a/".
QString ExtractFilePath(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf(u'/') + 1);
}

// With no "/" the whole string is returned; "/a/b.txt" gives "b.txt".
QString ExtractFileName(const QString& fileName) {
    return fileName.mid(fileName.lastIndexOf(u'/') + 1);
}

// The dot must lie after the last "/": "/a.d/file" gives empty, "x.tar.gz" gives ".gz".
QString ExtractFileExt(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > fileName.lastIndexOf(u'/') ? fileName.mid(dot) : QString();
}

QString IncludeTrailingPathDelimiter(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

TStdTree::TStdTree(TkorSystemPar& systemPar, TUserPar& userPar, const IPlatformServices& platform,
                   IIconService& icons)
    : FSystemPar(systemPar), FUserPar(userPar), FPlatform(platform), FIcons(icons) {}

TStdEntry* TStdTree::BindEntry(TTreeNode* node, const QString& label, int art, const QString& iconName,
                               const QString& fileList, const QString& name, const QString& pfad) {
    if (!node)
        return nullptr;
    // The node takes ownership of the entry; the raw pointer stays valid while the node holds it.
    auto owned = std::make_unique<TStdEntry>(node, &FSystemPar, &FUserPar);
    TStdEntry* e = owned.get();
    node->SetEntry(std::move(owned));

    // Only a linked program stores "extension|folder"; any other path keeps its "|", which
    // Linux paths may hold.
    const qsizetype bar = art == artVerknuepftesProgramm ? pfad.indexOf(u'|') : -1;
    // The node mostly shows the label; what it shows keeps to one line as well.
    node->SetText(TStdEntry::OneLineLabel(node->Text()));
    QString path = bar >= 0 ? pfad.mid(bar + 1) : pfad;
    // Only kinds whose path is a folder look their program up; for links the path is the
    // prompt text.
    const bool folderPath = art != artInternetlink && art != artSpezialVerzeichnis && art != artGruppe &&
                            art != artNotiz && art != artListe;
    // A program given by name only gets the folder it is found in on PATH; when none is found the
    // path stays empty.
    if (folderPath && path.isEmpty() && !name.isEmpty())
        path = ExtractFilePath(FindInPath(name));
    e->InitValues(label, art == artGruppe ? QString() : name, path, fileList, iconName);
    e->InitArt(art);

    switch (art) {
    case artDatei:
    case artDateiImVerzeichnis: {
        // The extension without its dot and upper cased, "a.txt" giving "TXT", picks the image; a
        // negative index falls back to the plain document image.
        const int image = FIcons.GetFileIconIndexByExtention(ExtractFileExt(e->Name()).mid(1).toUpper());
        node->SetImageIndex(image >= 0 ? image : FIcons.SimpleDocumentImage());
        break;
    }
    case artGruppe:
        break;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        node->SetForceButtons(true);
        node->SetImageIndex(FIcons.FolderImage());
        break;
    default:
        node->SetImageIndex(FIcons.SimpleDocumentImage());
    }
    // Only top-level entries and groups that are not temporary get their own icon here.
    if (!e->IsTemp() && (!node->Parent() || art == artGruppe))
        FIcons.SetIcon(*e);
    return e;
}

// Text without "/" is returned as it is. Trailing slashes go, keeping a lone "/", so "/home/x/"
// gives "x". The root or a mount point shows its volume label, as in "Label (/mnt/usb)", or the
// folder unchanged when it has none.
QString TStdTree::DeriveFolderLabel(const QString& folder) const {
    if (!folder.contains(u'/'))
        return folder;
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    if (f == QLatin1String("/") || FPlatform.IsMountPoint(f)) {
        const QString label = FPlatform.VolumeLabel(f);
        return label.isEmpty() ? folder : label + QStringLiteral(" (") + f + u')';
    }
    return ExtractFileName(f);
}

TTreeNode* TStdTree::AddEntry(TTreeNode* parent, const QString& source, const QString& label,
                              bool markModified, int art) {
    // An entry that cannot hold children gets the new node as a sibling; at top level its parent
    // is null, so the node goes to the top level.
    if (parent && parent->Entry() && !parent->Entry()->IsChildPosible())
        parent = parent->Parent();

    QString l, n, p, ext;
    if (!source.isEmpty()) {
        switch (art) {
        case artVerknuepftesProgramm: {
            // "ext|/usr/bin/prog" gives ext "ext", path "ext|/usr/bin/" and name "prog"; without a
            // bar the path becomes "|/usr/bin/".
            const qsizetype bar = source.indexOf(u'|');
            ext = bar >= 0 ? source.left(bar) : QString();
            const QString program = bar >= 0 ? source.mid(bar + 1) : source;
            p = ext + u'|' + ExtractFilePath(program);
            n = ExtractFileName(program);
            l = n;
            break;
        }
        case artPowershell:
        case artDateimanager:
        case artVerzeichnis:
            FUserPar.FDocumentPfad = source;
            FUserPar.FDocumentName.clear();
            p = source;
            l = DeriveFolderLabel(source);
            break;
        case artInternetlink:
            l = QStringLiteral("Internetlink");
            n = source;
            break;
        case artSpezialVerzeichnis:
            l = source;
            n = source;
            p = FPlatform.SystemDirectory();
            break;
        case artGruppe:
            l = source;
            break;
        case artNotiz:
            l = QStringLiteral("Notiz");
            break;
        default: {
            // A bare name for a program from the PATH keeps its name: programs here carry
            // no ".exe".
            const bool barePathProgram = !source.contains(u'/') && art == artProgramm;
            FUserPar.FDocumentPfad = barePathProgram ? QString() : ExtractFilePath(source);
            FUserPar.FDocumentName = ExtractFileName(source);
            n = FUserPar.FDocumentName;
            p = FSystemPar.SetMyDrive(FUserPar.FDocumentPfad);
            l = n;
            const bool program = ExtractFileExt(n).compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0 ||
                                 barePathProgram || FPlatform.IsProgramFile(source);
            art = program ? artProgramm : artDatei;
        }
        }
        const bool labelFromFile = art == artVerknuepftesProgramm || art == artDatei || art == artProgramm;
        // Drops the extension when the settings ask for it; a dot at index 0, as in ".bashrc",
        // keeps the name whole.
        if (labelFromFile && FUserPar.FBezNoExt && art != artDateiImVerzeichnis && l.lastIndexOf(u'.') > 0)
            l = l.left(l.lastIndexOf(u'.'));
    }
    if (!label.isEmpty())
        l = label;

    if (parent) {
        FTree.Expand(parent);
    }
    TTreeNode* node = FTree.AddChild(parent, l);
    // The label is cleaned after the node exists: "|" becomes a space, since it separates the
    // levels of a selection path, and the text is kept to one line.
    l = TrimControl(TStdEntry::OneLineLabel(l.replace(u'|', u' ')));
    // Numbers are tried upwards until one is free: with "Notiz" taken the label becomes "Notiz
    // (1)", then "Notiz (2)".
    if (!CheckEntry(l, node, nullptr)) {
        for (int i = 1;; ++i) {
            const QString candidate = l + QStringLiteral(" (%1)").arg(i);
            if (CheckEntry(candidate, node, nullptr)) {
                l = candidate;
                break;
            }
        }
    }
    node->SetText(l);
    BindEntry(node, l, art, QString(), art == artVerknuepftesProgramm ? ext : QString(), n, p);
    node->Entry()->SetModification(markModified);
    return node;
}

TTreeNode* TStdTree::AddFileEntry(TTreeNode* parent, const QString& fileName) {
    // An existing file counts as a file; a folder or a target that does not exist counts as a
    // folder.
    const auto kindOf = [](const QString& target) {
        const QFileInfo fi(target);
        return fi.exists() && !fi.isDir() ? artDatei : artVerzeichnis;
    };
    if (!FPlatform.IsShortcut(fileName))
        return AddEntry(parent, fileName, QString(), true, kindOf(fileName));

    const QFileInfo link(fileName);
    const QString suffix = link.suffix().toLower();
    const QString label = (suffix == QLatin1String("lnk") || suffix == QLatin1String("desktop"))
                              ? link.completeBaseName()
                              : link.fileName();
    TLinkInfo info;
    // The info is filled by the platform; the shortcut's own file name gives the label, without
    // the suffix for ".lnk" and ".desktop".
    FPlatform.ResolveShortcut(fileName, info);
    const QString target = info.FullPathAndNameOfFileToExecute;
    TTreeNode* node = AddEntry(parent, target, label, true, kindOf(target));
    TStdEntry* e = node->Entry();
    if (!info.FullPathAndNameOfFileContiningIcon.isEmpty()) {
        e->SetIconName(info.FullPathAndNameOfFileContiningIcon);
        FIcons.SetIcon(*e);
    }
    // AddEntry may have turned a file into a program; only then do the shortcut's parameters and
    // working folder apply.
    if (e->Art() == artProgramm) {
        e->SetStartPar(info.ParamStringsOfFileToExecute);
        e->SetStartPfad(info.FullPathAndNameOfWorkingDirectroy);
    }
    return node;
}

// True when the label is free. An empty label is never free. The siblings are those under aParent,
// or else under excludeEntry's parent, with excludeEntry itself skipped; with neither parent the
// label counts as free, so top-level labels are not checked.
bool TStdTree::CheckEntry(const QString& welchen, TTreeNode* excludeEntry, TTreeNode* aParent) const {
    if (welchen.isEmpty())
        return false;
    TTreeNode* parent = aParent ? aParent : (excludeEntry ? excludeEntry->Parent() : nullptr);
    if (!parent)
        return true;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const TTreeNode* c = parent->Child(i);
        if (c != excludeEntry && c->Entry() && c->Entry()->KurzInfo() == welchen)
            return false;
    }
    return true;
}

void TStdTree::SelectByKorPath(const QString& path) {
    if (path.isEmpty())
        return;
    TTreeNode* current = FTree.FirstTopLevel();
    TTreeNode* found = nullptr;
    // Each segment is matched against one level of siblings by node text, so "A|B|C" walks down
    // three levels. The walk stops at the first segment with no match and selects the deepest node
    // found.
    for (const QString& segment : path.split(u'|')) {
        if (!current)
            break;
        TTreeNode* match = nullptr;
        for (TTreeNode* n = current; n; n = n->NextSibling())
            if (n->Text() == segment) {
                match = n;
                break;
            }
        if (!match)
            break;
        found = match;
        if (!found->Expanded()) {
            const TStdEntry* e = found->Entry();
            if (e && e->IsDir()) {
                FTree.SetSelected(found);
                // A folder that exists on disk is filled through OnFillDirectory when it has no
                // children yet and the hook is set; otherwise it is only expanded.
                if (QFileInfo(e->RealPathAndName()).isDir()) {
                    if (!found->HasChildren() && OnFillDirectory)
                        OnFillDirectory(found);
                    else
                        FTree.Expand(found);
                }
            } else {
                FTree.Expand(found);
            }
        }
        current = found->HasChildren() ? found->Child(0) : nullptr;
    }
    if (found)
        FTree.SetSelected(found);
}

QString TStdTree::GetLastSelect() const {
    const TTreeNode* n = FTree.Selected();
    QStringList parts;
    // Walks from the selection up to the root, prepending texts, so the result reads from top
    // level down; with no selection it is empty.
    for (; n; n = n->Parent())
        parts.prepend(n->Text());
    return parts.join(u'|');
}

void TStdTree::SetLastSelect(const QString& value) {
    if (!value.isEmpty())
        SelectByKorPath(value);
}

void TStdTree::Sort(TTreeNode* top, bool deep) {
    SortTree(FTree, top, deep);
}

// A name with a folder part must be an existing file; a bare name is left to the platform's
// program search.
QString TStdTree::FindInPath(const QString& name) const {
    if (name.contains(u'/'))
        return QFileInfo(name).isFile() ? name : QString();
    return FPlatform.FindProgram(name);
}
