/*
 * Manages one XDG autostart desktop entry for the program. Enable writes a fresh file, IsEnabled
 * reads it back and Disable deletes it. All three work on the path from DesktopFileName, which is
 * recomputed from the environment on each call. The Exec value is built in two layers:
 * ExecArgument applies the quoting rules of the Exec key, then EscapeString applies the string
 * escapes of the desktop-entry format over the result.
 */
#include "system/XdgAutoStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// An unset or empty XDG_CONFIG_HOME also falls back to ~/.config under the home directory.
QString ConfigHome() {
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The escapes of a desktop-entry string value.
QString EscapeString(const QString& s) {
    QString out;
    out.reserve(s.size());
    // Only backslash, newline, carriage return and tab are escaped; every other character passes
    // unchanged.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the exact lower-case "true" or "1" count as true, so "True" or "yes" read as false.
bool IsTrue(const QString& v) {
    return v == QLatin1String("true") || v == QLatin1String("1");
}

} // namespace

TXdgAutoStart::TXdgAutoStart(const QString& programFile, const QString& pgmName, const QString& displayName)
    : FProgramFile(programFile), FPgmName(pgmName), FDisplayName(displayName) {}

QString TXdgAutoStart::DesktopFileName() const {
    return ConfigHome() + QStringLiteral("/autostart/") + FPgmName + QStringLiteral(".desktop");
}

QString TXdgAutoStart::ExecArgument(const QString& programFile) {
    // A program file containing any of these characters is wrapped in double quotes; e.g.
    // "/opt/kor 3/kor" has a space and becomes "\"/opt/kor 3/kor\"".
    static const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`()=");
    // An empty program file is quoted too, giving "\"\"", so the Exec line still holds one
    // argument.
    bool quote = programFile.isEmpty();
    for (const QChar c : programFile)
        quote |= Reserved.contains(c);
    QString arg;
    if (quote) {
        arg = u'"';
        for (const QChar c : programFile) {
            // Inside double quotes only these four characters take a backslash; e.g. "/a$b"
            // becomes "\"/a\\$b\"", and EscapeString later doubles that backslash in the file.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                arg += u'\\';
            arg += c;
        }
        arg += u'"';
    } else {
        arg = programFile;
    }
    // '%' starts a field code in an Exec line, so it is doubled in quoted and unquoted forms
    // alike; e.g. "/a%b" becomes "/a%%b".
    arg.replace(u'%', QLatin1String("%%"));
    return arg;
}

bool TXdgAutoStart::IsEnabled() const {
    // A missing or unreadable file counts as disabled.
    QFile f(DesktopFileName());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    bool inEntry = false;
    QString exec;
    bool off = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header, such as a desktop action, stops the keys below it from
            // counting.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' and comment lines are skipped, even a comment that contains '='.
        if (!inEntry || eq < 0 || line.startsWith(u'#'))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A later Exec replaces an earlier one, while the two switches only accumulate through |=,
        // so one off value anywhere in the group wins regardless of order.
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Hidden"))
            off |= IsTrue(value);
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            off |= !IsTrue(value);
    }
    // E.g. Exec set, Hidden=false and X-GNOME-Autostart-enabled=true gives enabled; the same file
    // with Hidden=true gives disabled.
    return !exec.isEmpty() && !off;
}

bool TXdgAutoStart::Enable(QString* error) {
    const QString fileName = DesktopFileName();
    // The result of mkpath is not checked; a missing directory shows up as a failure of open
    // below.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(EscapeString(FDisplayName), EscapeString(ExecArgument(FProgramFile)));
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Der Autostart-Eintrag \"%1\" kann nicht geschrieben werden: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool TXdgAutoStart::Disable(QString* error) {
    const QString fileName = DesktopFileName();
    QFile file(fileName);
    // A file that does not exist counts as success, so calling Disable twice returns true both
    // times.
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = QStringLiteral("Der Autostart-Eintrag \"%1\" kann nicht entfernt werden: %2")
                     .arg(fileName, file.errorString());
    return false;
}
