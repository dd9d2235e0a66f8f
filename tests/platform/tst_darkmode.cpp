#include "TestEnv.h"

#include "system/PortalDarkMode.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Only for a partner that never answers: its end must not hold the test up. Everything that
// does answer gets all the time a busy machine needs.
const int ShortTimeout = 300;
const int AnswerTimeout = 60000;

// A message bus of the test's own, without any activatable services, so nothing of the
// machine's desktop answers.
class TPrivateBus {
public:
    explicit TPrivateBus(const TTestEnv& env) {
        const QString dir = env.MakeDir("bus");
        const QString config = env.WriteFile(
            "bus/session.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=" +
                QFile::encodeName(dir) +
                "</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n");
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return;
        FProcess.start(daemon, {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address=1"});
        if (!FProcess.waitForStarted(AnswerTimeout))
            return;
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(AnswerTimeout)) {
        }
        FAddress = QString::fromUtf8(FProcess.readLine().trimmed());
    }
    ~TPrivateBus() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(3000)) {
            FProcess.kill();
            FProcess.waitForFinished(3000);
        }
    }
    QString Address() const { return FAddress; }

private:
    QProcess FProcess;
    QString FAddress;
};

// The settings object of a desktop portal, answering the appearance colour scheme.
class TFakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    enum TMode { Answer, OnlyRead, NotFound, Hang };
    TFakePortal(TMode mode, uint scheme) : FMode(mode), FScheme(scheme) {}

public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
        if (FMode == OnlyRead) {
            sendErrorReply(QDBusError::UnknownMethod, "No such method");
            return {};
        }
        return Value(nameSpace, key);
    }
    // Old portals wrap the value in a second variant.
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        return QDBusVariant(QVariant::fromValue(Value(nameSpace, key)));
    }

private:
    QDBusVariant Value(const QString& nameSpace, const QString& key) {
        if (FMode == Hang) {
            setDelayedReply(true);
            return {};
        }
        if (FMode == NotFound || nameSpace != "org.freedesktop.appearance" || key != "color-scheme") {
            sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return {};
        }
        return QDBusVariant(QVariant::fromValue(FScheme));
    }

    TMode FMode;
    uint FScheme;
};

QString Script(const TTestEnv& env, const QString& name, const QByteArray& body) {
    const QString file = env.WriteFile("bin/" + name, "#!/bin/sh\n" + body);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file;
}

// A gsettings stand-in that answers only the question the program must ask.
QString FakeGsettings(const TTestEnv& env, const QByteArray& answer) {
    return Script(env, "gsettings-" + QString::fromLatin1(answer.toHex()),
                  "[ \"$#\" = 3 ] && [ \"$1\" = get ] && [ \"$2\" = org.gnome.desktop.interface ] && "
                  "[ \"$3\" = color-scheme ] || exit 1\n"
                  "echo \"" +
                      answer + "\"\n");
}

} // namespace

Q_DECLARE_METATYPE(TFakePortal::TMode)

class TestDarkMode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void portal_data();
    void portal();
    void noBusFallsBackToGsettings_data();
    void noBusFallsBackToGsettings();
    void realGsettings_data();
    void realGsettings();

private:
    std::unique_ptr<TTestEnv> FEnv;
    std::unique_ptr<TPrivateBus> FBus;
};

void TestDarkMode::initTestCase() {
    FEnv = std::make_unique<TTestEnv>();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    FBus = std::make_unique<TPrivateBus>(*FEnv);
}

void TestDarkMode::cleanupTestCase() {
    FBus.reset();
    FEnv.reset();
}

void TestDarkMode::portal_data() {
    QTest::addColumn<TFakePortal::TMode>("mode");
    QTest::addColumn<uint>("scheme");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QByteArray>("gsettings");
    QTest::addColumn<int>("portalScheme");
    QTest::addColumn<bool>("dark");
    const QByteArray none;
    QTest::newRow("prefer dark") << TFakePortal::Answer << 1u << true << none << 1 << true;
    QTest::newRow("no preference") << TFakePortal::Answer << 0u << true << none << 0 << false;
    QTest::newRow("prefer light") << TFakePortal::Answer << 2u << true << none << 2 << false;
    QTest::newRow("old portal, dark") << TFakePortal::OnlyRead << 1u << true << none << 1 << true;
    QTest::newRow("old portal, light") << TFakePortal::OnlyRead << 2u << true << none << 2 << false;
    // The portal's answer counts even when GNOME's own setting says otherwise.
    QTest::newRow("portal light over gnome dark")
        << TFakePortal::Answer << 0u << true << QByteArray("'prefer-dark'") << 0 << false;
    QTest::newRow("unknown value, no gsettings") << TFakePortal::Answer << 7u << true << none << -1 << false;
    QTest::newRow("setting missing, gnome dark")
        << TFakePortal::NotFound << 0u << true << QByteArray("'prefer-dark'") << -1 << true;
    QTest::newRow("no portal, gnome dark")
        << TFakePortal::Answer << 1u << false << QByteArray("'prefer-dark'") << -1 << true;
    QTest::newRow("no portal, gnome default")
        << TFakePortal::Answer << 1u << false << QByteArray("'default'") << -1 << false;
    QTest::newRow("no portal, no gsettings") << TFakePortal::Answer << 1u << false << none << -1 << false;
    QTest::newRow("portal never answers") << TFakePortal::Hang << 1u << true << none << -1 << false;
}

void TestDarkMode::portal() {
    QFETCH(TFakePortal::TMode, mode);
    QFETCH(uint, scheme);
    QFETCH(bool, registered);
    QFETCH(QByteArray, gsettings);
    QFETCH(int, portalScheme);
    QFETCH(bool, dark);
    if (FBus->Address().isEmpty())
        QSKIP("dbus-daemon is not available");

    const QString row = QString::fromLatin1(QTest::currentDataTag());
    const QString serverName = "portal " + row, clientName = "client " + row;
    QDBusConnection server = QDBusConnection::connectToBus(FBus->Address(), serverName);
    QVERIFY(server.isConnected());
    // The portal answers from a thread of its own while the program blocks on its call.
    QThread thread;
    auto fake = std::make_unique<TFakePortal>(mode, scheme);
    fake->moveToThread(&thread);
    thread.start();
    if (registered) {
        QVERIFY(server.registerObject("/org/freedesktop/portal/desktop", fake.get(),
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(TPortalDarkMode::PortalService()));
    }
    QDBusConnection client = QDBusConnection::connectToBus(FBus->Address(), clientName);
    QVERIFY(client.isConnected());

    const QString program =
        gsettings.isEmpty() ? FEnv->Path() + "/bin/missing" : FakeGsettings(*FEnv, gsettings);
    const TPortalDarkMode darkMode(client, program, mode == TFakePortal::Hang ? ShortTimeout : AnswerTimeout);
    const int gotScheme = darkMode.PortalColorScheme();
    const bool gotDark = darkMode.IsWindowsDarkMode();

    QDBusConnection::disconnectFromBus(clientName);
    server.unregisterObject("/org/freedesktop/portal/desktop");
    QDBusConnection::disconnectFromBus(serverName);
    thread.quit();
    thread.wait();

    QCOMPARE(gotScheme, portalScheme);
    QCOMPARE(gotDark, dark);
}

void TestDarkMode::noBusFallsBackToGsettings_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("timeout");
    TTestEnv& env = *FEnv;
    QTest::newRow("prefer-dark") << FakeGsettings(env, "'prefer-dark'") << true << AnswerTimeout;
    QTest::newRow("prefer-light") << FakeGsettings(env, "'prefer-light'") << false << AnswerTimeout;
    QTest::newRow("default") << FakeGsettings(env, "'default'") << false << AnswerTimeout;
    QTest::newRow("fails") << Script(env, "failing", "echo \"'prefer-dark'\"\nexit 1\n") << false
                           << AnswerTimeout;
    QTest::newRow("never ends") << Script(env, "hanging", "exec sleep 30\n") << false << ShortTimeout;
    QTest::newRow("not installed") << env.Path() + "/bin/missing" << false << AnswerTimeout;
}

void TestDarkMode::noBusFallsBackToGsettings() {
    QFETCH(QString, program);
    QFETCH(bool, dark);
    QFETCH(int, timeout);
    const TPortalDarkMode darkMode(QDBusConnection("kor-no-bus"), program, timeout);
    QCOMPARE(darkMode.PortalColorScheme(), -1);
    QCOMPARE(darkMode.IsWindowsDarkMode(), dark);
}

void TestDarkMode::realGsettings_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("dark");
    QTest::newRow("prefer-dark") << QByteArray("'prefer-dark'") << true;
    QTest::newRow("prefer-light") << QByteArray("'prefer-light'") << false;
    QTest::newRow("default") << QByteArray("'default'") << false;
}

void TestDarkMode::realGsettings() {
    QFETCH(QByteArray, value);
    QFETCH(bool, dark);
    if (QStandardPaths::findExecutable("gsettings").isEmpty())
        QSKIP("gsettings is not installed");
    // The key-file backend keeps GNOME's settings in the test's own config folder; only the
    // schemas come from the system.
    const QByteArray oldBackend = qgetenv("GSETTINGS_BACKEND"), oldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    const QString keyFile = "home/.config/glib-2.0/settings/keyfile";
    FEnv->WriteFile(keyFile, "[org/gnome/desktop/interface]\ncolor-scheme=" + value + "\n");
    QProcess probe;
    probe.start("gsettings", {"list-keys", "org.gnome.desktop.interface"});
    const bool hasKey =
        probe.waitForFinished(AnswerTimeout) && probe.readAllStandardOutput().contains("color-scheme\n");
    const bool got =
        TPortalDarkMode(QDBusConnection("kor-no-bus"), "gsettings", AnswerTimeout).IsWindowsDarkMode();
    if (oldBackend.isNull())
        qunsetenv("GSETTINGS_BACKEND");
    else
        qputenv("GSETTINGS_BACKEND", oldBackend);
    qputenv("XDG_DATA_DIRS", oldDataDirs);
    if (!hasKey)
        QSKIP("GNOME's desktop interface settings are not installed");
    QCOMPARE(got, dark);
}

QTEST_GUILESS_MAIN(TestDarkMode)
#include "tst_darkmode.moc"
