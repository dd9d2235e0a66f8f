/*
 * Data-driven Qt tests for the command-line helpers behind file associations. They cover extension
 * normalizing, field-code removal, and splitting a command into its program and its parameters.
 * They also cover the PATH search that turns a command into a program file. Each *_data slot fills
 * a table, and the slot of the same name fetches each row with QFETCH and compares the helper's
 * result. The last two tests write small scripts into a TTestEnv folder, with or without the
 * execute bit, and search a colon-separated folder list for them.
 */
#include "TestEnv.h"

#include "launch/AssociationRules.h"
#include "launch/ProgramSearch.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestAssociationRules : public QObject {
    Q_OBJECT
private slots:
    void normalizeExtension_data();
    void normalizeExtension();
    void removeFieldCodes_data();
    void removeFieldCodes();
    void extractProgram_data();
    void extractProgram();
    void extractCommandParams_data();
    void extractCommandParams();
    void searchOnPath();
    void programOfCommand();
};

// The result is the text after the last dot, or the whole input when there is no dot, with letter
// case untouched. For example, "archiv.tar.gz" gives "gz" and "report." gives an empty string.
void TestAssociationRules::normalizeExtension_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("bare") << "docx"
                          << "docx";
    QTest::newRow("leading dot") << ".docx"
                                 << "docx";
    QTest::newRow("file name") << "report.docx"
                               << "docx";
    QTest::newRow("letter case kept") << "DOCX"
                                      << "DOCX";
    QTest::newRow("last dot counts") << "archiv.tar.gz"
                                     << "gz";
    QTest::newRow("trailing dot") << "report."
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAssociationRules::normalizeExtension() {
    QFETCH(QString, ext);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizeExtension(ext), normalized);
}

void TestAssociationRules::removeFieldCodes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");
    // Only the codes go; the blanks around them stay. "a %f %F %u %U" loses four two-character
    // codes and keeps its four blanks, giving "a" followed by four spaces.
    QTest::newRow("file and url codes") << "a %f %F %u %U"
                                        << "a    ";
    QTest::newRow("icon, name, location") << "a %i%c%k"
                                          << "a ";
    QTest::newRow("deprecated codes") << "a %d%D%n%N%v%m"
                                      << "a ";
    QTest::newRow("windows placeholder") << "a %1"
                                         << "a ";
    // A code wrapped in double quotes is removed together with its quotes, so the blanks on both
    // sides remain: "a  b".
    QTest::newRow("quoted code with its quotes") << "a \"%f\" b"
                                                 << "a  b";
    QTest::newRow("quoted code inside an option") << "--file=\"%u\""
                                                  << "--file=";
    // "%%" turns into one "%", and the output is not scanned again. That is why "%%f" ends as "%f"
    // instead of being treated as the code %f.
    QTest::newRow("escaped percent") << "--zoom=100%%"
                                     << "--zoom=100%";
    QTest::newRow("escaped percent before a letter") << "%%f"
                                                     << "%f";
    QTest::newRow("quoted escaped percent") << "\"%%\""
                                            << "\"%\"";
    // A "%" with nothing after it is not a code and stays as written.
    QTest::newRow("lone trailing percent") << "a %"
                                           << "a %";
    QTest::newRow("no codes") << "/usr/bin/app -x"
                              << "/usr/bin/app -x";
}

void TestAssociationRules::removeFieldCodes() {
    QFETCH(QString, command);
    QFETCH(QString, result);
    QCOMPARE(RemoveFieldCodes(command), result);
}

void TestAssociationRules::extractProgram_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::newRow("quoted with blank") << "\"/opt/My App/bin/app\" --new %U"
                                       << "/opt/My App/bin/app";
    QTest::newRow("quoted, quoted code") << "\"/usr/bin/app\" \"%f\""
                                         << "/usr/bin/app";
    QTest::newRow("quoted alone") << "\"/usr/bin/app\""
                                  << "/usr/bin/app";
    QTest::newRow("quoted bare name") << "\"app\" %f"
                                      << "app";
    QTest::newRow("quoted with escapes") << "\"/opt/a \\\"b\\\" \\$c\\\\/run\" %f"
                                         << "/opt/a \"b\" $c\\/run";
    QTest::newRow("quoted with escaped percent") << "\"/opt/100%% echt/run\" %f"
                                                 << "/opt/100% echt/run";
    QTest::newRow("leading blanks trimmed") << "  \"/usr/bin/app\" %f"
                                            << "/usr/bin/app";
    // Without quotes the program is the first blank-delimited word. A wrapper such as env is
    // returned itself and not looked through.
    QTest::newRow("unquoted with code") << "/usr/bin/gimp %U"
                                        << "/usr/bin/gimp";
    QTest::newRow("unquoted alone") << "/usr/bin/gimp"
                                    << "/usr/bin/gimp";
    QTest::newRow("unquoted with options") << "/usr/bin/app --new-window -x %u"
                                           << "/usr/bin/app";
    QTest::newRow("unquoted, quoted code") << "/usr/bin/app \"%F\""
                                           << "/usr/bin/app";
    QTest::newRow("bare name") << "firefox %u"
                               << "firefox";
    QTest::newRow("env wrapper") << "env A=1 /usr/bin/app %f"
                                 << "env";
    // A command made only of a field code, or an empty one, has no program.
    QTest::newRow("code only") << "%f"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    // On the Windows form, an unquoted text ending a word in ".exe" (in any letter case) is the
    // program even when it contains blanks. This holds whether the ".exe" comes before a blank or
    // at the very end.
    QTest::newRow("exe after the blank") << "C:\\Program Files\\App\\app.exe /x %1"
                                         << "C:\\Program Files\\App\\app.exe";
    QTest::newRow("exe in any case") << "C:\\Program Files\\App\\APP.EXE -x"
                                     << "C:\\Program Files\\App\\APP.EXE";
    QTest::newRow("exe at the end") << "C:\\Program Files\\App\\app.exe"
                                    << "C:\\Program Files\\App\\app.exe";
    QTest::newRow("exe before the blank") << "notepad.exe /p %1"
                                          << "notepad.exe";
}

void TestAssociationRules::extractProgram() {
    QFETCH(QString, command);
    QFETCH(QString, program);
    QCOMPARE(ExtractProgram(command), program);
}

void TestAssociationRules::extractCommandParams_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("params");
    // With a quoted program, the parameters are everything after the closing quote, untrimmed and
    // with field codes removed. " --new %U" becomes " --new ". If the quote is never closed, the
    // parameters are empty.
    QTest::newRow("quoted, rest untrimmed") << "\"/opt/My App/app\" --new %U"
                                            << " --new ";
    QTest::newRow("quoted, quoted code") << "\"/opt/My App/app\" \"%f\""
                                         << " ";
    QTest::newRow("quoted alone") << "\"/opt/My App/app\""
                                  << "";
    QTest::newRow("quoted with escaped quote") << "\"/opt/a \\\"q\\\" b/app\" -x"
                                               << " -x";
    QTest::newRow("quoted, escaped percent") << "\"/usr/bin/app\" --zoom=50%%"
                                             << " --zoom=50%";
    QTest::newRow("unclosed quote") << "\"/usr/bin/app -x"
                                    << "";
    // Unquoted, the first word and its following blank are dropped, and codes are removed from the
    // rest. "gimp -n %f" gives "-n ", and a lone code gives "".
    QTest::newRow("unquoted, only a code") << "/usr/bin/gimp %U"
                                           << "";
    QTest::newRow("unquoted alone") << "/usr/bin/gimp"
                                    << "";
    QTest::newRow("unquoted with options") << "gimp -n %f"
                                           << "-n ";
    // Quotes that do not surround a field code are kept as they are in the parameters.
    QTest::newRow("env wrapper") << "env FOO=\"a b\" prog %f"
                                 << "FOO=\"a b\" prog ";
    // After an .exe program the quoted placeholder "%1" is removed together with its quotes,
    // leaving "/x ".
    QTest::newRow("exe after the blank") << "C:\\Program Files\\App\\app.exe /x \"%1\""
                                         << "/x ";
    QTest::newRow("exe before the blank") << "notepad.exe /p %1"
                                          << "/p ";
}

void TestAssociationRules::extractCommandParams() {
    QFETCH(QString, command);
    QFETCH(QString, params);
    QCOMPARE(ExtractCommandParams(command), params);
}

namespace {

// Writes a two-line shell script and sets owner read/write, adding owner execute only when asked.
// It returns the script's full path.
QString MakeProgram(const TTestEnv& env, const QString& relative, bool executable) {
    const QString p = env.WriteFile(relative, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(p, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        : QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

} // namespace

// A file without the execute bit and a folder of the same name are both passed over, so each name
// is found only in b.
void TestAssociationRules::searchOnPath() {
    TTestEnv env;
    const QString a = env.MakeDir("a");
    const QString b = env.MakeDir("b");
    MakeProgram(env, "a/tool", false); // not executable: passed over
    const QString tool = MakeProgram(env, "b/tool", true);
    env.MakeDir("a/dirtool");
    const QString dirTool = MakeProgram(env, "b/dirtool", true);
    const QString cwdTool = MakeProgram(env, "cwdtool", true);
    // The list mixes a relative entry, an empty entry, a with a trailing slash, and b. The first
    // three must not yield a hit.
    const QString path = "rel::" + a + "/:" + b;

    QCOMPARE(ProgramSearch::FindOnPath("tool", path), tool);
    QCOMPARE(ProgramSearch::FindOnPath("dirtool", path), dirTool);
    QCOMPARE(ProgramSearch::FindOnPath("missing", path), QString());
    // An empty program name finds nothing, even though the list contains empty and relative
    // entries.
    QCOMPARE(ProgramSearch::FindOnPath("", path), QString());

    // Neither the current directory nor a relative folder of the list stands in for a folder.
    const QString old = QDir::currentPath();
    // The working directory is restored before the QCOMPAREs. A failing compare returns from the
    // slot, which would otherwise leave the process inside the scratch folder.
    QVERIFY(QDir::setCurrent(env.Path()));
    const QString fromCwd1 = ProgramSearch::FindOnPath("cwdtool", path);
    const QString fromCwd2 = ProgramSearch::FindOnPath("cwdtool", ".:" + b);
    QDir::setCurrent(old);
    QCOMPARE(fromCwd1, QString());
    QCOMPARE(fromCwd2, QString());
    // Proves the script really is executable, so the empty results above come from the search
    // rules and not from permissions.
    QVERIFY(QFileInfo(cwdTool).isExecutable());
}

// ProgramOfCommand extracts the program from a command. It searches the folder list only for a
// bare name, and returns a name that contains a path unchanged.
void TestAssociationRules::programOfCommand() {
    TTestEnv env;
    const QString bin = env.MakeDir("bin");
    const QString tool = MakeProgram(env, "bin/tool", true);
    // The first folder of the list has no tool, so the hit must come from the second folder.
    const QString path = "/nirgends:" + bin;
    QCOMPARE(ProgramOfCommand("tool --x %f", path), tool);
    QCOMPARE(ProgramOfCommand("\"tool\" %f", path), tool);
    QCOMPARE(ProgramOfCommand("  tool", path), tool);
    // A path is taken as it stands, even when it does not exist.
    QCOMPARE(ProgramOfCommand("/opt/fehlt/app %f", path), QString("/opt/fehlt/app"));
    // An unknown name, a command holding only a code, and an empty command all give an empty
    // result.
    QCOMPARE(ProgramOfCommand("missing %f", path), QString());
    QCOMPARE(ProgramOfCommand("%f", path), QString());
    QCOMPARE(ProgramOfCommand("", path), QString());
}

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestAssociationRules)
#include "tst_associationrules.moc"
