#include "launch/XdgAssociations.h"

#include "entries/ExpandPath.h"
#include "launch/AssociationRules.h"
#include "launch/GioApps.h"

#include <QMimeDatabase>

QString TXdgAssociations::GetAssociatedProgram(const QString& ext, QString& fullCommand,
                                               QString& paramsOnly) const {
    return ProgramForMimeType(MimeTypeOfExtension(NormalizeExtension(ext)), fullCommand, paramsOnly);
}

QString TXdgAssociations::ProgramForMimeType(const QString& mimeType, QString& fullCommand,
                                             QString& paramsOnly) const {
    fullCommand = DefaultAppCommand(mimeType);
    const QString command = TrimControl(fullCommand);
    if (command.isEmpty()) {
        paramsOnly.clear();
        return {};
    }
    paramsOnly = ExtractCommandParams(command);
    return ProgramOfCommand(command, qEnvironmentVariable("PATH"));
}

QString TXdgAssociations::MimeTypeOfExtension(const QString& ext) {
    if (ext.isEmpty())
        return {};
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext.toLower(), QMimeDatabase::MatchExtension);
    // The fallback type for unknown names means that no type is known; its applications (if
    // any) would claim every unknown extension.
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}
