#pragma once

#include "entries/EntryKinds.h"
#include "entries/EntrySpez.h"

#include <QString>
#include <QStringList>

#include <memory>

class TTreeNode;
class TkorSystemPar;
class TUserPar;

// One entry of the tree: what a list file stores for it, its kind with the kind-specific
// data, its note, and the node that shows it. The node owns the entry.
class TStdEntry {
public:
    TStdEntry(TTreeNode* aNode, TkorSystemPar* aSystemPar, TUserPar* aUserPar);
    ~TStdEntry();
    TStdEntry(const TStdEntry&) = delete;
    TStdEntry& operator=(const TStdEntry&) = delete;

    bool FIsIconSet = false;
    bool FIsFavorite = false;

    // What a list stores for the entry. Editing changes it only through the setters below:
    // a real change of a stored entry marks exactly its own list modified and tells the tree;
    // setting the same value changes nothing. Entries shown inside a directory entry are
    // never stored, so their changes mark nothing.
    const QString& KurzInfo() const { return FKurzInfo; }     // label, equal to the node text
    const QString& Name() const { return FName; }             // file name part; meaning by kind
    const QString& Path() const { return FPath; }             // folder part or other text, as stored
    const QString& IconName() const { return FIconName; }     // chosen icon: file, optionally "," index
    const QString& SpezString() const { return FSpezString; } // kind 2: extension; 201: masks

    // Sets the label and the node text to one value, control characters as blanks.
    void SetKurzInfo(const QString& label);
    void SetName(const QString& value);
    void SetPath(const QString& value);
    void SetIconName(const QString& value);
    void SetSpezString(const QString& value);
    void SetLines(const QStringList& lines);
    // Programs (kinds 2 and 3) only: start parameters and start folder.
    void SetStartPar(const QString& value);
    void SetStartPfad(const QString& value);
    // Directory entries only: the selection switches.
    void SetDirOptions(const TDataSpezDir& options);
    // A new kind, or FPathSave recomputed for the same one; see InitArt.
    void SetArt(int value);

    // Building an entry (reading a list, binding, copying): the values are set without marking
    // the list or telling the tree.
    void InitValues(const QString& kurzInfo, const QString& name, const QString& path,
                    const QString& spezString, const QString& iconName);
    void InitIconName(const QString& value) { FIconName = value; }
    void InitLines(const QStringList& lines) { FLines = lines; }
    void InitExe(const QString& startPar, const QString& startPfad);
    void InitDir(const TDataSpezDir& options);
    // Recomputes FPathSave; a new kind replaces the data object with a fresh one.
    void InitArt(int value);
    // A directory entry's folder written with its final "/": the same folder, so nothing is
    // marked.
    void EnsureFolderDelimiter();

    int Art() const { return FArt; }
    bool PathSave() const { return FPathSave; }

    // A label keeps to its line of the list file: every control character (line breaks, tabs,
    // ...) becomes a blank.
    static QString OneLineLabel(const QString& label);
    static bool IsOneLineLabel(QStringView label);

    const QStringList& Lines() const { return FLines; }
    // The note as one text, lines ended by CR LF; empty when there are no lines.
    QString NoteText() const;
    // The note's plain text for searching; read once and kept until the note lines change.
    const QString& NotePlainText() const;
    // The plain text of note lines as NotePlainText reads it; safe in any thread.
    static QString PlainTextOf(const QStringList& lines);
    // Keeps a plain text read elsewhere from `source`; ignored unless the note still has
    // exactly these lines.
    void AdoptNotePlainText(const QStringList& source, const QString& plain) const;
    // Whether the plain text of the current note lines has been read.
    bool HasNotePlainText() const;

    // Whether the node's caption contains the text (only a to z fold to upper case), or, with
    // `sucheInText`, the note's plain text contains it in any letter case.
    bool FindText(const QString& searchText, bool sucheInText) const;
    // The same with the search text already passed through UpperAZ, for runs over many entries.
    bool FindText(QStringView searchText, QStringView upperSearchText, bool sucheInText) const;
    // Upper case for a to z only; every other character stays as it is.
    static QString UpperAZ(QStringView text);

    const TDataSpez* SpezDaten() const { return FSpezDaten.get(); }
    // The data object of the kind; SetArt keeps kind and object together.
    const TDataSpezEXE* Exe() const {
        return FArt == artVerknuepftesProgramm || FArt == artProgramm
                   ? static_cast<const TDataSpezEXE*>(FSpezDaten.get())
                   : nullptr;
    }
    const TDataSpezDir* Dir() const {
        return FArt == artVerzeichnis ? static_cast<const TDataSpezDir*>(FSpezDaten.get()) : nullptr;
    }
    // The list's state (modified, write right, file): not a stored value of the entry.
    TDataSpezListe* Liste() const {
        return FArt == artListe ? static_cast<TDataSpezListe*>(FSpezDaten.get()) : nullptr;
    }

    TTreeNode* Node() const { return FNode; }
    TkorSystemPar* SystemPar() const { return FSystemPar; }
    TUserPar* UserPar() const { return FUserPar; }

    // Copy bound to `newNode`, which the caller created with the same text.
    TStdEntry* Clone(TTreeNode* newNode, TUserPar* currentUserPar) const;

    // Kind predicates.
    bool IsKnownKind() const;
    bool IsProgram() const;
    bool IsFile() const;
    bool IsDir() const;
    bool IsTemp() const;
    bool HasPath() const;
    bool IsChildPosible() const;
    bool IsDeletePosible() const;
    bool IsFavoriteExecutable() const;
    bool IsFavoritePosible() const;
    bool IsDragDestination() const { return !IsTemp(); }
    bool NoteAllowed() const { return HasWritableRights() && !IsTemp(); }
    bool ChangeIconPosible() const { return HasWritableRights() && !IsTemp(); }
    QString SortPrefix() const;
    // SortPrefix + label, folded for the natural order; cached until label or kind change.
    const QString& SortKey() const;

    QString RealPath() const;
    QString RealPathAndName() const;
    QString korPath() const;

    bool HasWritableRights() const;
    void SetModification(bool value);
    TDataSpezListe* ListData() const;

    QString GetDescription() const;
    static QString GetDescription(int art);
    QString GetTooltip() const;
    bool FilterActiv() const;
    void CloseNode();
    void SetSpezExePara(const QString& value);

private:
    // After a real change of a stored value: the list is modified, the tree is told.
    void Changed();

    QString FKurzInfo;
    QString FName;
    QString FPath;
    QString FIconName;
    QString FSpezString;
    int FArt = artDatei;
    bool FPathSave = false;
    QStringList FLines;
    std::unique_ptr<TDataSpez> FSpezDaten;
    TTreeNode* FNode;
    TkorSystemPar* FSystemPar;
    TUserPar* FUserPar;

    // The lines the cached plain text was read from; sharing their data keeps the check cheap
    // and lets any change of FLines (which detaches it) invalidate the cache.
    mutable QStringList FNotePlainSource;
    mutable QString FNotePlain;
    mutable QString FSortKey;
    mutable QString FSortKeySource;
    mutable int FSortKeyArt = -1;
};
