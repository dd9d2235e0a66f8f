#include "TestEnv.h"

#include "launch/DesktopApps.h"
#include "launch/XdgAssociations.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Plain literals: moc loses its way in a raw string placed before the test class.
const char* const MimePackage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-kor-user\"><glob pattern=\"*.koruser\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-sys\"><glob pattern=\"*.korsys\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-legacy\"><glob pattern=\"*.korlegacy\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-desk\"><glob pattern=\"*.kordesk\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-removed\"><glob pattern=\"*.korremoved\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-gone\"><glob pattern=\"*.korgone\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-bare\"><glob pattern=\"*.korbare\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-parent\"><glob pattern=\"*.korparent\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-child\">\n"
    "    <sub-class-of type=\"application/x-kor-parent\"/><glob pattern=\"*.korchild\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"application/x-kor-ghost\"><glob pattern=\"*.korghost\"/></mime-type>\n"
    "  <mime-type type=\"application/x-kor-none\"><glob pattern=\"*.kornone\"/></mime-type>\n"
    "</mime-info>\n";

} // namespace

// GIO reads the XDG folders once per process: the whole fixture is built before the first lookup,
// with one MIME type per case.
class TestXdgAssociations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void extensionForms_data();
    void extensionForms();
    void mimeTypeOfExtension();
    void fileWithoutExtensionAsOpeningDecides();

private:
    QString Program(const QString& relative) const;
    void WriteDesktopFile(const QString& id, const QString& exec, const QString& mimeTypes) const;

    std::unique_ptr<TTestEnv> FEnv;
    QString FBase;
};

QString TestXdgAssociations::Program(const QString& relative) const {
    const QString p = FEnv->WriteFile(relative, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return p;
}

void TestXdgAssociations::WriteDesktopFile(const QString& id, const QString& exec,
                                           const QString& mimeTypes) const {
    QString text = "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\n";
    if (!mimeTypes.isEmpty())
        text += "MimeType=" + mimeTypes + "\n";
    FEnv->WriteFile("usr/share/applications/" + id + ".desktop", text.toUtf8());
}

void TestXdgAssociations::initTestCase() {
    FEnv = std::make_unique<TTestEnv>();
    FBase = FEnv->Path();
    qputenv("XDG_CURRENT_DESKTOP", "KorTest");

    FEnv->WriteFile("usr/share/mime/packages/kor-test.xml", MimePackage);
    const int rc = QProcess::execute("update-mime-database", {FBase + "/usr/share/mime"});
    QVERIFY2(rc == 0, "update-mime-database (package shared-mime-info) failed or is missing");

    const QString user = Program("my apps/user app");
    WriteDesktopFile("kor-userapp", '"' + user + "\" --new-window %U", "application/x-kor-user;");
    WriteDesktopFile("kor-sysapp", Program("bin/sysapp") + " -o \"%f\"",
                     "application/x-kor-user;application/x-kor-sys;");
    WriteDesktopFile("kor-otherapp", Program("bin/otherapp") + " %f",
                     "application/x-kor-sys;application/x-kor-legacy;application/x-kor-removed;"
                     "application/x-kor-gone;application/x-kor-ghost;");
    WriteDesktopFile("kor-legacyapp", Program("bin/legacyapp") + " --legacy %u", "");
    WriteDesktopFile("kor-deskapp", Program("bin/deskapp") + " %F", "");
    Program("bin2/kor-bare-tool");
    WriteDesktopFile("kor-bareapp", "kor-bare-tool --open %F", "application/x-kor-bare;");
    WriteDesktopFile("kor-parentapp", Program("bin/parentapp") + " %f",
                     "application/x-kor-parent;application/x-kor-removed;");
    WriteDesktopFile("kor-ghost", FBase + "/bin/fehlt %f", "application/x-kor-ghost;");

    // GIO learns the MimeType lines of desktop files from this index only, as on an installed system.
    QVERIFY2(QProcess::execute("update-desktop-database", {FBase + "/usr/share/applications"}) == 0,
             "update-desktop-database (package desktop-file-utils) failed or is missing");

    FEnv->WriteFile("usr/share/applications/defaults.list",
                    "[Default Applications]\napplication/x-kor-legacy=kor-legacyapp.desktop\n");
    FEnv->WriteFile("etc/xdg/mimeapps.list", "[Default Applications]\n"
                                             "application/x-kor-user=kor-sysapp.desktop\n"
                                             "application/x-kor-sys=kor-sysapp.desktop\n");
    FEnv->WriteFile("home/.config/mimeapps.list", "[Default Applications]\n"
                                                  "application/x-kor-user=kor-userapp.desktop\n"
                                                  "application/x-kor-desk=kor-userapp.desktop\n"
                                                  "application/x-kor-ghost=kor-ghost.desktop\n"
                                                  "text/plain=kor-otherapp.desktop\n"
                                                  "[Removed Associations]\n"
                                                  "application/x-kor-removed=kor-otherapp.desktop\n"
                                                  "application/x-kor-gone=kor-otherapp.desktop\n");
    FEnv->WriteFile("home/.config/kortest-mimeapps.list",
                    "[Default Applications]\napplication/x-kor-desk=kor-deskapp.desktop\n");

    qputenv("PATH", QFile::encodeName(FBase + "/bin2:") + qgetenv("PATH"));
}

void TestXdgAssociations::lookup_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("params");
    const QString user = FBase + "/my apps/user app";
    const QString bin = FBase + "/bin/";
    QTest::newRow("user choice over system default") << "koruser" << user << '"' + user + "\" --new-window %U"
                                                     << " --new-window ";
    QTest::newRow("system default over listing desktop file")
        << "korsys" << bin + "sysapp" << bin + "sysapp -o \"%f\""
        << "-o ";
    QTest::newRow("default from defaults.list")
        << "korlegacy" << bin + "legacyapp" << bin + "legacyapp --legacy %u"
        << "--legacy ";
    QTest::newRow("desktop-specific user list first") << "kordesk" << bin + "deskapp" << bin + "deskapp %F"
                                                      << "";
    QTest::newRow("removed association passed over")
        << "korremoved" << bin + "parentapp" << bin + "parentapp %f"
        << "";
    QTest::newRow("only association removed") << "korgone"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("type only in a desktop file, bare name on PATH")
        << "korbare" << FBase + "/bin2/kor-bare-tool"
        << "kor-bare-tool --open %F"
        << "--open ";
    QTest::newRow("application of the parent type") << "korchild" << bin + "parentapp" << bin + "parentapp %f"
                                                    << "";
    QTest::newRow("default whose program is missing") << "korghost" << bin + "otherapp" << bin + "otherapp %f"
                                                      << "";
    QTest::newRow("type without application") << "kornone"
                                              << ""
                                              << ""
                                              << "";
    QTest::newRow("unknown extension") << "korunbekannt"
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("empty extension") << ""
                                     << ""
                                     << ""
                                     << "";
}

void TestXdgAssociations::lookup() {
    QFETCH(QString, ext);
    QFETCH(QString, program);
    QFETCH(QString, command);
    QFETCH(QString, params);
    QString fullCommand = "alt", paramsOnly = "alt";
    QCOMPARE(TXdgAssociations().GetAssociatedProgram(ext, fullCommand, paramsOnly), program);
    QCOMPARE(fullCommand, command);
    QCOMPARE(paramsOnly, params);
}

void TestXdgAssociations::extensionForms_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("found");
    QTest::newRow("upper case") << "KORUSER" << true;
    QTest::newRow("leading dot") << ".koruser" << true;
    QTest::newRow("file name") << "report.koruser" << true;
    QTest::newRow("several dots") << "a.b.KorUser" << true;
    QTest::newRow("trailing dot") << "koruser." << false;
}

void TestXdgAssociations::extensionForms() {
    QFETCH(QString, ext);
    QFETCH(bool, found);
    const TXdgAssociations lookup;
    QString command, params, expectedCommand, expectedParams;
    const QString expected = lookup.GetAssociatedProgram("koruser", expectedCommand, expectedParams);
    QVERIFY(!expected.isEmpty());
    const QString program = lookup.GetAssociatedProgram(ext, command, params);
    if (found) {
        QCOMPARE(program, expected);
        QCOMPARE(command, expectedCommand);
        QCOMPARE(params, expectedParams);
    } else {
        QVERIFY(program.isEmpty() && command.isEmpty() && params.isEmpty());
    }
}

void TestXdgAssociations::mimeTypeOfExtension() {
    QCOMPARE(TXdgAssociations::MimeTypeOfExtension("korchild"), QString("application/x-kor-child"));
    QCOMPARE(TXdgAssociations::MimeTypeOfExtension("KORCHILD"), QString("application/x-kor-child"));
    QCOMPARE(TXdgAssociations::MimeTypeOfExtension("korunbekannt"), QString());
}

void TestXdgAssociations::fileWithoutExtensionAsOpeningDecides() {
    const QString file = FEnv->WriteFile("docs/LIESMICH", "Hallo Welt\n");
    const TXdgAssociations lookup;
    QString command, params;
    // By its content a text file, as opening it sees it.
    QCOMPARE(lookup.GetAssociatedProgramForFile(file, command, params), FBase + "/bin/otherapp");
    QCOMPARE(command, FBase + "/bin/otherapp %f");
    QCOMPARE(DesktopApps::DefaultForType(DesktopApps::MimeTypeOfFile(file)).Program, FBase + "/bin/otherapp");
    // A file with a known extension answers as its extension does.
    const QString user = FEnv->WriteFile("docs/bericht.koruser", "x");
    QCOMPARE(lookup.GetAssociatedProgramForFile(user, command, params), FBase + "/my apps/user app");
}

QTEST_GUILESS_MAIN(TestXdgAssociations)
#include "tst_xdgassociations.moc"
