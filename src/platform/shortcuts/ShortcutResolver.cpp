#include "shortcuts/ShortcutResolver.h"

#include "tree/StdTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <liblnk.h>

#include <memory>

namespace {

// Shortcut files are small; anything larger is not one we read.
constexpr qint64 MaxShortcutSize = 1 << 20;

// Owns an open liblnk file.
class TLnkFile {
public:
    TLnkFile() { liblnk_file_initialize(&FFile, nullptr); }
    ~TLnkFile() {
        if (FOpen)
            liblnk_file_close(FFile, nullptr);
        if (FFile)
            liblnk_file_free(&FFile, nullptr);
    }
    TLnkFile(const TLnkFile&) = delete;
    TLnkFile& operator=(const TLnkFile&) = delete;

    bool Open(const QByteArray& fileName) {
        liblnk_error_t* error = nullptr;
        FOpen = FFile && liblnk_file_open(FFile, fileName.constData(), LIBLNK_OPEN_READ, &error) == 1;
        liblnk_error_free(&error);
        return FOpen;
    }

    using SizeFn = int (*)(liblnk_file_t*, size_t*, liblnk_error_t**);
    using TextFn = int (*)(liblnk_file_t*, uint8_t*, size_t, liblnk_error_t**);

    QString Text(SizeFn sizeFn, TextFn textFn) {
        liblnk_error_t* error = nullptr;
        size_t size = 0;
        QString result;
        if (sizeFn(FFile, &size, &error) == 1 && size > 0 && size < (1u << 16)) {
            QByteArray buffer(qsizetype(size), '\0');
            if (textFn(FFile, reinterpret_cast<uint8_t*>(buffer.data()), size, &error) == 1)
                result = QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), size));
        }
        liblnk_error_free(&error);
        return result;
    }

    int Int(int (*fn)(liblnk_file_t*, uint32_t*, liblnk_error_t**)) {
        liblnk_error_t* error = nullptr;
        uint32_t value = 0;
        const int rc = fn(FFile, &value, &error);
        liblnk_error_free(&error);
        return rc == 1 ? int(value) : 0;
    }

private:
    liblnk_file_t* FFile = nullptr;
    bool FOpen = false;
};

int IconIndex(liblnk_file_t* f, uint32_t* v, liblnk_error_t** e) {
    return liblnk_file_get_icon_index(f, v, e);
}
int ShowWindow(liblnk_file_t* f, uint32_t* v, liblnk_error_t** e) {
    return liblnk_file_get_show_window_value(f, v, e);
}

// Value unescaping of desktop entries (\s \n \t \r \\).
QString UnescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v.at(i) != u'\\' || i + 1 == v.size()) {
            out += v.at(i);
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        default: out += u'\\'; out += n;
        }
    }
    return out;
}

} // namespace

bool TShortcutResolver::IsShortcut(const QString& fileName) {
    const QFileInfo fi(fileName);
    if (fi.isSymLink())
        return true;
    const QString suffix = fi.suffix().toLower();
    return suffix == QLatin1String("lnk") || suffix == QLatin1String("desktop");
}

void TShortcutResolver::Resolve(const QString& fileName, TLinkInfo& info) {
    info.Clear();
    const QFileInfo fi(fileName);
    if (fi.isSymLink()) {
        ResolveSymlink(fileName, info);
        return;
    }
    if (!fi.isFile() || fi.size() > MaxShortcutSize)
        return;
    const QString suffix = fi.suffix().toLower();
    if (suffix == QLatin1String("lnk"))
        ResolveLnk(fileName, info);
    else if (suffix == QLatin1String("desktop"))
        ResolveDesktopEntry(fileName, info);
    if (info.FullPathAndNameOfFileToExecute.isEmpty())
        return;
    // Targets of 64-bit programs may be recorded under the x86 folder.
    const QString x86 = QStringLiteral("C:\\Program Files (x86)\\");
    const QString& target = info.FullPathAndNameOfFileToExecute;
    if (!QFileInfo(target).isFile() && target.startsWith(x86, Qt::CaseInsensitive)) {
        const QString other = QStringLiteral("C:\\Program Files\\") + target.mid(x86.size());
        if (QFileInfo(other).isFile())
            info.FullPathAndNameOfFileToExecute = other;
    }
}

void TShortcutResolver::ResolveLnk(const QString& fileName, TLinkInfo& info) {
    TLnkFile lnk;
    if (!lnk.Open(QFile::encodeName(fileName)))
        return;
    // Network paths first, as the shell does when asked for UNC priority.
    QString target = lnk.Text(liblnk_file_get_utf8_network_path_size, liblnk_file_get_utf8_network_path);
    if (target.isEmpty())
        target = lnk.Text(liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path);
    if (target.isEmpty())
        target = lnk.Text(liblnk_file_get_utf8_environment_variables_location_size,
                          liblnk_file_get_utf8_environment_variables_location);
    if (target.isEmpty()) {
        // A relative path is relative to the shortcut's own folder.
        QString relative = lnk.Text(liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path);
        if (!relative.isEmpty()) {
            relative.replace(u'\\', u'/');
            target = QDir::cleanPath(QFileInfo(fileName).absolutePath() + u'/' + relative);
        }
    }
    info.ShowCommand = lnk.Int(ShowWindow);
    info.FullPathAndNameOfWorkingDirectroy =
        lnk.Text(liblnk_file_get_utf8_working_directory_size, liblnk_file_get_utf8_working_directory);
    info.FullPathAndNameOfFileToExecute = target;
    info.ParamStringsOfFileToExecute =
        lnk.Text(liblnk_file_get_utf8_command_line_arguments_size, liblnk_file_get_utf8_command_line_arguments);
    info.FullPathAndNameOfFileContiningIcon =
        lnk.Text(liblnk_file_get_utf8_icon_location_size, liblnk_file_get_utf8_icon_location);
    info.IconIndex = lnk.Int(IconIndex);
}

void TShortcutResolver::ResolveDesktopEntry(const QString& fileName, TLinkInfo& info) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString type, exec, path, icon, url;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = UnescapeValue(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Path"))
            path = value;
        else if (key == QLatin1String("Icon"))
            icon = value;
        else if (key == QLatin1String("URL"))
            url = value;
    }
    if (type == QLatin1String("Link")) {
        const QUrl u(url);
        info.FullPathAndNameOfFileToExecute = u.isLocalFile() ? u.toLocalFile() : url;
    } else if (type == QLatin1String("Application")) {
        QStringList args = SplitExec(exec);
        if (args.isEmpty())
            return;
        QString program = args.takeFirst();
        if (!program.contains(u'/')) {
            const QString found = TStdTree::FindInPath(program);
            if (!found.isEmpty())
                program = found;
        }
        info.FullPathAndNameOfFileToExecute = program;
        info.ParamStringsOfFileToExecute = JoinShellWords(args);
        info.FullPathAndNameOfWorkingDirectroy = path;
    } else {
        return;
    }
    info.FullPathAndNameOfFileContiningIcon = icon;
}

void TShortcutResolver::ResolveSymlink(const QString& fileName, TLinkInfo& info) {
    const QFileInfo fi(fileName);
    const QString canonical = fi.canonicalFilePath();
    info.FullPathAndNameOfFileToExecute = canonical.isEmpty() ? fi.symLinkTarget() : canonical;
}

QStringList TShortcutResolver::SplitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%')
                current += u'%';
            // Every other field code stands for what the launcher passes; it is dropped here.
        } else {
            current += c;
        }
    }
    if (inArg)
        args.append(current);
    // A field code that stood alone leaves no argument behind.
    args.removeAll(QString());
    return args;
}

QString TShortcutResolver::JoinShellWords(const QStringList& args) {
    QStringList out;
    for (const QString& a : args) {
        static const QString special = QStringLiteral(" \t\n\"'\\$`;&|<>()*?[]#~!{}");
        bool plain = !a.isEmpty();
        for (const QChar c : a)
            if (special.contains(c)) {
                plain = false;
                break;
            }
        if (plain) {
            out.append(a);
        } else {
            QString q = a;
            q.replace(u'\'', QLatin1String("'\\''"));
            out.append(u'\'' + q + u'\'');
        }
    }
    return out.join(u' ');
}
