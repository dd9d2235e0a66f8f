#include "RecorderScript.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QString SingleQuoted(const QString& s) {
    QString q = s;
    q.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + q + u'\'';
}

} // namespace

TRecorderScript::TRecorderScript(const QString& scriptPath, const QString& recordPath)
    : FScript(scriptPath), FRecord(recordPath) {
    QDir().mkpath(QFileInfo(scriptPath).absolutePath());
    QDir().mkpath(QFileInfo(recordPath).absolutePath());
    // The record appears at once and complete (rename), so a waiting test never reads half of it.
    const QString text =
        QStringLiteral("#!/bin/sh\nrec=") + SingleQuoted(recordPath) +
        QStringLiteral("\n{ printf '%s\\0' \"$(pwd -P)\"; for a in \"$@\"; do printf '%s\\0' "
                       "\"$a\"; done; } > \"$rec.tmp\" && mv \"$rec.tmp\" \"$rec\"\n");
    QFile f(scriptPath);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TRecorderScript::Reset() const {
    QFile::remove(FRecord);
}

bool TRecorderScript::Recorded() const {
    return QFileInfo::exists(FRecord);
}

bool TRecorderScript::Wait(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!Recorded()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

QStringList TRecorderScript::Fields() const {
    QFile f(FRecord);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) // the last one follows the final NUL
        fields.append(QString::fromUtf8(parts.at(i)));
    return fields;
}

QString TRecorderScript::Dir() const {
    const QStringList f = Fields();
    return f.isEmpty() ? QString() : f.first();
}

QStringList TRecorderScript::Args() const {
    return Fields().mid(1);
}
