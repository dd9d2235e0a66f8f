#include "entries/ExpandPath.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {

constexpr qsizetype ExpandBufferSize = 1024; // characters, terminating NUL included

// Expands %NAME% references; a name that is not set stays with its percent signs, a lone
// "%" stays. Fails when the result would not fit the expansion buffer.
bool ExpandEnvironment(const QString& in, QString& out) {
    out.clear();
    out.reserve(in.size());
    qsizetype i = 0;
    while (i < in.size()) {
        const QChar c = in.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype end = in.indexOf(u'%', i + 1);
        if (end < 0) {
            out += in.mid(i);
            break;
        }
        const QString name = in.mid(i + 1, end - i - 1);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = end + 1;
        } else {
            out += in.mid(i, end - i + 1); // unknown: stays as written
            i = end + 1;
        }
    }
    return out.size() < ExpandBufferSize;
}

} // namespace

QString TrimControl(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString ExpandPath(const QString& path, const QString& drive, const QString& placeholder) {
    const auto placed = [&](QString s) {
        if (!placeholder.isEmpty())
            s.replace(placeholder, drive, Qt::CaseSensitive);
        return s;
    };
    QString expanded;
    if (!path.contains(u'%')) {
        if (path.size() >= ExpandBufferSize)
            return placed(path);
        expanded = path;
    } else if (!ExpandEnvironment(path, expanded)) {
        return placed(path);
    }
    const QString trimmed = TrimControl(expanded);
    if (trimmed.size() == expanded.size())
        return placed(expanded);
    // Blanks at the ends belong to the name when a file or folder of exactly that name exists.
    QString untrimmed = placed(expanded);
    if (QFileInfo::exists(untrimmed))
        return untrimmed;
    return placed(trimmed);
}

bool FileExistsExpanded(const QString& path, const QString& drive, const QString& placeholder) {
    const QFileInfo fi(ExpandPath(path, drive, placeholder));
    return fi.exists() && !fi.isDir();
}

bool DirectoryExistsExpanded(const QString& path, const QString& drive, const QString& placeholder) {
    const QString p = ExpandPath(path, drive, placeholder);
    return !p.isEmpty() && QFileInfo(p).isDir();
}
