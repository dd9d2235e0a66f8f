#pragma once

#include <QString>

// The Exec line of the application GIO picks as the default for `mimeType` by the XDG MIME
// Applications rules: defaults of the user (desktop-specific list first), then of the system,
// then desktop files listing the type (GIO reads their MimeType lines from the "mimeinfo.cache"
// that update-desktop-database writes), removed associations left out, then the same for each
// parent type. Empty when no installed application handles the type.
//
// GIO reads the XDG folders once per process and follows later changes only through its file
// monitors, which need a running main loop.
QString DefaultAppCommand(const QString& mimeType);
