#pragma once

#include "util/FileStamp.h"

#include <QString>
#include <QStringList>

#include <memory>

class TListSnapshot;

// Kind-specific data of an entry. Owned by the entry; which class depends on the kind.
struct TDataSpez {
    virtual ~TDataSpez() = default;
};

// Programs (kinds 2 and 3).
struct TDataSpezEXE final : TDataSpez {
    QString FStartPar;  // command-line parameters
    QString FStartPfad; // working directory, may contain "$myDrive$"
};

// Directory entries (kind 201).
struct TDataSpezDir final : TDataSpez {
    bool FAuswahlDrehen = false; // invert the mask selection
    bool FIncludeDir = true;     // show subfolders
    bool FIncludeHidden = false; // show hidden files
    bool FIncludeSystem = false; // show system files
};

// List roots (kind 255).
struct TDataSpezListe final : TDataSpez {
    bool FModifiziert = false; // unsaved changes
    bool FSchreiben = true;    // the current user may write the list
    // The file was not read to its end: it is read-only for this run and never saved over.
    bool FLeseFehler = false;
    // The file the list was read from or last saved to, with the version it had then; a save
    // into another file is refused, and a newer version is merged or asked for first.
    TFileStamp FDatei;
    // The list as it was read or last saved: what tells this user's changes from another's.
    std::shared_ptr<const TListSnapshot> FBasis;
    // The files of lists that entries moved between since this one was saved: they are saved
    // together or not at all, so no answer can leave an entry in neither file.
    QStringList FSaveWith;
};
