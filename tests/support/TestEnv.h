#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary directory for the lifetime of the
// object, so that no test sees the machine's own desktop or home directory.
class TTestEnv {
public:
    TTestEnv();
    QString Path() const { return FDir.path(); }
    // Writes `bytes` to `relative` below the temporary directory, creating folders.
    QString WriteFile(const QString& relative, const QByteArray& bytes) const;
    QString MakeDir(const QString& relative) const;

private:
    QTemporaryDir FDir;
};
