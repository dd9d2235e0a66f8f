// GIO first: its headers use "signals" as an identifier, which Qt defines as a keyword.
#include <gio/gio.h>

#include "launch/GioApps.h"

#include <memory>

namespace {

struct TUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

} // namespace

QString DefaultAppCommand(const QString& mimeType) {
    if (mimeType.isEmpty())
        return {};
    const QByteArray type = mimeType.toUtf8();
    const std::unique_ptr<GAppInfo, TUnref> info(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (!info)
        return {};
    const char* command = g_app_info_get_commandline(info.get());
    return command ? QString::fromUtf8(command) : QString();
}
