#pragma once

#include "services/PlatformServices.h"

// File associations of the Linux desktop, through the same GIO calls that open files
// (DesktopApps.h): the extension's MIME type, the application chosen for it, and that
// application's Exec line as the command, taken apart by the association rules of the core.
class TXdgAssociations final : public IAssociationLookup {
public:
    QString GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                 QString& paramsOnly) const override;
    QString GetAssociatedProgramForFile(const QString& fileName, QString& fullCommand,
                                        QString& paramsOnly) const override;
    // The same lookup for a MIME type.
    QString ProgramForMimeType(const QString& mimeType, QString& fullCommand, QString& paramsOnly) const;
    // The MIME type of files with the (normalised) extension `ext`, by name only; empty when the
    // database knows none.
    static QString MimeTypeOfExtension(const QString& ext);
};
