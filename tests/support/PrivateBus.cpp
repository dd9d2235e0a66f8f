#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr int StartTimeoutMs = 60000;

} // namespace

TPrivateBus::TPrivateBus() {
    const QString config = FDir.filePath(QStringLiteral("bus.conf"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(FDir.path()) +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
            "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    f.close();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    FDaemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!FDaemon.waitForStarted(StartTimeoutMs))
        return;
    while (!FDaemon.canReadLine() && FDaemon.waitForReadyRead(StartTimeoutMs)) {
    }
    FAddress = QString::fromUtf8(FDaemon.readLine().trimmed());
    if (!FAddress.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toUtf8());
}

TPrivateBus::~TPrivateBus() {
    if (FDaemon.state() == QProcess::NotRunning)
        return;
    FDaemon.terminate();
    if (!FDaemon.waitForFinished(5000)) {
        FDaemon.kill();
        FDaemon.waitForFinished(5000);
    }
}

TFakeShortcutsPortal::TFakeShortcutsPortal(const QStringList& arguments) {
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(QStringLiteral(KOR_FAKEPORTAL), arguments);
    FReady = !WaitFor(QStringLiteral("ready")).isEmpty();
}

TFakeShortcutsPortal::~TFakeShortcutsPortal() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.closeWriteChannel(); // the helper ends with its input
    if (!FProcess.waitForFinished(10000)) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool TFakeShortcutsPortal::ReadLines(int timeoutMs) {
    // The test's own event loop keeps running meanwhile: the program under test talks to the
    // portal through it.
    if (!FProcess.canReadLine()) {
        QEventLoop loop;
        QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(&FProcess, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!FProcess.canReadLine())
        return FProcess.state() != QProcess::NotRunning;
    while (FProcess.canReadLine())
        FLines << QString::fromUtf8(FProcess.readLine()).chopped(1);
    return true;
}

QStringList TFakeShortcutsPortal::WaitFor(const QString& kind, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (FConsumed < FLines.size()) {
            QStringList fields = FLines.at(FConsumed++).split(u'\t');
            if (fields.takeFirst() == kind)
                return fields.isEmpty() ? QStringList{QString()} : fields;
        }
        if (deadline.hasExpired() || !ReadLines(int(qMax<qint64>(1, deadline.remainingTime()))))
            return {};
    }
}

void TFakeShortcutsPortal::Send(const QString& command) {
    FProcess.write(command.toUtf8() + '\n');
    FProcess.waitForBytesWritten(5000);
}
