#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray RaiseMessage = "raise\n";
constexpr int ConnectTimeoutMs = 1000;

} // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::SocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("kor3"));
    // Without a runtime folder the temporary folder is shared, so the user id keeps it personal.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kor3-%1").arg(getuid()));
}

bool TSingleInstance::ElOneInstanceExists() {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(RaiseMessage);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen() {
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = SocketPath();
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
