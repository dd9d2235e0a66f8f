#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first process listens on a local socket named after
// "kor3" in a folder only the user can reach (the runtime folder, else a private folder in the
// temporary folder); a later process finds it, asks it to raise its window and ends. The
// command line is not passed on. Both sides talk only to processes of the same user.
class TSingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when another process of this user already runs; it has been asked to show its window.
    bool ElOneInstanceExists();
    // Starts listening for later processes. False when the socket cannot be created (the
    // program then runs without the single-instance mark) or when another process took it
    // meanwhile (it has been asked to show its window).
    bool Listen();
    // Listen found another process that came up meanwhile.
    bool OtherRunning() const { return FOtherRunning; }

    // The socket's path; empty when no folder is private to the user (then there is no
    // single-instance mark rather than one that another user could take).
    static QString SocketPath();
    // Whether `folder` is a real folder (no link) of this user that nobody else may enter.
    static bool IsPrivateFolder(const QString& folder);
    // Whether the process at the other end of a connected local socket runs as this user.
    static bool PeerIsThisUser(const QLocalSocket& socket);

signals:
    // A later process asked this one to show its window.
    void RaiseRequested();

private:
    QLocalServer* FServer = nullptr;
    bool FOtherRunning = false;
};
