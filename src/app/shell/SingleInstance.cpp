#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray RaiseMessage = "raise\n";
constexpr int ConnectTimeoutMs = 1000;

// The private folder in the shared temporary folder, made if it is missing.
QString PrivateTempFolder() {
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("kor3-%1").arg(getuid()));
    ::mkdir(QFile::encodeName(folder).constData(), 0700); // fails harmlessly when it exists
    return folder;
}

} // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::IsPrivateFolder(const QString& folder) {
    struct stat st = {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

QString TSingleInstance::SocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = !runtime.isEmpty() && IsPrivateFolder(runtime) ? runtime : PrivateTempFolder();
    // A folder another user made or can enter is never used.
    if (!IsPrivateFolder(folder))
        return {};
    return QDir(folder).filePath(QStringLiteral("kor3"));
}

bool TSingleInstance::PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred cred = {};
    socklen_t size = sizeof cred;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == getuid();
}

bool TSingleInstance::ElOneInstanceExists() {
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(ConnectTimeoutMs) || !PeerIsThisUser(socket))
        return false;
    socket.write(RaiseMessage);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen() {
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(path)) {
        // Another start may have come up just now; only a socket nobody answers on (left by a
        // crashed process) is taken over.
        if (ElOneInstanceExists()) {
            FOtherRunning = true;
            return false;
        }
        QLocalServer::removeServer(path);
        if (!FServer->listen(path))
            return false;
    }
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            if (!PeerIsThisUser(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // The message may arrive together with the disconnection.
            auto consume = [this, socket] {
                if (socket->bytesAvailable() && socket->readAll().contains("raise"))
                    emit RaiseRequested();
            };
            connect(socket, &QLocalSocket::readyRead, this, consume);
            connect(socket, &QLocalSocket::disconnected, this, [socket, consume] {
                consume();
                socket->deleteLater();
            });
            consume();
        }
    });
    return true;
}
