#pragma once

#include "services/PlatformServices.h"

// File associations of the Linux desktop: the extension's MIME type from the shared MIME
// database, the application chosen for it (GioApps.h), and that application's Exec line as the
// command, taken apart by the association rules of the core.
class TXdgAssociations final : public IAssociationLookup {
public:
    QString GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                 QString& paramsOnly) const override;
    // The same lookup for a MIME type.
    QString ProgramForMimeType(const QString& mimeType, QString& fullCommand, QString& paramsOnly) const;
    // The MIME type of files with the (normalised) extension `ext`, by name only; empty when the
    // database knows none.
    static QString MimeTypeOfExtension(const QString& ext);
};
