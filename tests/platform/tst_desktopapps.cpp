#include "RecorderScript.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "launch/DesktopApps.h"
#include "launch/ProcessStarter.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// (No raw string here: moc does not read past one.)
const char* const MimePackage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-kor-launch\"><glob pattern=\"*.korlaunch\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-nobody\"><glob pattern=\"*.kornobody\"/></mime-type>\n"
    "</mime-info>\n";

} // namespace

// GIO reads the XDG folders and the desktop names once per process: the whole fixture is built
// before the first lookup. The desktop entries start recorder scripts, never a real program.
class TstDesktopApps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void fromExec_data();
    void fromExec();
    void desktopApplications();
    void terminalOfDebianAlternative();
    void settingsOfTheRunningDesktop();
    void applicationsForAFile();
    void openDocument();
    void openAddress();
    void openWithoutApplication_data();
    void openWithoutApplication();
    void fileInShellTextStaysAFileName();
    void helpTopicReachesTheBrowser();

private:
    void DesktopFile(const QString& id, const QString& name, const QString& exec, const QString& extra) const;
    TRecorderScript* Recorder(const QString& name);

    std::unique_ptr<TTestEnv> FEnv;
    QString FBase;
    std::map<QString, std::unique_ptr<TRecorderScript>> FRecorders;
};

TRecorderScript* TstDesktopApps::Recorder(const QString& name) {
    auto& r = FRecorders[name];
    if (!r)
        r = std::make_unique<TRecorderScript>(FBase + "/my bin/" + name, FBase + "/records/" + name);
    return r.get();
}

void TstDesktopApps::DesktopFile(const QString& id, const QString& name, const QString& exec,
                                 const QString& extra) const {
    FEnv->WriteFile(
        "usr/share/applications/" + id,
        ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra).toUtf8());
}

void TstDesktopApps::initTestCase() {
    FEnv = std::make_unique<TTestEnv>();
    FBase = FEnv->Path();
    qputenv("XDG_CURRENT_DESKTOP", "KorTest:XFCE");
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + FBase + "/no-bus"));

    FEnv->WriteFile("usr/share/mime/packages/kor-launch.xml", MimePackage);
    QCOMPARE(QProcess::execute("update-mime-database", {FBase + "/usr/share/mime"}), 0);

    // Exec lines start the recorders by their full path, which has a blank in it.
    const auto exec = [this](const QString& name, const QString& args) {
        return "\"" + Recorder(name)->Path() + "\"" + (args.isEmpty() ? "" : " " + args);
    };
    DesktopFile("kor-editor.desktop", "Kor Editor", exec("editor", "--new-window %U"),
                "Icon=accessories-text-editor\nMimeType=text/plain;application/x-kor-launch;\n");
    DesktopFile("kor-files.desktop", "Kor Dateien", exec("files", "--select=%u"),
                "MimeType=inode/directory;\n");
    DesktopFile("kor-opener.desktop", "Kor Öffner", exec("opener", "--open %f"),
                "Icon=kor-opener\nMimeType=application/x-kor-launch;\n");
    DesktopFile("kor-hidden.desktop", "Versteckt", exec("hidden", "%f"),
                "NoDisplay=true\nMimeType=application/x-kor-launch;\n");
    DesktopFile("kor-url.desktop", "Kor Adressen", exec("url", "%u"),
                "MimeType=x-scheme-handler/korlaunch;\n");
    DesktopFile("kor-browser.desktop", "Kor Browser", exec("browser", "%U"),
                "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    DesktopFile("kor-term.desktop", "Kor Terminal", exec("kor-term", ""),
                "Icon=kor-term\nCategories=System;TerminalEmulator;\n");
    // An editor that hands the file to a shell inside a quoted argument.
    FEnv->MakeDir("shell-work");
    DesktopFile("kor-shell.desktop", "Kor Shell", "/bin/sh -c \"cat %f > shell-out\"",
                "Path=" + FBase + "/shell-work\n");
    DesktopFile("org.gnome.Settings.desktop", "GNOME-Einstellungen", exec("gnome-settings", ""),
                "Icon=org.gnome.Settings\n");
    DesktopFile("xfce-settings-manager.desktop", "Xfce-Einstellungen", exec("xfce-settings", "--overview"),
                "");
    // GIO learns which applications list a type from the cache that desktop installs write.
    QVERIFY2(QProcess::execute("update-desktop-database", {FBase + "/usr/share/applications"}) == 0,
             "update-desktop-database (package desktop-file-utils) failed or is missing");
    FEnv->WriteFile("home/.config/mimeapps.list", "[Default Applications]\n"
                                                  "text/plain=kor-editor.desktop\n"
                                                  "inode/directory=kor-files.desktop\n"
                                                  "application/x-kor-launch=kor-opener.desktop\n"
                                                  "x-scheme-handler/korlaunch=kor-url.desktop\n"
                                                  "x-scheme-handler/http=kor-browser.desktop\n");

    // Debian's alternative points at a wrapper script of the terminal.
    Recorder("kor-term.wrapper");
    QVERIFY(QFile::link(FBase + "/my bin/kor-term.wrapper", FBase + "/my bin/x-terminal-emulator"));
    qputenv("PATH", QFile::encodeName(FBase + "/my bin:") + qgetenv("PATH"));
}

void TstDesktopApps::init() {
    for (const auto& [name, rec] : FRecorders)
        rec->Reset();
}

void TstDesktopApps::fromExec_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("filePrefix");
    QTest::addColumn<QString>("fileSuffix");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("plain") << "gedit %U"
                           << "gedit" << QStringList() << ""
                           << "" << QStringList();
    QTest::newRow("quoted program, options around") << "\"/opt/my app/x\" --a %f --b \"c d\""
                                                    << "/opt/my app/x" << QStringList{"--a"} << ""
                                                    << "" << QStringList{"--b", "c d"};
    QTest::newRow("glued file code") << "x --file=%f:1"
                                     << "x" << QStringList() << "--file="
                                     << ":1" << QStringList();
    QTest::newRow("literal percent") << "x %%f 50%% %U"
                                     << "x" << QStringList{"%f", "50%"} << ""
                                     << "" << QStringList();
    QTest::newRow("other field codes") << "x %i %c %k %u"
                                       << "x" << QStringList{"--icon", "ic", "Kor App", "/loc.desktop"} << ""
                                       << "" << QStringList();
    QTest::newRow("second file code vanishes") << "x %f %F"
                                               << "x" << QStringList() << ""
                                               << "" << QStringList();
    QTest::newRow("flatpak") << "/usr/bin/flatpak run --file-forwarding org.x.App @@u %U @@"
                             << "/usr/bin/flatpak"
                             << QStringList{"run", "--file-forwarding", "org.x.App", "@@u"} << ""
                             << "" << QStringList{"@@"};
    QTest::newRow("no file code") << "xterm -ls"
                                  << "xterm" << QStringList{"-ls"} << ""
                                  << "" << QStringList();
    QTest::newRow("open quote") << "x \"a %f"
                                << "" << QStringList() << ""
                                << "" << QStringList();
    QTest::newRow("empty") << ""
                           << "" << QStringList() << ""
                           << "" << QStringList();
}

void TstDesktopApps::fromExec() {
    QFETCH(QString, exec);
    QFETCH(QString, program);
    QFETCH(QStringList, before);
    QFETCH(QString, filePrefix);
    QFETCH(QString, fileSuffix);
    QFETCH(QStringList, after);
    const TDesktopApp app = DesktopApps::FromExec(exec, "Kor App", "ic", "/loc.desktop");
    QCOMPARE(app.Program, program);
    QCOMPARE(app.ArgsBefore, before);
    QCOMPARE(app.FilePrefix, filePrefix);
    QCOMPARE(app.FileSuffix, fileSuffix);
    QCOMPARE(app.ArgsAfter, after);
}

void TstDesktopApps::desktopApplications() {
    const TProcessStarter starter;
    const TDesktopApp editor = starter.DesktopApplication(TDesktopRole::TextEditor);
    QCOMPARE(editor.Id, QStringLiteral("kor-editor.desktop"));
    QCOMPARE(editor.Name, QStringLiteral("Kor Editor"));
    QCOMPARE(editor.Icon, QStringLiteral("accessories-text-editor"));
    QCOMPARE(editor.Program, Recorder("editor")->Path());
    QCOMPARE(editor.ArgsBefore, QStringList{"--new-window"});
    QVERIFY(editor.Default);

    const TDesktopApp files = starter.DesktopApplication(TDesktopRole::FileManager);
    QCOMPARE(files.Name, QStringLiteral("Kor Dateien"));
    QCOMPARE(files.Program, Recorder("files")->Path());
    QCOMPARE(files.FilePrefix, QStringLiteral("--select="));
}

void TstDesktopApps::terminalOfDebianAlternative() {
    const TDesktopApp term = TProcessStarter().DesktopApplication(TDesktopRole::Terminal);
    QCOMPARE(term.Program, QStringLiteral("x-terminal-emulator"));
    QCOMPARE(term.Name, QStringLiteral("Kor Terminal"));
    QCOMPARE(term.Icon, QStringLiteral("kor-term"));
    QVERIFY(term.Arguments().isEmpty());
}

void TstDesktopApps::settingsOfTheRunningDesktop() {
    // Both settings programs are installed; the running desktop (XFCE) decides.
    TProcessStarter starter;
    const TDesktopApp settings = starter.DesktopApplication(TDesktopRole::Settings);
    QCOMPARE(settings.Name, QStringLiteral("Xfce-Einstellungen"));
    QCOMPARE(settings.Icon, QStringLiteral("preferences-system"));
    QVERIFY(starter.Start(settings.Program, settings.Arguments(), QString()));
    QVERIFY(Recorder("xfce-settings")->Wait());
    QCOMPARE(Recorder("xfce-settings")->Args(), QStringList{"--overview"});
}

void TstDesktopApps::applicationsForAFile() {
    const QString file = FEnv->WriteFile("docs/a.korlaunch", "x");
    const TProcessStarter starter;
    const QList<TDesktopApp> apps = starter.Applications(file);
    QStringList names;
    for (const TDesktopApp& a : apps)
        names << a.Name + (a.Default ? "*" : "");
    // The default first, the other listed application after it, hidden ones left out.
    QCOMPARE(names, (QStringList{"Kor Öffner*", "Kor Editor"}));
    QCOMPARE(starter.DefaultApplication(file).Id, QStringLiteral("kor-opener.desktop"));
    QCOMPARE(apps.first().Arguments(file), (QStringList{"--open", file}));
    QVERIFY(starter.DefaultApplication(FEnv->WriteFile("docs/a.kornobody", "x")).IsEmpty());
    QVERIFY(starter.Applications(FBase + "/docs/a.kornobody").isEmpty());
}

void TstDesktopApps::openDocument() {
    const QString file = FEnv->WriteFile("docs/it's \"a\" b $x;-1.korlaunch", "x");
    QVERIFY(TProcessStarter().OpenDefault(file));
    QVERIFY(Recorder("opener")->Wait());
    QCOMPARE(Recorder("opener")->Args(), (QStringList{"--open", file}));
}

void TstDesktopApps::openAddress() {
    QVERIFY(TProcessStarter().OpenDefault("korlaunch:suche?q=a b&x=1"));
    QVERIFY(Recorder("url")->Wait());
    QCOMPARE(Recorder("url")->Args(), QStringList{"korlaunch:suche?q=a%20b&x=1"});
}

void TstDesktopApps::openWithoutApplication_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("type without application") << "<b>/docs/b.kornobody";
    QTest::newRow("scheme without application") << "kor-niemand:x";
    QTest::newRow("relative path") << "docs/b.kornobody";
}

void TstDesktopApps::openWithoutApplication() {
    QFETCH(QString, target);
    FEnv->WriteFile("docs/b.kornobody", "x");
    QVERIFY(!TProcessStarter().OpenDefault(target.replace("<b>", FBase)));
}

void TstDesktopApps::fileInShellTextStaysAFileName() {
    const QString work = FBase + "/shell-work/";
    const QString file = FEnv->WriteFile("docs/a $(touch pwned) 'b'.txt", "Inhalt");
    const TDesktopApp app = DesktopApps::ById("kor-shell.desktop");
    QCOMPARE(app.Program, QStringLiteral("/bin/sh"));
    QVERIFY(app.FileQuoted);

    // As GIO starts it.
    QVERIFY(TProcessStarter().StartApplication(app, file, QString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(work + "shell-out").size() > 0, 120000);
    QCOMPARE(ReadAll(work + "shell-out"), QByteArray("Inhalt"));
    QVERIFY(!QFileInfo::exists(work + "pwned"));

    // As the elevation helper is given it: the same arguments, run here without elevation.
    QVERIFY(QFile::remove(work + "shell-out"));
    QProcess sh;
    sh.setWorkingDirectory(work);
    sh.start(app.Program, app.Arguments(file));
    QVERIFY(sh.waitForFinished(120000));
    QCOMPARE(ReadAll(work + "shell-out"), QByteArray("Inhalt"));
    QVERIFY(!QFileInfo::exists(work + "pwned"));
}

void TstDesktopApps::helpTopicReachesTheBrowser() {
    const QByteArray topic = "file:///opt/kor/System/Hilfe/kor.html#10";
    QVERIFY(DesktopApps::LaunchInBrowser(topic));
    QVERIFY(Recorder("browser")->Wait());
    QCOMPARE(Recorder("browser")->Args(), QStringList{QString::fromLatin1(topic)});
}

QTEST_GUILESS_MAIN(TstDesktopApps)
#include "tst_desktopapps.moc"
