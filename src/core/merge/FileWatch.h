#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Watches files, and the folders that hold them (a file replaced by a new one keeps no
// watch), and reports a change once things have settled. Network folders may report
// nothing: whoever uses it also checks at other moments.
class TFileWatch : public QObject {
    Q_OBJECT
public:
    explicit TFileWatch(QObject* parent = nullptr);

    // The files to watch from now on.
    void Watch(const QStringList& files);
    QStringList Watched() const { return FFiles; }

    // Runs once after changes; while `CanRun` says no (a dialog is open, an edit runs), it is
    // tried again a little later.
    std::function<void()> OnChanged;
    std::function<bool()> CanRun;

private:
    void Changed();
    void Fire();

    QFileSystemWatcher FWatcher;
    QTimer FSettle;
    QStringList FFiles;
};
