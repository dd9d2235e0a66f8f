// The Debian package as a user gets it: built with CPack from this build, checked by lintian,
// unpacked into a throw-away root, its desktop entry and AppStream metadata checked with the
// freedesktop validators, and the installed kor started offscreen with the test's own XDG
// folders.

#include "TestEnv.h"
#include "TestFiles.h"

#include "settings/QZIniFile.h"
#include "system/LinuxPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

struct TRun {
    int Code = -1;
    QString Out;
};

// Runs `program` to its end; the output of both channels together.
TRun Run(const QString& program, const QStringList& args, int timeoutMs = 600000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(60000) || !p.waitForFinished(timeoutMs))
        return {-1, p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Width and height of a PNG file, from its header.
QSize PngSize(const QString& fileName) {
    const QByteArray head = ReadAll(fileName).left(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG"))
        return {};
    const auto be = [&](int at) {
        return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) |
               uchar(head[at + 3]);
    };
    return QSize(be(16), be(20));
}

QString Login() {
    return TLinuxPlatform().LoginName();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dependenciesFromTheLibraries();
    void lintianFindsNoError();
    void installedFiles_data();
    void installedFiles();
    void iconSizes_data();
    void iconSizes();
    void desktopEntryIsValid();
    void metainfoIsValid();
    void installedProgramStarts_data();
    void installedProgramStarts();

private:
    QString Root(const QString& relative = QString()) const { return FDir.path() + "/root/" + relative; }
    QTemporaryDir FDir;
    QString FDeb;
};

void TestPackage::initTestCase() {
    for (const char* tool :
         {"dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli", "lintian"})
        QVERIFY2(!Tool(tool).isEmpty(), tool); // scripts/setup installs them
    // The package of this build, as scripts/package makes it from its own build.
    const TRun cpack = Run(QStringLiteral(KOR_CPACK), {"-G", "DEB", "-B", FDir.path() + "/pkg", "--config",
                                                       QStringLiteral(KOR_BUILD_DIR "/CPackConfig.cmake")});
    QVERIFY2(cpack.Code == 0, qPrintable(cpack.Out));
    const QStringList debs = QDir(FDir.path() + "/pkg").entryList({"kor_*.deb"}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    FDeb = FDir.path() + "/pkg/" + debs.first();
    const TRun unpack = Run(Tool("dpkg-deb"), {"-x", FDeb, Root()});
    QVERIFY2(unpack.Code == 0, qPrintable(unpack.Out));
}

void TestPackage::dependenciesFromTheLibraries() {
    const TRun depends = Run(Tool("dpkg-deb"), {"--field", FDeb, "Depends"});
    QCOMPARE(depends.Code, 0);
    // Found by dpkg-shlibdeps from the linked libraries, plus the SVG plugin Qt loads.
    for (const char* package :
         {"libqt6widgets6", "libqt6dbus6", "liblnk1", "libglib2.0-0", "libxkbcommon0", "libc6", "libqt6svg6"})
        QVERIFY2(depends.Out.contains(QLatin1String(package)), qPrintable(package + (": " + depends.Out)));
}

void TestPackage::lintianFindsNoError() {
    const TRun lint = Run(Tool("lintian"), {"--fail-on", "error", FDeb});
    QVERIFY2(lint.Code == 0, qPrintable(lint.Out));
    QVERIFY2(!lint.Out.contains(QRegularExpression("^E: ", QRegularExpression::MultilineOption)),
             qPrintable(lint.Out));
}

void TestPackage::installedFiles_data() {
    QTest::addColumn<QString>("path");
    for (const char* p :
         {"usr/bin/kor", "usr/bin/korctl", "usr/share/kor/System/Hilfe/kor.html",
          "usr/share/kor/System/Bilder/korlogo.bmp", "usr/share/kor/System/Texte/Update.rtf",
          "usr/share/kor/System/Dateien/NotFound.ICO", "usr/share/kor/System/Dateien/ShowNodeExklusive.ICO",
          "usr/share/applications/kor.desktop", "usr/share/metainfo/" KOR_APPSTREAM_ID ".metainfo.xml",
          "usr/share/icons/hicolor/scalable/apps/kor.svg", "usr/share/man/man1/kor.1.gz",
          "usr/share/man/man1/korctl.1.gz", "usr/share/doc/kor/copyright", "usr/share/doc/kor/changelog.gz"})
        QTest::newRow(p) << QString(p);
}

void TestPackage::installedFiles() {
    QFETCH(QString, path);
    QVERIFY(QFileInfo(Root(path)).isFile());
    if (path.startsWith("usr/bin/"))
        QVERIFY(QFileInfo(Root(path)).isExecutable());
}

void TestPackage::iconSizes_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPackage::iconSizes() {
    QFETCH(int, size);
    const QString png = Root(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/kor.png").arg(size));
    QCOMPARE(PngSize(png), QSize(size, size));
}

void TestPackage::desktopEntryIsValid() {
    const QString file = Root("usr/share/applications/kor.desktop");
    const TRun check = Run(Tool("desktop-file-validate"), {file});
    QVERIFY2(check.Code == 0 && check.Out.trimmed().isEmpty(), qPrintable(check.Out));
    const QString text = QString::fromUtf8(ReadAll(file));
    // The window's class is the program's name (see main.cpp), and the entry starts the
    // installed program under its icon.
    for (const char* line : {"\nStartupWMClass=kor\n", "\nExec=kor\n", "\nIcon=kor\n",
                             "\nCategories=Utility;\n", "\nName[de]=", "\nComment[de]=", "\nKeywords[de]="})
        QVERIFY2(text.contains(QString::fromUtf8(line)), line);
}

void TestPackage::metainfoIsValid() {
    const QString file = Root("usr/share/metainfo/" KOR_APPSTREAM_ID ".metainfo.xml");
    const TRun check = Run(Tool("appstreamcli"), {"validate", "--no-net", file});
    QVERIFY2(check.Code == 0, qPrintable(check.Out));
    const QString text = QString::fromUtf8(ReadAll(file));
    QVERIFY(text.contains("<launchable type=\"desktop-id\">kor.desktop</launchable>"));
    QVERIFY(text.contains(QRegularExpression("<screenshot type=\"default\">\\s*<caption>")));
    QVERIFY(text.contains("<p xml:lang=\"de\">"));
    QVERIFY(text.contains("<release version=\"" KOR_VERSION "\""));
}

void TestPackage::installedProgramStarts_data() {
    QTest::addColumn<bool>("officeShare");
    QTest::newRow("own user folder in XDG_DATA_HOME") << false;
    QTest::newRow("office share from the administrator's System.ini") << true;
}

// The installed kor starts, makes or uses its user folder, shows its lists and, told to end,
// writes its settings and exits.
void TestPackage::installedProgramStarts() {
    QFETCH(bool, officeShare);
    TTestEnv env;
    // Nothing reaches the desktop session of the machine.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + env.Path() + "/no-bus"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QString userDir = env.Path() + "/home/.local/share/kor/";
    if (officeShare) {
        userDir = env.MakeDir("srv/kor") + "/";
        env.WriteFile("srv/kor/Ini/Rechte.INI", Crlf({"[@Default]", "Projekte=Schreiben"}));
        env.WriteFile("srv/kor/Listen/Std-Projekte.Liste", ListWith("Angebot"));
        env.WriteFile("etc/xdg/kor/System.ini",
                      Crlf({"[Optionen]", "UseStandardpfad=0", "Suchpfad=" + userDir}));
    }

    QProcess kor;
    kor.setProcessChannelMode(QProcess::ForwardedChannels);
    kor.start(Root("usr/bin/kor"));
    QVERIFY(kor.waitForStarted(60000));
    // Its single-instance socket is there before the window; the user folder comes with it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(env.Path() + "/runtime/kor3"), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(userDir + "Ini-User").isDir(), 120000);
    ::kill(pid_t(kor.processId()), SIGTERM);
    QVERIFY(kor.waitForFinished(120000));
    QCOMPARE(kor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kor.exitCode(), 0);

    for (const char* sub : {"Listen", "Listen-User", "Ini", "Ini-User", "Hilfe"})
        QVERIFY2(QFileInfo(userDir + sub).isDir(), sub);
    const TQZIniFile settings(userDir + "Ini-User/" + Login() + ".INI", false);
    QVERIFY(settings.SectionExists("Fenster"));
    QVERIFY(settings.ReadBool("ListenShow", officeShare ? "Projekte" : Login(), false));
    // The installed korctl reads the same folder.
    const TRun lists = Run(Root("usr/bin/korctl"), {"lists", "--dir", userDir});
    QCOMPARE(lists.Code, 0);
    QVERIFY2(
        lists.Out.startsWith("Anwender: " + Login() + "\nAdministrator: " + (officeShare ? "nein" : "ja")),
        qPrintable(lists.Out));
    if (officeShare)
        QVERIFY2(lists.Out.contains("Projekte\tSchreiben\tangezeigt"), qPrintable(lists.Out));
    // Nothing was written beside the program or below the installation.
    QCOMPARE(QDir(Root("usr/share/kor")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"System"});
    QCOMPARE(QDir(Root("usr/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"kor", "korctl"}));
    QCOMPARE(QFileInfo::exists(env.Path() + "/home/.local/share/kor"), !officeShare);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
