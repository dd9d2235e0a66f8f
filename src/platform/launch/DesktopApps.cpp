// GIO first: its headers use "signals" as an identifier, which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "launch/DesktopApps.h"

#include "shortcuts/ExecLine.h"

#include <QFile>

#include <memory>

namespace {

// Deleters that let unique_ptr drop GObject references and free g_malloc'd strings at scope end,
// so early returns release them too.
struct TUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct TFree {
    void operator()(gpointer p) const { g_free(p); }
};
template <typename T> using TGPtr = std::unique_ptr<T, TUnref>;
using TGChars = std::unique_ptr<char, TFree>;

// Stands for the file field code while the line is split; private-use characters cannot come
// from a real Exec line's file code.
const QString FileMarker = QStringLiteral("\uE000kor-file\uE000");
// Found intact in a word after the split only when its quotes survived it, which FromExec takes as
// the file code having stood inside double quotes.
const QString QuotedMarker = u'\'' + FileMarker + u'\'';

// GIO getters may return null; that gives a null QString.
QString FromUtf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// The icon belongs to `info`; only the string from g_icon_to_string is owned here and freed by
// TGChars.
QString IconText(GAppInfo* info) {
    GIcon* icon = g_app_info_get_icon(info); // not owned
    if (!icon)
        return {};
    const TGChars text(g_icon_to_string(icon));
    return FromUtf8(text.get());
}

// Only apps backed by a desktop file have a location; other GAppInfo kinds leave it empty.
// FromExec knows no id, so it is set afterwards.
TDesktopApp FromAppInfo(GAppInfo* info) {
    const QString name = FromUtf8(g_app_info_get_name(info));
    const QString icon = IconText(info);
    QString location;
    if (G_IS_DESKTOP_APP_INFO(info))
        location = FromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)));
    TDesktopApp app = DesktopApps::FromExec(FromUtf8(g_app_info_get_commandline(info)), name, icon, location);
    app.Id = FromUtf8(g_app_info_get_id(info));
    return app;
}

} // namespace

TDesktopApp DesktopApps::FromExec(const QString& exec, const QString& name, const QString& icon,
                                  const QString& location) {
    // The first file code becomes the marker; later ones vanish in the split like %% stays.
    QString marked;
    marked.reserve(exec.size() + FileMarker.size());
    bool placed = false;
    // Example: `app --new %U` becomes `app --new '<marker>'`. Only the first of f, F, u or U
    // becomes the marker; other codes are copied as written for the split.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A % as the last character has no code behind it and is copied as it is.
        if (c != u'%' || i + 1 == exec.size()) {
            marked += c;
            continue;
        }
        const QChar code = exec.at(++i);
        if (!placed && QStringLiteral("fFuU").contains(code)) {
            // Quoted as the desktop quotes the file: inside double quotes the quotes stay,
            // which tells that the argument is shell text.
            marked += QuotedMarker;
            placed = true;
        } else {
            marked += c;
            marked += code;
        }
    }
    const QStringList words = TExecLine::Split(marked, {icon, name, location});
    TDesktopApp app;
    // An empty command line, or a program word holding the marker, gives an app with nothing
    // filled in.
    if (words.isEmpty() || words.first().contains(FileMarker))
        return app;
    app.Name = name;
    app.Icon = icon;
    app.Program = words.first();
    // `after` turns true at the word with the marker; words before it go to ArgsBefore, words
    // after it to ArgsAfter, and later words are not searched for the marker again.
    bool after = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words.at(i);
        const qsizetype at = after ? -1 : w.indexOf(FileMarker);
        if (at >= 0) {
            const qsizetype quoted = w.indexOf(QuotedMarker);
            app.FileQuoted = quoted >= 0;
            // Example: a word `--open=<marker>.txt` gives FilePrefix `--open=` and FileSuffix
            // `.txt`; when the quoted marker is found, prefix and suffix are cut around the
            // quotes, so neither keeps one.
            const qsizetype start = app.FileQuoted ? quoted : at;
            app.FilePrefix = w.left(start);
            app.FileSuffix = w.mid(start + (app.FileQuoted ? QuotedMarker : FileMarker).size());
            after = true;
        } else {
            (after ? app.ArgsAfter : app.ArgsBefore).append(w);
        }
    }
    return app;
}

// An unknown id gives null from g_desktop_app_info_new, and so an empty app.
TDesktopApp DesktopApps::ById(const QString& id) {
    const TGPtr<GDesktopAppInfo> info(g_desktop_app_info_new(id.toUtf8().constData()));
    return info ? FromAppInfo(G_APP_INFO(info.get())) : TDesktopApp{};
}

TDesktopApp DesktopApps::DefaultForType(const QString& mimeType) {
    if (mimeType.isEmpty())
        return {};
    // FALSE: the default app need not be able to open URIs.
    const TGPtr<GAppInfo> info(g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    if (!info)
        return {};
    TDesktopApp app = FromAppInfo(info.get());
    app.Default = true;
    return app;
}

// The default app comes first and marked; g_app_info_equal keeps it from appearing twice, and apps
// that should not be shown are skipped.
QList<TDesktopApp> DesktopApps::AllForType(const QString& mimeType) {
    QList<TDesktopApp> apps;
    if (mimeType.isEmpty())
        return apps;
    const QByteArray type = mimeType.toUtf8();
    const TGPtr<GAppInfo> standard(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (standard) {
        apps.append(FromAppInfo(standard.get()));
        apps.last().Default = true;
    }
    GList* all = g_app_info_get_all_for_type(type.constData());
    for (GList* l = all; l; l = l->next) {
        auto* info = static_cast<GAppInfo*>(l->data);
        if (g_app_info_should_show(info) && !(standard && g_app_info_equal(info, standard.get())))
            apps.append(FromAppInfo(info));
    }
    // The list holds a reference to each info; they are dropped only after the apps were copied
    // out.
    g_list_free_full(all, g_object_unref);
    return apps;
}

QList<TDesktopApp> DesktopApps::WithCategory(const QString& category) {
    QList<TDesktopApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* l = all; l; l = l->next) {
        auto* info = static_cast<GAppInfo*>(l->data);
        if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info))
            continue;
        // The categories are a semicolon-separated string; SkipEmptyParts drops the empty part
        // after a final semicolon, and the match is exact and case-sensitive.
        const QStringList categories = FromUtf8(g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info)))
                                           .split(u';', Qt::SkipEmptyParts);
        if (categories.contains(category))
            apps.append(FromAppInfo(info));
    }
    g_list_free_full(all, g_object_unref);
    return apps;
}

QString DesktopApps::MimeTypeOfFile(const QString& fileName) {
    const QByteArray path = fileName.toUtf8();
    const TGPtr<GFile> file(g_file_new_for_path(path.constData()));
    const TGPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                  G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    // The type from querying the file wins; when the query fails, as for a file that does not
    // exist, the type is guessed from the name alone.
    const char* type = info ? g_file_info_get_content_type(info.get()) : nullptr;
    if (type)
        return FromUtf8(type);
    const TGChars guessed(g_content_type_guess(path.constData(), nullptr, 0, nullptr));
    return FromUtf8(guessed.get());
}

QString DesktopApps::MimeTypeOfName(const QString& fileName) {
    gboolean uncertain = FALSE;
    // No data is passed, so the guess rests on the name only.
    const TGChars type(g_content_type_guess(fileName.toUtf8().constData(), nullptr, 0, &uncertain));
    // The fallback type of unknown names would claim every unknown extension.
    if (!type || uncertain || g_content_type_is_unknown(type.get()))
        return {};
    return FromUtf8(type.get());
}

QString DesktopApps::DefaultCommand(const QString& mimeType) {
    if (mimeType.isEmpty())
        return {};
    const TGPtr<GAppInfo> info(g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    return info ? FromUtf8(g_app_info_get_commandline(info.get())) : QString();
}

bool DesktopApps::Launch(const QString& id, const QString& file, QString* error) {
    const TGPtr<GDesktopAppInfo> info(g_desktop_app_info_new(id.toUtf8().constData()));
    if (!info) {
        if (error)
            *error = QStringLiteral("Die Anwendung \"%1\" ist nicht installiert.").arg(id);
        return false;
    }
    // The GFile stays owned by `gfile`; the list only borrows it, so g_list_free frees just the
    // list node.
    GList* files = nullptr;
    TGPtr<GFile> gfile;
    if (!file.isEmpty()) {
        gfile.reset(g_file_new_for_path(QFile::encodeName(file).constData()));
        files = g_list_append(files, gfile.get());
    }
    GError* gerror = nullptr;
    const bool ok = g_app_info_launch(G_APP_INFO(info.get()), files, nullptr, &gerror);
    g_list_free(files);
    // The message is taken whenever GIO sets one, independent of `ok`.
    if (gerror) {
        if (error)
            *error = FromUtf8(gerror->message);
        g_error_free(gerror);
    }
    return ok;
}

bool DesktopApps::LaunchInBrowser(const QByteArray& uri) {
    // The default handler of http serves as the browser for any URI; errors are not reported, only
    // the result.
    const TGPtr<GAppInfo> browser(g_app_info_get_default_for_uri_scheme("http"));
    if (!browser)
        return false;
    // A one-node list on the stack passes the URI without allocating; the data pointer is cast
    // from const for the GList field.
    GList uris = {const_cast<char*>(uri.constData()), nullptr, nullptr};
    return g_app_info_launch_uris(browser.get(), &uris, nullptr, nullptr);
}

bool DesktopApps::LaunchDefaultForUri(const QByteArray& uri, QString* error) {
    GError* gerror = nullptr;
    // The handler is the default for the URI's own scheme, unlike LaunchInBrowser.
    const bool ok = g_app_info_launch_default_for_uri(uri.constData(), nullptr, &gerror);
    if (gerror) {
        if (error)
            *error = FromUtf8(gerror->message);
        g_error_free(gerror);
    }
    return ok;
}
