/*
 * Fills a directory entry's tree node with the folder's content and keeps it current.
 * TDirectoryMasks turns the entry's mask text into one anchored, case-insensitive regular
 * expression. TDirectoryFill reads the folder, filters each item by the masks and the entry's
 * flags, binds a child entry per item, sorts the children and restores a selection. Expanding,
 * activating and refreshing all lead to FillDirectory, which takes the masks and flags from the
 * directory entry a nested folder lies in. A bad mask or a missing folder is reported and leaves
 * the node's children as they were.
 */
#include "tree/DirectoryFill.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/StdEntry.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "services/UiServices.h"
#include "settings/KorSystemPar.h"
#include "tree/StdTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// One character of a "[...]" set as it stands inside a character class.
QString SetMember(QChar c) {
    // ASCII punctuation is escaped so that "]", "\", "^" and "-" stay literal inside the class.
    // Letters and digits are not escaped, because an escaped letter such as "\d" would gain a
    // meaning.
    if (c.unicode() < 128 && !c.isLetterOrNumber())
        return QString(u'\\') + c;
    return QString(c);
}

// Neither a regular file nor a folder: sockets, devices, pipes (also behind a link).
bool IsSystemItem(const QFileInfo& fi) {
    // A link whose target is gone does not count, since exists() follows the link and returns
    // false.
    return fi.exists() && !fi.isFile() && !fi.isDir();
}

bool HasShortcutSuffix(const QString& name) {
    return name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

} // namespace

// ---- TDirectoryMasks ----

TDirectoryMasks::TDirectoryMasks(const QStringList& masks) {
    QStringList patterns;
    for (const QString& mask : masks) {
        if (mask.isEmpty())
            continue;
        QString pattern;
        if (!ToPattern(mask, pattern)) {
            // The first failing mask is kept for the message, and construction stops there without
            // building an expression.
            FInvalidMask = mask;
            return;
        }
        patterns << pattern;
    }
    // Only when all masks are empty, or there are none, is the set empty, and FillDirectory then
    // shows everything.
    FEmpty = patterns.isEmpty();
    if (FEmpty)
        return;
    // The masks form one alternation anchored at both ends, so a name must match some mask in
    // full. For example, "*.txt" becomes ".*\.txt", which matches "a.TXT" but not "a.txt.bak".
    FExpression.setPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:") + patterns.join(u'|') + u')'));
    // With DotMatchesEverything, "*" and "?" also match line breaks in names.
    FExpression.setPatternOptions(QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
    FExpression.optimize();
}

bool TDirectoryMasks::Matches(const QString& name) const {
    return !FEmpty && FExpression.match(name).hasMatch();
}

QStringList TDirectoryMasks::Split(const QString& spezString) {
    QStringList masks;
    const qsizetype n = spezString.size();
    qsizetype i = 0;
    while (i < n) {
        // Separators are "|" and every character up to space, so "*.c *.h" and "*.c|*.h" give the
        // same two masks.
        while (i < n && (spezString[i] == u'|' || spezString[i] <= u' '))
            ++i;
        if (i >= n)
            break;
        QString mask;
        // A quoted mask may hold spaces and "|", and a doubled quote inside it stands for one
        // quote, as Join writes it. An unclosed quote takes the rest of the text.
        if (spezString[i] == u'"') {
            for (++i; i < n; ++i) {
                if (spezString[i] == u'"') {
                    if (i + 1 < n && spezString[i + 1] == u'"') {
                        mask += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                mask += spezString[i];
            }
        } else {
            const qsizetype start = i;
            while (i < n && spezString[i] != u'|' && spezString[i] > u' ')
                ++i;
            // An unquoted mask ends at the next separator; a quote inside it stays part of the
            // mask.
            mask = spezString.mid(start, i - start);
        }
        masks << mask;
    }
    return masks;
}

QString TDirectoryMasks::Join(const QStringList& masks) {
    QStringList parts;
    for (const QString& mask : masks) {
        // Quoting covers exactly the characters Split treats as separators or quote, so
        // Split(Join(m)) returns every non-empty mask unchanged.
        const bool quote = std::any_of(mask.begin(), mask.end(),
                                       [](QChar c) { return c <= u' ' || c == u'|' || c == u'"'; });
        parts << (quote ? u'"' + QString(mask).replace(u'"', QLatin1String("\"\"")) + u'"' : mask);
    }
    return parts.join(u'|');
}

bool TDirectoryMasks::ToPattern(const QString& mask, QString& pattern) {
    pattern.clear();
    QString literal;
    // Literal runs are collected and escaped in one piece, so characters special to regular
    // expressions match themselves.
    const auto flush = [&] {
        if (!literal.isEmpty())
            pattern += QRegularExpression::escape(literal);
        literal.clear();
    };
    const qsizetype n = mask.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = mask[i];
        if (c == u'*') {
            flush();
            pattern += QLatin1String(".*");
        } else if (c == u'?') {
            flush();
            pattern += u'.';
        } else if (c == u'[') {
            flush();
            qsizetype j = i + 1;
            // A "!" right after "[" negates the set.
            const bool negate = j < n && mask[j] == u'!';
            if (negate)
                ++j;
            QString members;
            while (j < n && mask[j] != u']') {
                const QChar lo = mask[j];
                // A range needs a character after "-" that is not "]", so "[a-]" holds the two
                // members "a" and "-".
                if (j + 2 < n && mask[j + 1] == u'-' && mask[j + 2] != u']') {
                    const QChar hi = mask[j + 2];
                    // For example, "[z-a]" adds nothing, and an otherwise empty set then matches
                    // nothing.
                    if (lo <= hi) // a reversed range holds nothing
                        members += SetMember(lo) + u'-' + SetMember(hi);
                    j += 3;
                } else {
                    members += SetMember(lo);
                    ++j;
                }
            }
            // A "[" without a closing "]" makes the whole mask invalid, and this is the only
            // failure ToPattern reports.
            if (j >= n)
                return false;
            // "[]" can match no character, so it becomes "(?!)", which never matches; "[!]"
            // becomes "." and matches any one character.
            if (members.isEmpty())
                pattern += negate ? QStringLiteral(".") : QStringLiteral("(?!)");
            else
                pattern += (negate ? QStringLiteral("[^") : QStringLiteral("[")) + members + u']';
            // `i` moves onto the "]", and the loop's increment steps past it.
            i = j;
        } else {
            literal += c;
        }
    }
    flush();
    return true;
}

// ---- TDirectoryFill ----

TDirectoryFill::TDirectoryFill(TStdTree& tree, IUiServices& ui) : FTree(tree), FUi(ui) {}

TStdEntry* TDirectoryFill::SettingsEntry(TTreeNode* node) {
    TStdEntry* e = node->Entry();
    // Only a folder shown inside a directory borrows settings; every other entry uses its own.
    if (e->Art() != artOrdnerImVerzeichnis)
        return e;
    // The search stops below the root, so the root entry is never taken. Without a directory
    // ancestor, the folder falls back to its own entry.
    for (TTreeNode* p = node->Parent(); p && p->Parent(); p = p->Parent())
        if (p->Entry() && p->Entry()->Art() == artVerzeichnis)
            return p->Entry();
    return e;
}

bool TDirectoryFill::FillDirectory(TTreeNode* node) {
    TStdEntry* e = node ? node->Entry() : nullptr;
    if (!e || !e->IsDir())
        return false;
    // The delimiter matters because child paths below are built as d + name.
    e->EnsureFolderDelimiter();
    const QString d = e->RealPath();
    // A missing folder is reported before anything is deleted, so the old children stay.
    if (!QFileInfo(d).isDir()) {
        ShowMissingFolder(e->Path());
        return false;
    }
    const TStdEntry* s = SettingsEntry(node);
    // Checked before anything is removed, so a bad mask leaves the view as it was.
    const TDirectoryMasks masks(TDirectoryMasks::Split(s->SpezString()));
    if (!masks.IsValid()) {
        ShowInvalidMask(masks.InvalidMask());
        return false;
    }
    const TDataSpezDir* flags = s->Dir();
    const IPlatformServices& platform = FTree.Platform();
    TNodeTree& tree = FTree.Tree();
    // A selection inside the folder goes with its old nodes: it comes back to the same name,
    // else to the directory entry itself.
    QStringList selectedPath;
    bool selectionInside = false;
    // Walks up from the selection and collects the names between it and the node, top-down; a
    // selection at node/sub/file gives ["sub", "file"]. A selection on the node itself leaves the
    // path empty, and nothing is restored.
    for (TTreeNode* n = tree.Selected(); n && !selectionInside; n = n->Parent()) {
        selectionInside = n == node;
        if (!selectionInside)
            selectedPath.prepend(n->Text());
    }
    {
        // The bracket covers the rebuild only. It ends before the expansion and selection below.
        TTreeUpdate bracket(tree);
        tree.DeleteChildren(node);
        // Hidden and system items are read too, so the entry's flags, not the iterator, decide
        // about them.
        QDirIterator it(d, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            const QString name = fi.fileName();
            const bool folder = fi.isDir();
            // Take flags with mask "*.txt" and FAuswahlDrehen set: "a.txt" first shows, then the
            // inversion hides it. A folder ".git" is finally decided by FIncludeHidden alone.
            // Without flags, the masks filter folders as well.
            bool show = masks.IsEmpty() || masks.Matches(name);
            if (flags) {
                // Each rule overrides the ones before; the masks never decide about folders.
                if (flags->FAuswahlDrehen)
                    show = !show;
                if (folder)
                    show = flags->FIncludeDir;
                if (name.startsWith(u'.'))
                    show = flags->FIncludeHidden;
                if (IsSystemItem(fi))
                    show = flags->FIncludeSystem;
            }
            if (!show)
                continue;

            TTreeNode* child = tree.AddChild(node, name);
            QString label = name;
            QString folderPath = folder ? d + name : QString();
            // A shortcut that resolves to an existing absolute folder becomes a folder node,
            // labelled with the target's name, and can be expanded. Every other shortcut stays a
            // file.
            if (!folder && HasShortcutSuffix(name) && fi.isFile()) {
                TLinkInfo info;
                platform.ResolveShortcut(d + name, info);
                const QString& target = info.FullPathAndNameOfFileToExecute;
                if (QDir::isAbsolutePath(target) && QFileInfo(target).isDir()) {
                    folderPath = QDir::cleanPath(target);
                    label = ExtractFileName(folderPath);
                    // When ExtractFileName yields nothing for the target, the whole path serves as
                    // the label.
                    if (label.isEmpty())
                        label = folderPath;
                }
            }
            // Folders and resolved shortcuts carry their own path; files are bound with the
            // containing folder d.
            if (!folderPath.isEmpty())
                FTree.BindEntry(child, label, artOrdnerImVerzeichnis, {}, {}, {}, folderPath);
            else
                FTree.BindEntry(child, label, artDateiImVerzeichnis, {}, {}, label, d);
        }
        // Only the folder's content is new; the rest of the tree keeps its order.
        FTree.Sort(node);
    }
    // The node is expanded only when at least one item passed the filter.
    if (node->HasChildren())
        tree.Expand(node);
    // Names are followed level by level, and the first child with an equal text wins. New child
    // nodes are not yet filled, so a path deeper than one level stops at its first level. A name
    // that is gone leaves the deepest node found selected, at worst the node itself.
    if (selectionInside && !selectedPath.isEmpty()) {
        TTreeNode* found = node;
        for (const QString& text : selectedPath) {
            TTreeNode* next = nullptr;
            for (int i = 0; i < found->ChildCount() && !next; ++i)
                if (found->Child(i)->Text() == text)
                    next = found->Child(i);
            if (!next)
                break;
            found = next;
        }
        tree.SetSelected(found);
    }
    return true;
}

bool TDirectoryFill::StdElTreeItemExpanding(TTreeNode* node) {
    const TStdEntry* e = node ? node->Entry() : nullptr;
    if (!e)
        return true;
    // An unfilled directory fills itself first; the fill's result does not stop the expansion,
    // which is allowed on every path.
    if (e->IsDir() && !node->HasChildren()) {
        FillDirectory(node);
        return true;
    }
    if (!node->HasChildren())
        return true;
    // One visible child is enough to leave the children as they are.
    for (int i = 0; i < node->ChildCount(); ++i)
        if (!node->Child(i)->Hidden())
            return true;
    // Only when every child is hidden are they all shown again.
    TTreeUpdate bracket(FTree.Tree());
    for (int i = 0; i < node->ChildCount(); ++i)
        node->Child(i)->SetHidden(false);
    return true;
}

void TDirectoryFill::ActivateDirectory(TTreeNode* node) {
    const TStdEntry* e = node ? node->Entry() : nullptr;
    if (!e || !e->IsDir())
        return;
    const QString real = e->RealPath();
    if (!QFileInfo(real).isDir()) {
        // A vanished folder is reported with the refresh notice, and its parent is refreshed so
        // the view reloads without it.
        ShowMissingFolder(real, RefreshNotice());
        if (TTreeNode* parent = node->Parent())
            Aktualisieren(parent);
        return;
    }
    // The first activation fills the node; later ones toggle the expansion without reading the
    // folder again.
    if (!node->HasChildren())
        FillDirectory(node);
    else
        FTree.Tree().SetExpanded(node, !node->Expanded());
}

void TDirectoryFill::Aktualisieren(TTreeNode* node) {
    // A node without children is refreshed through its parent. A file inside a directory therefore
    // reloads that directory, and so does an empty directory node.
    if (node && !node->HasChildren())
        node = node->Parent();
    const TStdEntry* e = node ? node->Entry() : nullptr;
    if (!e)
        return;
    switch (e->Art()) {
    case artGruppe:
    case artListe:
        // Groups and lists reload every child's icon.
        RefreshChildIcons(node, true);
        break;
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
        // A directory is left alone while IsIconQueued reports it; without that callback the
        // refill always goes ahead.
        if (IsIconQueued && IsIconQueued(node))
            return;
        if (QFileInfo(e->RealPath()).isDir())
            FillDirectory(node);
        else
            ShowMissingFolder(e->Path());
        break;
    default:
        break;
    }
}

void TDirectoryFill::RefreshChildIcons(TTreeNode* node, bool all) {
    if (!node)
        return;
    for (int i = 0; i < node->ChildCount(); ++i) {
        TTreeNode* child = node->Child(i);
        // With `all` false, only children without an image (index below 0) get one.
        if (child->Entry() && (all || child->ImageIndex() < 0))
            FTree.Icons().SetIcon(*child->Entry());
    }
}

void TDirectoryFill::ShowMissingFolder(const QString& path, const QString& zusatz) {
    TDlgMeldungen dlg(FUi);
    dlg.SetTitle(FTree.SystemPar().FPgmExternalName);
    dlg.StandardMeldung(5, path, {}, zusatz);
}

void TDirectoryFill::ShowInvalidMask(const QString& mask) {
    // The text names the unclosed "[" because that is the only failure ToPattern reports.
    const QString text = QStringLiteral("Die Maske\r\n") + mask +
                         QStringLiteral("\r\nist ungültig: eine mit \"[\" begonnene Zeichenmenge wird "
                                        "nicht mit \"]\" geschlossen.");
    FUi.ShowMessageDialog(FTree.SystemPar().FPgmExternalName, text, TMsgDlgType::Error, FUi.MainWindowLeft(),
                          TMsgDlgBtn::Ok);
}
