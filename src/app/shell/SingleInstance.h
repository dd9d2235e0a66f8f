#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user. The first process listens on a local socket named after
// "kor3" in the user's runtime folder; a later process finds it, asks it to raise its window
// and ends. The command line is not passed on.
class TSingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when another process already runs; it has been asked to show its window.
    bool ElOneInstanceExists();
    // Starts listening for later processes. False when the socket cannot be created (the
    // program then runs without the single-instance mark) or when another process took it
    // meanwhile (it has been asked to show its window).
    bool Listen();
    // Listen found another process that came up meanwhile.
    bool OtherRunning() const { return FOtherRunning; }

    static QString SocketPath();

signals:
    // A later process asked this one to show its window.
    void RaiseRequested();

private:
    QLocalServer* FServer = nullptr;
    bool FOtherRunning = false;
};
