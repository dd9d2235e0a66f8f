#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of an RTF fixture in tests/data/rtf; empty when it is missing.
inline QByteArray RtfFixture(const QString& name) {
    QFile f(QStringLiteral(KOR_TEST_DATA "/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
