/*
 * Qt Test cases that drive the launcher's Start, OpenWith and special-folder lookups and check
 * what the fixture's fake starter and fake UI recorded. init builds a fresh TLauncherFixture
 * before every test function and cleanup drops it, so files, answers and recorded calls never
 * carry over from one row to the next. The data tables hold "<b>" and "<f>" markers, which are
 * replaced by the fixture's base folder or the file path both before the call and before
 * comparing. Results are read back from Starter.Kinds, Starter.Calls, Starter.Log and the choosers
 * shown by the fake UI.
 */
#include "LauncherFixture.h"

#include "settings/QZIniFile.h"

#include <QFile>
#include <QtTest>

#include <memory>

// Starting a target itself: documents, programs, addresses, the fallbacks and the chooser.
class TstPgmExternStart : public QObject {
    Q_OBJECT
private slots:
    void init() { F = std::make_unique<TLauncherFixture>(); }
    void cleanup() { F.reset(); }

    void startTarget_data();
    void startTarget();
    void fallbackChain_data();
    void fallbackChain();
    void openWith();
    void openWithCancelled();
    void specialFolder();

private:
    // Owned fixture; it is null between cleanup and the next init, so test functions may only use
    // it inside a test.
    std::unique_ptr<TLauncherFixture> F;
};

// The columns target, par, pfad and runAs are passed to Start; kind is the one call the starter
// must record, with its expected program, arguments and working folder.
void TstPgmExternStart::startTarget_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("runAs");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("dir");
    // <b> is the base folder; targets are below it unless they start with a letter scheme.

    QTest::newRow("program with parameters")
        << "<b>/bin/tool"
        << "-v \"a b\" c\\ d"
        << "" << false << "Start"
        << "<b>/bin/tool" << QStringList{"-v", "a b", "c d"} << "<b>/bin";
    // A given pfad becomes the working folder; compare the first row, where pfad is empty and the
    // folder of the program, <b>/bin, is used.
    QTest::newRow("program with working directory") << "<b>/bin/tool"
                                                    << ""
                                                    << "<b>/docs" << false << "Start"
                                                    << "<b>/bin/tool" << QStringList() << "<b>/docs";
    // The whole parameter names a file that startTarget creates, so quotes and blanks inside it
    // are not split and it stays one argument.
    QTest::newRow("parameter naming a file stays one")
        << "<b>/bin/tool"
        << "<b>/docs/it's \"a\" b.txt"
        << "" << false << "Start"
        << "<b>/bin/tool" << QStringList{"<b>/docs/it's \"a\" b.txt"} << "<b>/bin";
    // A leading quote makes the parameter split like a shell line: backslash-escaped quotes stay
    // in the word, so this yields two arguments.
    QTest::newRow("parameter starting with a quote is split")
        << "<b>/bin/tool"
        << "\"<b>/docs/it's \\\"a\\\" b.txt\" -n"
        << "" << false << "Start"
        << "<b>/bin/tool" << QStringList{"<b>/docs/it's \"a\" b.txt", "-n"} << "<b>/bin";
    QTest::newRow("document") << "<b>/docs/a.txt"
                              << ""
                              << "" << false << "OpenDefault"
                              << "<b>/docs/a.txt" << QStringList() << "";
    QTest::newRow("address") << "https://example.org/?q=a b"
                             << ""
                             << "" << false << "OpenDefault"
                             << "https://example.org/?q=a b" << QStringList() << "";
    QTest::newRow("mail address") << "mailto:anna@example.org"
                                  << ""
                                  << "" << false << "OpenDefault"
                                  << "mailto:anna@example.org" << QStringList() << "";
    QTest::newRow("www address") << "www.example.org"
                                 << ""
                                 << "" << false << "OpenDefault"
                                 << "http://www.example.org" << QStringList() << "";
    // A bare name with no folder is handed on unchanged and gets no working folder.
    QTest::newRow("program name on PATH") << "korprog"
                                          << "--x"
                                          << "" << false << "Start"
                                          << "korprog" << QStringList{"--x"} << "";
    // In this fixture the drive placeholder resolves to <b>/stick, and the program's own folder
    // becomes the working folder.
    QTest::newRow("drive placeholder") << "$myDrive$/Tools/x.sh"
                                       << ""
                                       << "" << false << "Start"
                                       << "<b>/stick/Tools/x.sh" << QStringList() << "<b>/stick/Tools";
    QTest::newRow("environment variable") << "%KOR_TEST_DOCS%/a.txt"
                                          << ""
                                          << "" << false << "OpenDefault"
                                          << "<b>/docs/a.txt" << QStringList() << "";
    // Both "trail.txt " and "trail.txt" exist, so the name with the trailing blank is kept
    // exactly.
    QTest::newRow("document named with a trailing blank") << "<b>/docs/trail.txt "
                                                          << ""
                                                          << "" << false << "OpenDefault"
                                                          << "<b>/docs/trail.txt " << QStringList() << "";
    // No file has blanks around its name, so the stored path is trimmed before opening.
    QTest::newRow("blanks around a stored path") << " <b>/docs/a.txt "
                                                 << ""
                                                 << "" << false << "OpenDefault"
                                                 << "<b>/docs/a.txt" << QStringList() << "";
    // runAs switches the call kind to StartElevated; program, arguments and folder are worked out
    // as for a plain start.
    QTest::newRow("elevated program") << "<b>/bin/tool"
                                      << "-v"
                                      << "" << true << "StartElevated"
                                      << "<b>/bin/tool" << QStringList{"-v"} << "<b>/bin";
}

void TstPgmExternStart::startTarget() {
    QFETCH(QString, target);
    QFETCH(QString, par);
    QFETCH(QString, pfad);
    QFETCH(bool, runAs);
    QFETCH(QString, kind);
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, dir);
    // Every file a row names must exist before Start, since existence decides between keeping a
    // parameter whole and splitting it.
    F->Exe("bin/tool");
    F->Exe("stick/Tools/x.sh");
    F->Doc("docs/a.txt");
    F->Doc("docs/it's \"a\" b.txt");
    F->Doc("docs/trail.txt ");
    F->Doc("docs/trail.txt");
    // Only the environment-variable row reads this; encodeName turns the path into the local 8-bit
    // file-name encoding.
    qputenv("KOR_TEST_DOCS", QFile::encodeName(F->Base + "/docs"));
    // s is taken by value, so the table values themselves are never changed.
    const auto fill = [this](QString s) { return s.replace("<b>", F->Base); };
    QVERIFY(F->Launcher().Start(0, fill(target), fill(par), fill(pfad), 1, runAs));
    // Exactly one starter call, of the expected kind, may happen for each row.
    QCOMPARE(F->Starter.Kinds(), QStringList{kind});
    const auto& c = F->Starter.Calls.first();
    QCOMPARE(c.Program, fill(program));
    QCOMPARE(c.Args, args.replaceInStrings("<b>", F->Base));
    QCOMPARE(c.Dir, fill(dir));
    qunsetenv("KOR_TEST_DOCS");
}

// opens is what the first OpenDefault returns, defaultApp says whether a default application of
// the type is offered, and calls is the expected starter log in order.
void TstPgmExternStart::fallbackChain_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("defaultApp");
    QTest::addColumn<QStringList>("calls"); // <f> is the file
    QTest::addColumn<bool>("result");

    QTest::newRow("direct start") << "a.txt" << true << true << true << QStringList{"OpenDefault <f>"}
                                  << true;
    QTest::newRow("default application of the type")
        << "a.txt" << true << false << true
        << QStringList{"OpenDefault <f>", "DefaultApplication <f>", "Start viewer --view <f>"} << true;
    QTest::newRow("association of the extension")
        << "a.txt" << true << false << false
        << QStringList{"OpenDefault <f>", "DefaultApplication <f>", "Start /opt/assoc <f>"} << true;
    // With a four-letter extension the DefaultApplication step is skipped and the association
    // table is used straight away.
    QTest::newRow("long extension skips the type lookup")
        << "a.docx" << true << false << true << QStringList{"OpenDefault <f>", "Start /opt/assoc <f>"}
        << true;
    // Without an extension no association is found, so the chain ends in the Applications query
    // behind the chooser and Start returns false.
    QTest::newRow("no extension ends in the chooser")
        << "README" << true << false << false
        << QStringList{"OpenDefault <f>", "DefaultApplication <f>", "Applications <f>"} << false;
    QTest::newRow("nothing associated ends in the chooser")
        << "a.kor" << true << false << false
        << QStringList{"OpenDefault <f>", "DefaultApplication <f>", "Applications <f>"} << false;
    // A file that is not there is tried once as a program; because that start fails as well,
    // nothing else is tried.
    QTest::newRow("missing file stops")
        << "gone.txt" << false << false << true << QStringList{"Start <f>"} << false;
}

void TstPgmExternStart::fallbackChain() {
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QFETCH(bool, opens);
    QFETCH(bool, defaultApp);
    QFETCH(QStringList, calls);
    QFETCH(bool, result);
    const QString path = F->Base + "/docs/" + file;
    if (exists)
        F->Doc("docs/" + file);
    else
        F->Starter.StartResult = false; // the missing "program" does not start either
    // false makes OpenDefault fail, so the later steps of the chain run.
    F->Starter.OpenResult = opens;
    if (defaultApp)
        F->Starter.DefaultApp = TLauncherFixture::App("Viewer", "viewer", {"--view"});
    // "%f" stands for the file, as the expected "Start /opt/assoc <f>" shows.
    F->Assoc.Table.insert("txt", {"/opt/assoc", "%f"});
    F->Assoc.Table.insert("docx", {"/opt/assoc", "%f"});
    QCOMPARE(F->Launcher().Start(0, path, "", "", 1, false), result);
    QCOMPARE(F->Starter.Log(), calls.replaceInStrings("<f>", path));
    // The chooser shows when everything else failed; nobody picked anything here.
    QCOMPARE(F->Ui.ChoosersShown().size(), calls.last().startsWith("Applications") ? 1 : 0);
    // Even when the chain fails, the fake UI shows nothing apart from the chooser.
    QVERIFY(F->Ui.Shown().isEmpty());
}

// The chooser receives the file and the candidates from Starter.Apps; the picked application's
// arguments surround the file, and its working folder is the file's folder.
void TstPgmExternStart::openWith() {
    const QString doc = F->Doc("docs/a b.txt");
    TDesktopApp first = TLauncherFixture::App("Texteditor", "texteditor", {"--new-window"});
    first.Default = true;
    const TDesktopApp second = TLauncherFixture::App("Kate", "kate", {"-b"}, {"--line", "1"});
    F->Starter.Apps = {first, second};
    // The answer is queued before OpenWith, so the fake chooser returns it when shown.
    F->Ui.AnswerApplication(second);
    QVERIFY(F->Launcher().OpenWith(doc));
    QCOMPARE(F->Ui.ChoosersShown().size(), 1);
    QCOMPARE(F->Ui.ChoosersShown().first().FileName, doc);
    QCOMPARE(F->Ui.ChoosersShown().first().Candidates, (QList<TDesktopApp>{first, second}));
    QCOMPARE(F->Starter.Kinds(), (QStringList{"Applications", "Start"}));
    const auto& c = F->Starter.Calls.last();
    QCOMPARE(c.Program, QStringLiteral("kate"));
    QCOMPARE(c.Args, (QStringList{"-b", doc, "--line", "1"}));
    QCOMPARE(c.Dir, F->Base + "/docs");

    // Another program file picked in the chooser gets the file as its only argument; a failed
    // start is reported.
    F->Starter.Calls.clear();
    F->Starter.StartResult = false;
    // An application with only Program set has no arguments of its own around the file.
    TDesktopApp other;
    other.Program = "/opt/anders/prog";
    F->Ui.AnswerApplication(other);
    QVERIFY(!F->Launcher().OpenWith(doc));
    QCOMPARE(F->Starter.Calls.last().Program, QStringLiteral("/opt/anders/prog"));
    QCOMPARE(F->Starter.Calls.last().Args, QStringList{doc});
}

// No answer is queued, so the chooser returns nothing: OpenWith fails after the Applications query
// and starts nothing.
void TstPgmExternStart::openWithCancelled() {
    const QString doc = F->Doc("docs/a.txt");
    QVERIFY(!F->Launcher().OpenWith(doc));
    QCOMPARE(F->Ui.ChoosersShown().size(), 1);
    QCOMPARE(F->Starter.Kinds(), QStringList{"Applications"});
}

// Entry 3 resolves through the settings role to a name, an icon and a program with arguments;
// entry 5 resolves to nothing, so nothing is started.
void TstPgmExternStart::specialFolder() {
    TPgmExtern& l = F->Launcher();
    QCOMPARE(l.GetSpezialFolder(3).Icon, QStringLiteral("preferences-system"));
    QCOMPARE(l.GetSpezialFolder(3).Name, QStringLiteral("Einstellungen"));
    QVERIFY(l.StartSpezialFolder(3));
    QCOMPARE(F->Starter.Kinds(), QStringList{"Start"});
    QCOMPARE(F->Starter.Calls.first().Program, QStringLiteral("einstellungen"));
    QCOMPARE(F->Starter.Calls.first().Args, QStringList{"--overview"});

    F->Starter.Calls.clear();
    QVERIFY(l.GetSpezialFolder(5).IsEmpty());
    QVERIFY(!l.StartSpezialFolder(5));
    QVERIFY(F->Starter.Calls.isEmpty());

    // A desktop without settings application: nothing to start, and that is reported.
    F->Recreate();
    F->Starter.Roles.erase(TDesktopRole::Settings);
    QVERIFY(F->Launcher().GetSpezialFolder(3).IsEmpty());
    QVERIFY(!F->Launcher().StartSpezialFolder(3));
    QVERIFY(F->Starter.Calls.isEmpty());
}

// QCoreApplication only, without widgets; the chooser and messages all come from the fixture's
// fake UI.
QTEST_GUILESS_MAIN(TstPgmExternStart)
#include "tst_pgmextern_start.moc"
