#pragma once

#include "services/ProcessStarter.h"

#include <QList>
#include <QString>

// The desktop's applications as GIO knows them (XDG desktop entries and MIME associations).
// GIO reads the XDG folders once per process.
namespace DesktopApps {

// An application from its desktop entry's Exec line: the program, and the arguments around
// the first file or URL field code (%f %F %u %U); the other field codes are filled in from
// `name`, `icon` and `location` as launchers do. Without a file code the file goes last.
// Empty when the line has no program or an open quote.
TDesktopApp FromExec(const QString& exec, const QString& name = {}, const QString& icon = {},
                     const QString& location = {});

// The installed application with desktop file id `id` ("org.gnome.Settings.desktop"); empty
// when there is none or its program is missing.
TDesktopApp ById(const QString& id);
// The default application for a MIME type; empty when none.
TDesktopApp DefaultForType(const QString& mimeType);
// The applications for a MIME type that menus show, the default one first (marked Default).
QList<TDesktopApp> AllForType(const QString& mimeType);
// The applications that menus show and list `category` among their categories.
QList<TDesktopApp> WithCategory(const QString& category);

// The MIME type of a file by its name and content; empty when it cannot be told.
QString MimeTypeOfFile(const QString& fileName);
// The MIME type files of this name have, by the name alone; empty when the name tells none.
QString MimeTypeOfName(const QString& fileName);
// The Exec line of the default application for a MIME type (by the XDG MIME Applications
// rules, parent types included); empty when none handles it.
QString DefaultCommand(const QString& mimeType);
// Starts the application with desktop file id `id` through GIO with `file` (empty: none);
// GIO fills in the field codes and quotes the file as the entry demands. False, with GIO's
// message in `error`, when the entry is missing or the start failed.
bool Launch(const QString& id, const QString& file, QString* error = nullptr);
// Opens `uri` (also a file:// address with a "#fragment") in the web browser, the default
// application for "http" addresses, so that the fragment arrives. False when there is none or
// it could not be started.
bool LaunchInBrowser(const QByteArray& uri);
// Opens `uri` with its default application. False, with GIO's message in `error`, when no
// application handles it or the start failed.
bool LaunchDefaultForUri(const QByteArray& uri, QString* error = nullptr);

} // namespace DesktopApps
