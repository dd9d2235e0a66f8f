#pragma once

#include <QString>

// The per-user settings.
class TUserPar {
public:
    bool FBezNoExt = false;   // labels of new file entries without extension
    QString FDocumentPfad;    // last document folder, for the next file dialog
    QString FDocumentName;    // last document file name
};
