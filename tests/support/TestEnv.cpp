#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTestEnv::TTestEnv() {
    const QString base = FDir.path();
    const auto set = [&](const char* var, const QString& sub) {
        const QString p = base + u'/' + sub;
        QDir().mkpath(p);
        qputenv(var, QFile::encodeName(p));
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_CONFIG_DIRS", QStringLiteral("etc/xdg"));
    set("XDG_DATA_DIRS", QStringLiteral("usr/share"));
}

QString TTestEnv::WriteFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = FDir.filePath(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

QString TTestEnv::MakeDir(const QString& relative) const {
    const QString p = FDir.filePath(relative);
    QDir().mkpath(p);
    return p;
}
