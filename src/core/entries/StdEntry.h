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

    QString FKurzInfo;   // label, equal to the node text
    QString FName;       // file name part; meaning by kind
    QString FPath;       // folder part or other text, as stored
    QString FIconName;   // chosen icon: file name, optionally "," and index
    QString FSpezString; // kind 2: the extension; kind 201: the masks
    bool FIsIconSet = false;
    bool FIsFavorite = false;

    // Sets the label and the node text to one value, control characters as blanks.
    void SetKurzInfo(const QString& label);
    // A label keeps to its line of the list file: every control character (line breaks, tabs,
    // ...) becomes a blank.
    static QString OneLineLabel(const QString& label);
    static bool IsOneLineLabel(QStringView label);

    int Art() const { return FArt; }
    // Recomputes FPathSave; a new kind replaces the data object with a fresh one.
    void SetArt(int value);
    bool PathSave() const { return FPathSave; }

    const QStringList& Lines() const { return FLines; }
    void SetLines(const QStringList& lines) { FLines = lines; }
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

    TDataSpez* SpezDaten() const { return FSpezDaten.get(); }
    // The data object of the kind; SetArt keeps kind and object together.
    TDataSpezEXE* Exe() const {
        return FArt == artVerknuepftesProgramm || FArt == artProgramm
                   ? static_cast<TDataSpezEXE*>(FSpezDaten.get())
                   : nullptr;
    }
    TDataSpezDir* Dir() const {
        return FArt == artVerzeichnis ? static_cast<TDataSpezDir*>(FSpezDaten.get()) : nullptr;
    }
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
