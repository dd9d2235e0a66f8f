/*
 * Implements a tree entry, its kind-specific data and what it derives from them. Setters store a
 * value only when it really differs, then call Changed, which marks the list modified and notifies
 * the node. The list state lives on the entry of the node's top-level ancestor, reached through
 * ListData. The Init methods fill fields while building an entry and skip that notification.
 * InitArt ties the kind code to its data object. NotePlainText and SortKey keep caches that stay
 * valid only while the cached source still shares data with the current note lines or label.
 */
#include "entries/StdEntry.h"

#include "entries/ExpandPath.h"
#include "notes/RtfPlainText.h"
#include "settings/KorSystemPar.h"
#include "tree/NaturalCompare.h"
#include "tree/NodeTree.h"

TStdEntry::TStdEntry(TTreeNode* aNode, TkorSystemPar* aSystemPar, TUserPar* aUserPar)
    : FNode(aNode), FSystemPar(aSystemPar), FUserPar(aUserPar) {}

TStdEntry::~TStdEntry() = default;

void TStdEntry::InitArt(int value) {
    // FPathSave is recomputed before the same-kind early return, so SetArt with an unchanged kind
    // still refreshes it. A program saves its path only when the path is non-empty, groups and
    // notes never save it, and every other kind always does.
    if (value == artProgramm)
        FPathSave = !FPath.isEmpty();
    else
        FPathSave = value != artGruppe && value != artNotiz;
    if (value == FArt)
        return;
    FArt = value;
    // A different kind replaces the data object with a fresh default, so earlier start parameters
    // or directory switches are dropped. The same kind keeps the existing object.
    switch (value) {
    case artVerknuepftesProgramm:
    case artProgramm:
        FSpezDaten = std::make_unique<TDataSpezEXE>();
        break;
    case artVerzeichnis:
        FSpezDaten = std::make_unique<TDataSpezDir>();
        break;
    case artListe:
        FSpezDaten = std::make_unique<TDataSpezListe>();
        break;
    default:
        FSpezDaten.reset();
    }
}

// Other_Control covers characters such as CR, LF and tab, which would break a label's single line
// in the list file.
bool TStdEntry::IsOneLineLabel(QStringView label) {
    for (const QChar c : label)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString TStdEntry::OneLineLabel(const QString& label) {
    // An already clean label is returned as is, so the result shares data with the argument.
    if (IsOneLineLabel(label))
        return label;
    QString out = label;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return out;
}

void TStdEntry::Changed() {
    // Entries shown inside a directory entry are not stored, so they mark nothing and do not
    // notify the node.
    if (IsTemp())
        return;
    SetModification(true);
    if (FNode)
        FNode->EntryChanged();
}

namespace {

// Assigns and says whether the value really changed.
template <typename T> bool Assign(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TStdEntry::SetKurzInfo(const QString& label) {
    // The node text is set even when the label is unchanged, which brings a node text that differs
    // back in line. Only a real change marks the list.
    const bool changed = Assign(FKurzInfo, OneLineLabel(label));
    if (FNode)
        FNode->SetText(FKurzInfo);
    if (changed)
        Changed();
}

void TStdEntry::SetName(const QString& value) {
    if (Assign(FName, value))
        Changed();
}

void TStdEntry::SetPath(const QString& value) {
    if (Assign(FPath, value))
        Changed();
}

void TStdEntry::SetIconName(const QString& value) {
    if (Assign(FIconName, value))
        Changed();
}

void TStdEntry::SetSpezString(const QString& value) {
    if (Assign(FSpezString, value))
        Changed();
}

void TStdEntry::SetLines(const QStringList& lines) {
    if (Assign(FLines, lines))
        Changed();
}

void TStdEntry::SetStartPar(const QString& value) {
    // Exe() is non-null only for kinds 2 and 3, so for other kinds the value is silently ignored.
    if (auto* e = static_cast<TDataSpezEXE*>(Exe() ? FSpezDaten.get() : nullptr);
        e && Assign(e->FStartPar, value))
        Changed();
}

void TStdEntry::SetStartPfad(const QString& value) {
    if (auto* e = static_cast<TDataSpezEXE*>(Exe() ? FSpezDaten.get() : nullptr);
        e && Assign(e->FStartPfad, value))
        Changed();
}

void TStdEntry::SetDirOptions(const TDataSpezDir& options) {
    auto* d = static_cast<TDataSpezDir*>(Dir() ? FSpezDaten.get() : nullptr);
    if (!d)
        return;
    // Only the four switches are compared, but the assignment below copies the whole options
    // object.
    const bool changed =
        d->FAuswahlDrehen != options.FAuswahlDrehen || d->FIncludeDir != options.FIncludeDir ||
        d->FIncludeHidden != options.FIncludeHidden || d->FIncludeSystem != options.FIncludeSystem;
    if (!changed)
        return;
    *d = options;
    Changed();
}

void TStdEntry::SetArt(int value) {
    // The change is determined before InitArt, because InitArt overwrites FArt.
    const bool changed = value != FArt;
    InitArt(value);
    if (changed)
        Changed();
}

void TStdEntry::InitValues(const QString& kurzInfo, const QString& name, const QString& path,
                           const QString& spezString, const QString& iconName) {
    // The label goes through OneLineLabel here as well, so a built entry obeys the same one-line
    // rule as an edited one.
    FKurzInfo = OneLineLabel(kurzInfo);
    FName = name;
    FPath = path;
    FSpezString = spezString;
    FIconName = iconName;
}

void TStdEntry::InitExe(const QString& startPar, const QString& startPfad) {
    if (Exe()) {
        auto* e = static_cast<TDataSpezEXE*>(FSpezDaten.get());
        e->FStartPar = startPar;
        e->FStartPfad = startPfad;
    }
}

void TStdEntry::InitDir(const TDataSpezDir& options) {
    if (Dir())
        *static_cast<TDataSpezDir*>(FSpezDaten.get()) = options;
}

void TStdEntry::EnsureFolderDelimiter() {
    if (!FPath.endsWith(u'/'))
        FPath += u'/';
}

QString TStdEntry::NoteText() const {
    if (FLines.isEmpty())
        return {};
    // For example, lines {"a","b"} give "a\r\nb\r\n".
    return FLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

const QString& TStdEntry::NotePlainText() const {
    // The cache holds while FNotePlainSource shares FLines' data and size. Assigning a list with
    // other data to FLines makes it stale and forces a new conversion.
    if (!HasNotePlainText()) {
        FNotePlainSource = FLines;
        FNotePlain = PlainTextOf(FLines);
    }
    return FNotePlain;
}

QString TStdEntry::PlainTextOf(const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    return RtfPlainText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TStdEntry::AdoptNotePlainText(const QStringList& source, const QString& plain) const {
    // The plain text is kept only if `source` still shares the current FLines data. Otherwise it
    // belongs to older lines and is dropped.
    if (source.constData() != FLines.constData() || source.size() != FLines.size())
        return;
    FNotePlainSource = source;
    FNotePlain = plain;
}

bool TStdEntry::HasNotePlainText() const {
    return FNotePlainSource.constData() == FLines.constData() && FNotePlainSource.size() == FLines.size();
}

QString TStdEntry::UpperAZ(QStringView text) {
    QString out = text.toString();
    // Only ASCII letters change. For example, "äb" becomes "äB".
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

namespace {

// Whether `upperNeedle` (already upper-cased for a to z) occurs in `hay`, folding only a to z.
bool ContainsUpperAZ(QStringView hay, QStringView upperNeedle) {
    const qsizetype n = upperNeedle.size();
    // An empty needle matches any text.
    if (n == 0)
        return true;
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    const char16_t* h = hay.utf16();
    const char16_t* needle = upperNeedle.utf16();
    const char16_t first = needle[0];
    // When the needle is longer than the haystack, `last` is negative and the loop never runs. For
    // example, hay "Notepad" with needle "PAD" first matches fully at i = 4.
    for (qsizetype i = 0, last = hay.size() - n; i <= last; ++i) {
        if (fold(h[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && fold(h[i + k]) == needle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

bool TStdEntry::FindText(const QString& searchText, bool sucheInText) const {
    return FindText(searchText, UpperAZ(searchText), sucheInText);
}

bool TStdEntry::FindText(QStringView searchText, QStringView upperSearchText, bool sucheInText) const {
    // The caption search folds only a to z, but the note search below is case-insensitive for all
    // letters. The note's plain text is built only when this point is reached.
    const QString& caption = FNode ? FNode->Text() : FKurzInfo;
    if (ContainsUpperAZ(caption, upperSearchText))
        return true;
    if (!sucheInText || FLines.isEmpty())
        return false;
    return QStringView(NotePlainText()).contains(searchText, Qt::CaseInsensitive);
}

TStdEntry* TStdEntry::Clone(TTreeNode* newNode, TUserPar* currentUserPar) const {
    // FNode is dereferenced here, so the source entry must have a node.
    newNode->SetImageIndex(FNode->ImageIndex());
    auto copy = std::make_unique<TStdEntry>(newNode, FSystemPar, currentUserPar);
    copy->InitValues(FKurzInfo, FName, FPath, FSpezString, FIconName);
    // InitArt runs after InitValues, so a program copy derives FPathSave from the copied path.
    copy->InitArt(FArt);
    copy->FLines = FLines;
    if (const TDataSpezEXE* e = Exe())
        copy->InitExe(e->FStartPar, e->FStartPfad);
    if (const TDataSpezDir* d = Dir())
        copy->InitDir(*d);
    // List state is copied only when both source and copy are lists, which the shared kind
    // guarantees.
    if (const TDataSpezListe* l = Liste(); l && copy->Liste())
        *copy->Liste() = *l;
    TStdEntry* raw = copy.get();
    // The new node takes ownership of the copy; the returned pointer is non-owning.
    newNode->SetEntry(std::move(copy));
    return raw;
}

bool TStdEntry::IsKnownKind() const {
    // Exactly thirteen kind codes count as known.
    switch (FArt) {
    case 0:
    case 2:
    case 3:
    case 100:
    case 101:
    case 150:
    case 151:
    case 200:
    case 201:
    case 202:
    case 203:
    case 240:
    case 255:
        return true;
    default:
        return false;
    }
}

bool TStdEntry::IsProgram() const {
    return FArt == artVerknuepftesProgramm || FArt == artProgramm;
}

bool TStdEntry::IsFile() const {
    return FArt == artDatei || IsProgram() || FArt == artDateiImVerzeichnis;
}

bool TStdEntry::IsDir() const {
    return FArt == artVerzeichnis || FArt == artOrdnerImVerzeichnis;
}

bool TStdEntry::IsTemp() const {
    return FArt == artOrdnerImVerzeichnis || FArt == artDateiImVerzeichnis;
}

bool TStdEntry::HasPath() const {
    switch (FArt) {
    case artInternetlink:
    case artSpezialVerzeichnis:
    case artGruppe:
    case artNotiz:
    case artListe:
        return false;
    default:
        return true;
    }
}

bool TStdEntry::IsChildPosible() const {
    return FArt == artGruppe || FArt == artListe;
}

bool TStdEntry::IsDeletePosible() const {
    return !IsTemp() && FArt != artListe;
}

bool TStdEntry::IsFavoriteExecutable() const {
    // Only the first seven of the known codes are accepted here.
    switch (FArt) {
    case 0:
    case 2:
    case 3:
    case 100:
    case 101:
    case 150:
    case 151:
        return true;
    default:
        return false;
    }
}

bool TStdEntry::IsFavoritePosible() const {
    return IsKnownKind() && !IsTemp();
}

QString TStdEntry::SortPrefix() const {
    // Group, directory, folder-in-directory and list entries get "#", and all other kinds get "_".
    // Sorting by SortKey therefore keeps the two groups apart.
    switch (FArt) {
    case artGruppe:
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
    case artListe:
        return QStringLiteral("#");
    default:
        return QStringLiteral("_");
    }
}

const QString& TStdEntry::SortKey() const {
    // Sharing tells whether the label is still the one the key was made from.
    if (FSortKeyArt != FArt || FSortKeySource.constData() != FKurzInfo.constData() ||
        FSortKeySource.size() != FKurzInfo.size()) {
        FSortKeySource = FKurzInfo;
        FSortKeyArt = FArt;
        FSortKey = NaturalSortKey(SortPrefix() + FKurzInfo); // the prefix is unchanged by folding
    }
    return FSortKey;
}

QString TStdEntry::RealPath() const {
    // Without system parameters, ExpandPath receives an empty drive.
    return ExpandPath(FPath, FSystemPar ? FSystemPar->GetKorDrive() : QString(),
                      TkorSystemPar::GetStrMyDrive());
}

QString TStdEntry::RealPathAndName() const {
    // The separator is added before expansion and the name is appended afterwards, unexpanded. For
    // example, path "C:/Tools" with name "x.exe" expands "C:/Tools/", then adds "x.exe".
    QString p = FPath;
    if (!p.endsWith(u'/'))
        p += u'/';
    return ExpandPath(p, FSystemPar ? FSystemPar->GetKorDrive() : QString(), TkorSystemPar::GetStrMyDrive()) +
           FName;
}

QString TStdEntry::korPath() const {
    QStringList parts;
    // Prepending walks from the entry up to the root, so the result reads top-down, such as
    // "Liste|Gruppe|Eintrag".
    for (const TTreeNode* n = FNode; n; n = n->Parent())
        parts.prepend(n->Text());
    return parts.join(u'|');
}

TDataSpezListe* TStdEntry::ListData() const {
    if (!FNode)
        return nullptr;
    // Returns null when the entry has no node or its top-level ancestor is not a list.
    const TStdEntry* root = FNode->TopLevelAncestor()->Entry();
    return root ? root->Liste() : nullptr;
}

bool TStdEntry::HasWritableRights() const {
    const TDataSpezListe* l = ListData();
    return l && l->FSchreiben;
}

void TStdEntry::SetModification(bool value) {
    // The flag is written only while it is false, so this call can set it but never clear it.
    if (TDataSpezListe* l = ListData(); l && !l->FModifiziert)
        l->FModifiziert = value;
}

QString TStdEntry::GetDescription(int art) {
    switch (art) {
    case artDatei:
        return QStringLiteral("Sonstige Datei");
    case artVerknuepftesProgramm:
        return QStringLiteral("Verknüpftes Programm");
    case artProgramm:
        return QStringLiteral("Programm");
    case artPowershell:
        return QStringLiteral("Powershell");
    case artDateimanager:
        return QStringLiteral("Dateimanager");
    case artInternetlink:
        return QStringLiteral("Internetlink");
    case artSpezialVerzeichnis:
        return QStringLiteral("Spezielles Verzeichnis");
    case artGruppe:
        return QStringLiteral("Gruppe");
    case artVerzeichnis:
        return QStringLiteral("Verzeichnis");
    case artOrdnerImVerzeichnis:
        return QStringLiteral("Ordner im Eintrag Verzeichnis");
    case artDateiImVerzeichnis:
        return QStringLiteral("Datei im Eintrag Verzeichnis");
    case artNotiz:
        return QStringLiteral("Notiz");
    case artListe:
        return QStringLiteral("Liste");
    default:
        return QStringLiteral("unbekannter Typ");
    }
}

QString TStdEntry::GetDescription() const {
    return GetDescription(FArt);
}

QString TStdEntry::GetTooltip() const {
    const QString crlf = QStringLiteral("\r\n");
    // For example, program "Editor" with path "C:/" and name "ed.exe" gives "Editor (Typ:
    // Programm)\r\nC:/ed.exe". Kind 2 first adds " mit *." and the extension inside the
    // parentheses.
    QString t = (FNode ? FNode->Text() : FKurzInfo) + QStringLiteral(" (Typ: ") + GetDescription();
    const auto programPart = [&] {
        t += u')' + crlf + FPath + FName;
        if (const TDataSpezEXE* e = Exe()) {
            if (!e->FStartPar.isEmpty())
                t += crlf + QStringLiteral("Startparameter: ") + e->FStartPar;
            if (!e->FStartPfad.isEmpty())
                t += crlf + QStringLiteral("Arbeitsverzeichnis: ") + e->FStartPfad;
        }
    };
    switch (FArt) {
    case artDatei:
    case artPowershell:
    case artDateimanager:
    case artVerzeichnis:
    case artOrdnerImVerzeichnis:
    case artDateiImVerzeichnis:
        t += u')' + crlf + FPath + FName;
        break;
    case artVerknuepftesProgramm:
        t += QStringLiteral(" mit *.") + FSpezString;
        programPart();
        break;
    case artProgramm:
        programPart();
        break;
    case artInternetlink:
        t += u')' + crlf + FName;
        if (!FPath.isEmpty())
            t += crlf + QStringLiteral("Abfragetext: ") + FPath;
        break;
    default:
        t += u')';
    }
    // A child count is appended, with "Untereintrag" for one child and "Untereinträge" for more.
    if (FNode && FNode->HasChildren()) {
        const int n = FNode->ChildCount();
        t += crlf + QString::number(n) + QStringLiteral(" Untereintr") +
             (n == 1 ? QStringLiteral("ag") : QStringLiteral("äge"));
    }
    return t;
}

bool TStdEntry::FilterActiv() const {
    // A folder inside a directory entry follows its parent, up to the directory entry.
    const TStdEntry* e = this;
    // A folder inside a directory entry climbs its parents until it reaches a different kind. A
    // missing parent or parent entry means no filter.
    while (e->FArt == artOrdnerImVerzeichnis) {
        const TTreeNode* p = e->FNode ? e->FNode->Parent() : nullptr;
        e = p ? p->Entry() : nullptr;
        if (!e)
            return false;
    }
    if (e->FArt != artVerzeichnis)
        return false;
    const TDataSpezDir* d = e->Dir();
    // The filter counts as active when the selection is reversed, file masks are set, or folders
    // are excluded.
    return d && (d->FAuswahlDrehen || !e->SpezString().isEmpty() || !d->FIncludeDir);
}

void TStdEntry::CloseNode() {
    if (!FNode)
        return;
    // An expanded node with children collapses itself; otherwise its parent collapses. A top-level
    // node without expanded children does nothing.
    TTreeNode* target = (FNode->HasChildren() && FNode->Expanded()) ? FNode : FNode->Parent();
    if (!target)
        return;
    TNodeTree* tree = FNode->Tree();
    // The update bracket groups selecting and collapsing into one tree update, and selecting first
    // keeps the selection on a visible node.
    TTreeUpdate bracket(*tree);
    tree->SetSelected(target);
    tree->Collapse(target, true);
}

void TStdEntry::SetSpezExePara(const QString& value) {
    // Ignored for every kind except the two program kinds.
    if (IsProgram())
        SetStartPar(value);
}
