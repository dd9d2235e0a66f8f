#pragma once

#include <QString>

// What a shortcut file starts. Field names are those the list and launcher code rely on.
struct TLinkInfo {
    QString FullPathAndNameOfFileToExecute;
    QString ParamStringsOfFileToExecute;
    QString FullPathAndNameOfWorkingDirectroy;
    QString FullPathAndNameOfFileContiningIcon;
    int IconIndex = 0;
    int ShowCommand = 0;

    void Clear() { *this = TLinkInfo(); }
};
