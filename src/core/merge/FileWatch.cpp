#include "merge/FileWatch.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Changes come in bursts (a save writes a new file and renames it): one look after them.
constexpr int SettleMs = 300;
constexpr int RetryMs = 1000;

} // namespace

TFileWatch::TFileWatch(QObject* parent) : QObject(parent) {
    FSettle.setSingleShot(true);
    connect(&FSettle, &QTimer::timeout, this, &TFileWatch::Fire);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TFileWatch::Changed);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFileWatch::Changed);
}

void TFileWatch::Watch(const QStringList& files) {
    FFiles = files;
    QSet<QString> folders;
    for (const QString& f : files)
        folders.insert(QFileInfo(f).absolutePath());
    // A file replaced by a new one (a save by rename) has lost its watch: every file is
    // watched afresh.
    const QStringList old = FWatcher.files() + FWatcher.directories();
    if (!old.isEmpty())
        FWatcher.removePaths(old);
    QStringList add;
    for (const QString& p : files + QStringList(folders.begin(), folders.end()))
        if (!add.contains(p) && QFileInfo::exists(p))
            add.append(p);
    if (!add.isEmpty())
        FWatcher.addPaths(add);
}

void TFileWatch::Changed() {
    FSettle.start(SettleMs);
}

void TFileWatch::Fire() {
    if (CanRun && !CanRun()) {
        FSettle.start(RetryMs);
        return;
    }
    if (OnChanged)
        OnChanged();
}
