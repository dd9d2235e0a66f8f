/*
 * Tests TPgmExtern, the table of external program slots (1 editor, 2 file manager, 3 command
 * shell). Its Start turns a target path, parameters and a slot record into a call on the fake
 * starter, or into a dialog on the fake UI. TLauncherFixture supplies a base folder for documents,
 * the INI file, the starter, the UI and a launcher, all fresh for every test through init and
 * cleanup. The cases cover default and loaded tables, records taken from desktop entries, prefix
 * and suffix split into arguments, the desktop show service and its fallbacks, the terminal's
 * working folder, saving, and network paths.
 */
#include "LauncherFixture.h"

#include "settings/QZIniFile.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Expected detail text of the error dialog shown when a slot has no program.
const QString NotDefinedText = QStringLiteral(
    "In den Programmeinstellungen kann festgelegt werden, welches Programm genutzt werden soll.");

} // namespace

// The table of external programs and the starts through its slots.
class TstPgmExtern : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around every test function and every data row, so no slot
    // change and no recorded starter call carries over.
    void init() { F = std::make_unique<TLauncherFixture>(); }
    void cleanup() { F.reset(); }

    void defaultTable();
    void loadTable_data();
    void loadTable();
    void recordOfDesktopApp_data();
    void recordOfDesktopApp();
    void emptySlot_data();
    void emptySlot();
    void noDesktopEditor();
    void editor_data();
    void editor();
    void editorNeverElevated();
    void desktopFileManager_data();
    void desktopFileManager();
    void configuredFileManager_data();
    void configuredFileManager();
    void commandShell_data();
    void commandShell();
    void saveFile();
    void saveFileWithoutFolder();
    void networkPaths();
    void unknownWelches();

private:
    std::unique_ptr<TLauncherFixture> F;
};

// A record holds Art, which also names the slot's INI section, then the path, the display name,
// and the prefix and suffix placed around the target. Both Spez flags hold while the default
// records are in place.
void TstPgmExtern::defaultTable() {
    TPgmExtern& l = F->Launcher();
    const TPgmExternArt editor{"EDITOR", "texteditor", "Texteditor", "--new-window \"", "\""};
    const TPgmExternArt manager{"DATEIMANAGER", "dateien", "Dateien", "--new-window \"", "\""};
    const TPgmExternArt command{"COMMAND", "x-terminal-emulator", "Terminal", "", ""};
    QCOMPARE(l.PgmDefault(1), editor);
    QCOMPARE(l.PgmDefault(2), manager);
    QCOMPARE(l.PgmDefault(3), command);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(l.Pgm(i), l.PgmDefault(i));
    QVERIFY(l.SpezExplorerSelect());
    QVERIFY(l.SpezTerminal());
}

// Each row gives an INI text and the editor record expected after loading. A Pfad alone takes no
// defaults for the other fields, while an empty or missing Pfad replaces the whole record with the
// default. Section and key names match regardless of case, and a section for another slot leaves
// the editor at its default.
void TstPgmExtern::loadTable_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("editor"); // Pfad, Name, Praefix, Suffix

    const QStringList standard{"texteditor", "Texteditor", "--new-window \"", "\""};
    QTest::newRow("no file") << QByteArray() << standard;
    QTest::newRow("configured") << QByteArray("[Externe-Programme_EDITOR]\nPfad=/opt/ed/bin/ed\nName=Ed\n"
                                              "Praefix=-o \"\nSuffix=\" +1\n")
                                << QStringList{"/opt/ed/bin/ed", "Ed", "-o \"", "\" +1"};
    QTest::newRow("only Pfad") << QByteArray("[Externe-Programme_EDITOR]\nPfad=kate\n")
                               << QStringList{"kate", "", "", ""};
    QTest::newRow("empty Pfad takes the whole default")
        << QByteArray("[Externe-Programme_EDITOR]\nPfad=\nName=Ed\nPraefix=-x\nSuffix=y\n") << standard;
    QTest::newRow("missing Pfad takes the whole default")
        << QByteArray("[Externe-Programme_EDITOR]\nName=Ed\nPraefix=-x\n") << standard;
    QTest::newRow("names are case-insensitive")
        << QByteArray("[externe-programme_editor]\npfad=kate\nNAME=Kate\n")
        << QStringList{"kate", "Kate", "", ""};
    QTest::newRow("other slot only") << QByteArray("[Externe-Programme_COMMAND]\nPfad=xterm\n") << standard;
}

void TstPgmExtern::loadTable() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, editor);
    // An empty ini column writes no file at all, for the row that has none.
    if (!ini.isEmpty())
        F->WriteIni(ini);
    const TPgmExternArt& e = F->Launcher().Pgm(TPgmExtern::Editor);
    QCOMPARE(e.Art, QStringLiteral("EDITOR"));
    QCOMPARE((QStringList{e.Pfad, e.Name, e.Praefix, e.Suffix}), editor);
}

// before and after are the desktop entry's arguments around the file, while filePrefix and
// fileSuffix are text glued to the file within the same word. slot is the expected argument list
// wherever it differs from the entry's own.
void TstPgmExtern::recordOfDesktopApp_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("filePrefix");
    QTest::addColumn<QString>("fileSuffix");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("slot"); // <f> is the file; empty: as the desktop entry

    QTest::newRow("plain") << QStringList() << ""
                           << "" << QStringList() << QStringList();
    QTest::newRow("options") << QStringList{"--new-window"} << ""
                             << "" << QStringList{"--wait"} << QStringList();
    QTest::newRow("flatpak") << QStringList{"run", "--branch=stable", "--file-forwarding",
                                            "org.gnome.TextEditor", "@@u"}
                             << ""
                             << "" << QStringList{"@@"} << QStringList();
    QTest::newRow("words with blanks and quotes") << QStringList{"--title", "Mein \"Editor\"", "it's"} << ""
                                                  << "" << QStringList{"a b"} << QStringList();
    // Text glued to the file becomes words of its own: the file is never part of another word.
    QTest::newRow("glued file") << QStringList{"-n"} << "--file="
                                << ":1" << QStringList() << QStringList{"-n", "--file", "<f>", ":1"};
    // The glued "--file=" of the row above becomes the word "--file" without its equals sign. Here
    // a quote glued on either side stays a word of its own and does not quote the file.
    QTest::newRow("glued quote") << QStringList() << "'"
                                 << "\"" << QStringList() << QStringList{"'", "<f>", "\""};
    // Shell specials in glued text stay verbatim in their own word, and a single blank as suffix
    // also stays a word.
    QTest::newRow("glued specials") << QStringList{"-x"} << "a\"$`\\"
                                    << " " << QStringList() << QStringList{"-x", "a\"$`\\", "<f>", " "};
}

void TstPgmExtern::recordOfDesktopApp() {
    QFETCH(QStringList, before);
    QFETCH(QString, filePrefix);
    QFETCH(QString, fileSuffix);
    QFETCH(QStringList, after);
    QFETCH(QStringList, slot);
    TDesktopApp app = TLauncherFixture::App("Editor", "/opt/my editor/bin/ed", before, after);
    app.FilePrefix = filePrefix;
    app.FileSuffix = fileSuffix;
    // RecordOf takes the program path and name from the desktop entry. SlotArguments must then
    // rebuild, from the stored prefix and suffix, the argument list expected for each file.
    const TPgmExternArt r = TPgmExtern::RecordOf("EDITOR", app);
    QCOMPARE(r.Pfad, app.Program);
    QCOMPARE(r.Name, QStringLiteral("Editor"));
    // The slot starts the program as the desktop entry does, for any file name.
    for (const QString file : {"/home/anna/a b.txt", "/tmp/-rf $HOME; \"x\" 'y' \\z"}) {
        QStringList expected = slot.isEmpty() ? app.Arguments(file) : slot;
        expected.replaceInStrings("<f>", file);
        QCOMPARE(TPgmExtern::SlotArguments(r, file), expected);
    }
}

void TstPgmExtern::emptySlot_data() {
    QTest::addColumn<int>("welches");
    QTest::addColumn<QString>("instruction");
    QTest::newRow("editor") << 1 << "Kein EDITOR definiert!";
    QTest::newRow("file manager") << 2 << "Kein DATEIMANAGER definiert!";
    QTest::newRow("command") << 3 << "Kein COMMAND definiert!";
}

void TstPgmExtern::emptySlot() {
    QFETCH(int, welches);
    QFETCH(QString, instruction);
    const QString doc = F->Doc("docs/a.txt");
    F->Launcher().Pgm(welches).Pfad.clear(); // as the settings dialog may store it
    // Start gives up before calling the starter, and shows exactly one error task dialog whose
    // instruction names the slot's Art.
    QVERIFY(!F->Launcher().Start(welches, doc, "", "", 1, false));
    QVERIFY(F->Starter.Calls.isEmpty());
    QCOMPARE(F->Ui.Count(), 1);
    QCOMPARE(F->Ui.Last().Kind, TFakeUi::TKind::TaskDialog);
    QCOMPARE(F->Ui.Last().Type, TMsgDlgType::Error);
    QCOMPARE(F->Ui.Last().Title, QStringLiteral("kor 3"));
    QCOMPARE(F->Ui.Last().Instruction, instruction);
    QCOMPARE(F->Ui.Last().Text, NotDefinedText);
}

void TstPgmExtern::noDesktopEditor() {
    // Without a desktop text editor, the default editor record has an empty Pfad but keeps its
    // Art, so Start reports the same error as for a cleared slot.
    F->Starter.Roles.erase(TDesktopRole::TextEditor);
    const QString doc = F->Doc("docs/a.txt");
    QVERIFY(F->Launcher().Pgm(1).Pfad.isEmpty());
    QCOMPARE(F->Launcher().Pgm(1).Art, QStringLiteral("EDITOR"));
    QVERIFY(!F->Launcher().Start(1, doc, "", "", 1, false));
    QCOMPARE(F->Ui.Last().Instruction, QStringLiteral("Kein EDITOR definiert!"));
    QVERIFY(F->Starter.Calls.isEmpty());
}

void TstPgmExtern::editor_data() {
    QTest::addColumn<QString>("praefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected"); // "<file>" stands for the file

    // In every row the file is an argument of its own. Quotes that wrap it in prefix and suffix
    // are dropped, "--file=" loses its equals sign, and single quotes in the suffix group "3 4"
    // into one word.
    QTest::newRow("desktop default") << "--new-window \""
                                     << "\""
                                     << "a b.txt" << QStringList{"--new-window", "<file>"};
    QTest::newRow("no prefix") << ""
                               << ""
                               << "-rf $HOME; \"x\" 'y'.txt" << QStringList{"<file>"};
    QTest::newRow("quoted in prefix and suffix") << "-o \""
                                                 << "\""
                                                 << "it's \"q\".txt" << QStringList{"-o", "<file>"};
    QTest::newRow("glued prefix") << "--file="
                                  << ""
                                  << "a b.txt" << QStringList{"--file", "<file>"};
    QTest::newRow("suffix words") << ""
                                  << " --line '3 4'"
                                  << "a;b.txt" << QStringList{"<file>", "--line", "3 4"};
}

void TstPgmExtern::editor() {
    QFETCH(QString, praefix);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    const QString doc = F->Doc("docs/" + name);
    TPgmExternArt& e = F->Launcher().Pgm(TPgmExtern::Editor);
    e.Praefix = praefix;
    e.Suffix = suffix;
    // Slot 1 with its default record starts "texteditor" directly, with the split prefix and
    // suffix words around the file.
    QVERIFY(F->Launcher().Start(1, doc, "", "", 1, false));
    QCOMPARE(F->Starter.Calls.size(), 1);
    const auto& c = F->Starter.Calls.first();
    QCOMPARE(c.Kind, QStringLiteral("Start"));
    QCOMPARE(c.Program, QStringLiteral("texteditor"));
    expected.replaceInStrings("<file>", doc);
    QCOMPARE(c.Args, expected);
}

void TstPgmExtern::editorNeverElevated() {
    const QString ed = F->Exe("bin/editor");
    const QString doc = F->Doc("docs/a.txt");
    F->Launcher().Pgm(1) = {"EDITOR", ed, "Ed", "", ""};
    F->Starter.StartResult = false;
    QVERIFY(!F->Launcher().Start(1, doc, "", "", 1, true)); // a failed start is reported
    // Even with the last argument true, only a plain Start is made. A failed start opens no dialog
    // and shows only in the false result.
    QCOMPARE(F->Starter.Kinds(), QStringList{"Start"});
    QCOMPARE(F->Starter.Calls.first().Program, ed);
    QCOMPARE(F->Starter.Calls.first().Dir, F->Base + "/bin"); // the program's own folder
    QVERIFY(F->Ui.Shown().isEmpty());
}

// These rows keep the default file manager, so Start goes through the desktop show service. An
// existing file is shown selected with ShowItems, a folder is opened with ShowFolders, and a
// missing path opens its folder part with a trailing slash. On NoService Start then runs the
// slot's program on that folder, but a Failed service returns false with no fallback.
void TstPgmExtern::desktopFileManager_data() {
    QTest::addColumn<int>("welches");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("showResult");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("calls"); // kind and first argument; <b> is the base folder

    const int shown = int(TShowResult::Shown);
    const int none = int(TShowResult::NoService);
    const int failed = int(TShowResult::Failed);
    QTest::newRow("file shown selected")
        << 2 << "docs/a b.txt" << shown << true << QStringList{"ShowItems <b>/docs/a b.txt"};
    QTest::newRow("folder opened") << 2 << "docs" << shown << true << QStringList{"ShowFolders <b>/docs"};
    QTest::newRow("missing path opens its folder part")
        << 2 << "docs/gone.txt" << shown << true << QStringList{"ShowFolders <b>/docs/"};
    // Slot 0 on a folder behaves like the file manager slot.
    QTest::newRow("Welches 0 on a folder")
        << 0 << "docs" << shown << true << QStringList{"ShowFolders <b>/docs"};
    QTest::newRow("no service: the file's folder in the program")
        << 2 << "docs/a b.txt" << none << true
        << QStringList{"ShowItems <b>/docs/a b.txt", "Start dateien --new-window <b>/docs/"};
    QTest::newRow("no service: the folder in the program")
        << 2 << "docs" << none << true
        << QStringList{"ShowFolders <b>/docs", "Start dateien --new-window <b>/docs"};
    QTest::newRow("service failed") << 2 << "docs/a b.txt" << failed << false
                                    << QStringList{"ShowItems <b>/docs/a b.txt"};
}

void TstPgmExtern::desktopFileManager() {
    QFETCH(int, welches);
    QFETCH(QString, target);
    QFETCH(int, showResult);
    QFETCH(bool, result);
    QFETCH(QStringList, calls);
    F->Doc("docs/a b.txt");
    F->Starter.ShowResult = TShowResult(showResult);
    QCOMPARE(F->Launcher().Start(welches, F->Base + '/' + target, "", "", 1, false), result);
    calls.replaceInStrings("<b>", F->Base);
    QCOMPARE(F->Starter.Log(), calls);
}

void TstPgmExtern::configuredFileManager_data() {
    QTest::addColumn<QString>("praefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("welches");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("args"); // <b> is the base folder

    // Windows-style switches: the file stays selected; "/select," goes for anything else.
    const QString pre = "/select,\"";
    const QString suf = "\",/e";
    QTest::newRow("file selected") << pre << suf << 2 << "docs/a b.txt"
                                   << QStringList{"/select,", "<b>/docs/a b.txt", ",/e"};
    // A folder written without a trailing slash passes its parent, with the trailing slash kept,
    // and it loses the "/select," word. The same folder written with a slash passes itself.
    QTest::newRow("folder passes its parent")
        << pre << suf << 2 << "docs/sub" << QStringList{"<b>/docs/", ",/e"};
    QTest::newRow("folder with slash passes itself")
        << pre << suf << 2 << "docs/sub/" << QStringList{"<b>/docs/sub/", ",/e"};
    QTest::newRow("missing path passes its folder part")
        << pre << suf << 2 << "docs/gone.txt" << QStringList{"<b>/docs/", ",/e"};
    QTest::newRow("Welches 0 on a folder")
        << pre << suf << 0 << "docs/sub" << QStringList{"<b>/docs/", ",/e"};
    // The "/select," word is recognised regardless of case. A "--select" prefix in the next row
    // passes through with the file as a plain word.
    QTest::newRow("select case-insensitive") << "--x /SeLeCt, "
                                             << "" << 2 << "docs/gone.txt" << QStringList{"--x", "<b>/docs/"};
    QTest::newRow("linux options") << "--select "
                                   << "" << 2 << "docs/a b.txt"
                                   << QStringList{"--select", "<b>/docs/a b.txt"};
}

void TstPgmExtern::configuredFileManager() {
    QFETCH(QString, praefix);
    QFETCH(QString, suffix);
    QFETCH(int, welches);
    QFETCH(QString, target);
    QFETCH(QStringList, args);
    F->Doc("docs/a b.txt");
    F->Env.MakeDir("docs/sub");
    F->Launcher().Pgm(2) = {"DATEIMANAGER", "/opt/fm", "FM", praefix, suffix};
    QVERIFY(!F->Launcher().SpezExplorerSelect());
    QVERIFY(F->Launcher().Start(welches, F->Base + '/' + target, "", "", 1, false));
    QCOMPARE(F->Starter.Kinds(), QStringList{"Start"});
    QCOMPARE(F->Starter.Calls.first().Program, QStringLiteral("/opt/fm"));
    args.replaceInStrings("<b>", F->Base);
    QCOMPARE(F->Starter.Calls.first().Args, args);
}

// With no configured terminal, the desktop terminal gets only the parameter words and starts in
// the target's folder, where a file's folder keeps its trailing slash. A configured terminal also
// gets the folder as an argument, split off its glued "--working-directory=" prefix and placed
// ahead of the parameters.
void TstPgmExtern::commandShell_data() {
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("par");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("dir");

    QTest::newRow("desktop terminal in the file's folder") << false << "Data/a.txt"
                                                           << "" << QStringList() << "<b>/Data/";
    QTest::newRow("desktop terminal in a folder") << false << "Data"
                                                  << "" << QStringList() << "<b>/Data";
    QTest::newRow("desktop terminal with parameters")
        << false << "Data"
        << "-e 'top -d 1'" << QStringList{"-e", "top -d 1"} << "<b>/Data";
    QTest::newRow("configured terminal gets the folder")
        << true << "Data/a.txt"
        << "" << QStringList{"--working-directory", "<b>/Data/"} << "<b>/Data/";
    QTest::newRow("configured terminal with parameters")
        << true << "Data"
        << "-x" << QStringList{"--working-directory", "<b>/Data", "-x"} << "<b>/Data";
    // For a missing path, the folder part still goes into the arguments, but the working folder is
    // left empty.
    QTest::newRow("missing path: its folder part")
        << true << "Data/gone/x.txt"
        << "" << QStringList{"--working-directory", "<b>/Data/gone/"} << "";
}

void TstPgmExtern::commandShell() {
    QFETCH(bool, configured);
    QFETCH(QString, target);
    QFETCH(QString, par);
    QFETCH(QStringList, args);
    QFETCH(QString, dir);
    F->Doc("Data/a.txt");
    if (configured)
        F->Launcher().Pgm(3) = {"COMMAND", "gnome-terminal", "GT", "--working-directory=", ""};
    // Configuring slot 3 turns SpezTerminal off.
    QCOMPARE(F->Launcher().SpezTerminal(), !configured);
    QVERIFY(F->Launcher().Start(3, F->Base + '/' + target, par, "", 1, false));
    QCOMPARE(F->Starter.Kinds(), QStringList{"Start"});
    const auto& c = F->Starter.Calls.first();
    QCOMPARE(c.Program,
             configured ? QStringLiteral("gnome-terminal") : QStringLiteral("x-terminal-emulator"));
    args.replaceInStrings("<b>", F->Base);
    QCOMPARE(c.Args, args);
    QCOMPARE(c.Dir, dir.replace("<b>", F->Base));
}

// The INI already holds an unrelated option and a COMMAND slot. SaveFile must keep the option and
// write every slot, including the untouched default file manager.
void TstPgmExtern::saveFile() {
    F->WriteIni("[Optionen]\nEditorExt=*.TXT\n[Externe-Programme_COMMAND]\nPfad=xterm\nName=XTerm\n");
    TPgmExtern& l = F->Launcher();
    l.Pgm(1) = {"EDITOR", "/opt/ed", "Ed", "-o \"", "\""};
    QVERIFY(l.SaveFile());

    const TQZIniFile ini(F->Ini, false);
    QCOMPARE(ini.ReadString("Optionen", "EditorExt", ""), QStringLiteral("*.TXT"));
    QCOMPARE(ini.ReadString("Externe-Programme_EDITOR", "Praefix", ""), QStringLiteral("-o \""));
    QCOMPARE(ini.ReadString("Externe-Programme_COMMAND", "Pfad", ""), QStringLiteral("xterm"));
    QCOMPARE(ini.ReadString("Externe-Programme_DATEIMANAGER", "Pfad", ""), QStringLiteral("dateien"));

    // Read back as the next start sees it.
    F->Recreate();
    QCOMPARE(F->Launcher().Pgm(1), (TPgmExternArt{"EDITOR", "/opt/ed", "Ed", "-o \"", "\""}));
    // A file manager saved with its default values reads back as the default, and
    // SpezExplorerSelect is set again.
    QCOMPARE(F->Launcher().Pgm(2), F->Launcher().PgmDefault(2));
    QVERIFY(F->Launcher().SpezExplorerSelect());
    QCOMPARE(F->Launcher().Pgm(3), (TPgmExternArt{"COMMAND", "xterm", "XTerm", "", ""}));
}

void TstPgmExtern::saveFileWithoutFolder() {
    // The INI's folder does not exist, so SaveFile fails and must not create that folder.
    F->Ini = F->Base + "/fehlt/anna.INI";
    QVERIFY(!F->Launcher().SaveFile());
    QVERIFY(!QFileInfo::exists(F->Base + "/fehlt"));
}

void TstPgmExtern::networkPaths() {
    const QString mount = F->Env.MakeDir("mnt/daten");
    F->Doc("mnt/daten/Projekte/doc.txt");
    // Maps the share to the mounted folder. Start translates UNC targets through this mapping, and
    // the second call shows that server and share match regardless of case.
    F->Network = TNetworkConnection(QList<TDrive>{TDrive{"\\\\SERVER\\DATEN", mount}});
    TPgmExtern& l = F->Launcher();

    QVERIFY(l.Start(2, "\\\\SERVER\\DATEN\\Projekte", "", "", 1, false));
    QVERIFY(l.Start(3, "\\\\server\\daten\\Projekte\\doc.txt", "", "", 1, false));
    QVERIFY(l.Start(0, "\\\\SERVER\\DATEN\\Projekte\\doc.txt", "", "", 1, false));
    // A folder for slot 2 goes to ShowFolders, slot 3 starts the terminal in the file's folder,
    // and slot 0 on a file opens it with its default program.
    QCOMPARE(F->Starter.Kinds(), (QStringList{"ShowFolders", "Start", "OpenDefault"}));
    QCOMPARE(F->Starter.Calls.at(0).Args, QStringList{mount + "/Projekte"});
    QCOMPARE(F->Starter.Calls.at(1).Dir, mount + "/Projekte/");
    QCOMPARE(F->Starter.Calls.at(2).Program, mount + "/Projekte/doc.txt");
}

void TstPgmExtern::unknownWelches() {
    const QString doc = F->Doc("docs/a.txt");
    // A slot number of 4 makes Start return false with no starter call and no dialog.
    QVERIFY(!F->Launcher().Start(4, doc, "", "", 1, false));
    QVERIFY(F->Starter.Calls.isEmpty());
    QVERIFY(F->Ui.Shown().isEmpty());
}

QTEST_GUILESS_MAIN(TstPgmExtern)
#include "tst_pgmextern.moc"
