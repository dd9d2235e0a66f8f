/*
 * Finds the program associated with an extension, a file or a MIME type by asking DesktopApps for
 * the default application's Exec line. The core association rules then split that line into the
 * program and its parameters. The two public lookups differ only in how they get the MIME type.
 */
#include "launch/XdgAssociations.h"

#include "entries/ExpandPath.h"
#include "launch/AssociationRules.h"
#include "launch/DesktopApps.h"

QString TXdgAssociations::GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                               QString& paramsOnly) const {
    return ProgramForMimeType(MimeTypeOfExtension(NormalizeExtension(ext)), fullCommand, paramsOnly);
}

QString TXdgAssociations::GetAssociatedProgramForFile(const QString& fileName, QString& fullCommand,
                                                      QString& paramsOnly) const {
    return ProgramForMimeType(DesktopApps::MimeTypeOfFile(fileName), fullCommand, paramsOnly);
}

QString TXdgAssociations::ProgramForMimeType(const QString& mimeType, QString& fullCommand,
                                             QString& paramsOnly) const {
    // fullCommand holds the Exec line as GIO gives it, field codes included.
    fullCommand = DesktopApps::DefaultCommand(mimeType);
    const QString command = TrimControl(fullCommand);
    if (command.isEmpty()) {
        // Both outputs are reset on the empty path, so no value from an earlier call survives.
        paramsOnly.clear();
        return {};
    }
    paramsOnly = ExtractCommandParams(command);
    return ProgramOfCommand(command, qEnvironmentVariable("PATH"));
}

// The "x." prefix makes a file name whose only clue is the extension, e.g. "PDF" becomes "x.pdf".
QString TXdgAssociations::MimeTypeOfExtension(const QString& ext) {
    // The same answer GIO gives when it opens such a file by its name.
    return ext.isEmpty() ? QString() : DesktopApps::MimeTypeOfName(QStringLiteral("x.") + ext.toLower());
}
