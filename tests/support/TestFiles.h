#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The bytes of a file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines as a list or INI file stores them: UTF-8, each ended by CR LF.
inline QByteArray Crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// A list file whose only entry is a note labelled `label`.
inline QByteArray ListWith(const QString& label) {
    const QByteArray end = "*EndEntry-----------------------\r\n";
    return end + "KurzInfo=" + label.toUtf8() + "\r\nArt     =240\r\n" + end;
}
