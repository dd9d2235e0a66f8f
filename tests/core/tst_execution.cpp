#include "LauncherFixture.h"

#include "commands/CommandController.h"
#include "editing/EntryEditing.h"
#include "entries/StdEntry.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeFilter.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace {

// The controller on a writable list "L", with the launcher behind a recording starter. The
// current directory is recorded, not changed.
struct TExecFixture {
    TLauncherFixture L;
    TTreeFixture T;
    TDirectoryFill Fill{T.Tree, L.Ui};
    TTreeFilter Filter{T.Tree};
    TEntryEditing Editing{{T.Tree, L.Ui, L.Assoc, &Fill, QStringLiteral("Einstellungen")}};
    // Built in the constructor body, after every member it is given has been initialised, so that
    // the hook can be installed right after construction.
    std::unique_ptr<TCommandController> C;
    // A default member initialiser, so the list node exists before the constructor body builds the
    // controller.
    TTreeNode* Root = T.AddList("L");
    // Every directory the controller asks the hook to make current, in call order; the hook
    // answers true each time.
    QStringList CurrentDirs;

    TExecFixture() {
        T.UserPar.FBezNoExt = false;
        C = std::make_unique<TCommandController>(
            TCommandController::TServices{T.Tree, Fill, L.Ui, L.Starter, L.Assoc, Editing, Filter},
            &L.Launcher());
        // Only records the path, so tests can assert on it and the process's working directory
        // stays where it was.
        C->SetCurrentDirHook([this](const QString& d) {
            CurrentDirs << d;
            return true;
        });
    }

    // Creates a child of parent with caption label and binds an entry of kind art to it, using the
    // label as the entry's caption as well.
    TTreeNode* Add(TTreeNode* parent, const QString& label, int art, const QString& name,
                   const QString& path) {
        TTreeNode* n = T.Nodes().AddChild(parent, label);
        T.Tree.BindEntry(n, label, art, {}, {}, name, path);
        n->Entry()->SetPath(path); // no PATH look-up for an empty path
        return n;
    }
    // A document below the test folder; `exists` creates the file.
    TTreeNode* Doc(const QString& name, bool exists = true, int art = artDatei) {
        if (exists)
            L.Doc("docs/" + name);
        // The entry's path ends in a slash and its name is the bare file name, so the full file is
        // Base + "/docs/" + name, which documentGestures rebuilds for its expected log line.
        return Add(Root, name, art, name, L.Base + "/docs/");
    }
    // Creates the executable through the launcher fixture and adds its full path to the fake
    // platform's programs, returning that path for expected log lines.
    QString Program(const QString& relative) {
        const QString p = L.Exe(relative);
        T.Platform.Programs.insert(p);
        return p;
    }
    // The gesture handlers act on the selected node, so each helper selects the node first.
    void DoubleClick(TTreeNode* n) {
        T.Nodes().SetSelected(n);
        C->StdElTreeDblClick();
    }
    void Enter(TTreeNode* n) {
        T.Nodes().SetSelected(n);
        C->StdElTreeKeyPress();
    }
    // Fails the test if no context menu can be built for the node; otherwise the item is triggered
    // as if it had been chosen.
    void Menu(TTreeNode* n, PopUp::Item item) {
        T.Nodes().SetSelected(n);
        QVERIFY(C->StdElTreeContextPopup(n));
        C->ListPopUpHandler(item);
    }
};

// Rebuilds the not-found text: art 4 gives the file wording and any other value the directory
// wording, while refresh appends the refresh line. Example: Missing(5, "/x/", true) gives "Das
// Verzeichnis \r\n/x/\r\n konnte nicht gefunden werden.\r\nVerzeichnis wird aktualisiert!".
QString Missing(int art, const QString& value, bool refresh = false) {
    return (art == 4 ? QStringLiteral("Die Datei \r\n") : QStringLiteral("Das Verzeichnis \r\n")) + value +
           QStringLiteral("\r\n konnte nicht gefunden werden.") +
           (refresh ? QStringLiteral("\r\nVerzeichnis wird aktualisiert!") : QString());
}

} // namespace

class TstExecution : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void documentGestures_data();
    void documentGestures();
    void missingDocument();
    void fileInDirectoryMissing();
    void program();
    void programOnPath();
    void linkedProgram_data();
    void linkedProgram();
    void folderEntries_data();
    void folderEntries();
    void internetLink_data();
    void internetLink();
    void controlPanel();
    void groupToggles();
    void directoryMissingOnActivation();
    void busyIgnoresSecondActivation();
    void runAs();
    void openWith();
    void hereCommands();
    void editorCommand();
    void startFolderBecomesCurrent();

private:
    std::unique_ptr<TExecFixture> F;
    // Working directory saved in init and put back in cleanup.
    QString FCwd;
};

void TstExecution::init() {
    FCwd = QDir::currentPath();
    F = std::make_unique<TExecFixture>();
}

void TstExecution::cleanup() {
    F.reset();
    QDir::setCurrent(FCwd);
}

// With *.TXT as the editor pattern, notes.txt goes to the editor on double click, Enter and the
// editor command, but to the default opener through Öffnen. plan.pdf has an association and opens,
// data.xyz has none and falls back to the editor, and a .lnk file always opens.
void TstExecution::documentGestures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("started"); // the kind of start: "editor" or "open"

    QTest::newRow("pattern, double click") << "notes.txt"
                                           << "double"
                                           << "editor";
    QTest::newRow("pattern, Enter") << "notes.txt"
                                    << "enter"
                                    << "editor";
    QTest::newRow("pattern, Öffnen") << "notes.txt"
                                     << "open"
                                     << "open";
    QTest::newRow("pattern, editor command") << "notes.txt"
                                             << "editor"
                                             << "editor";
    QTest::newRow("no pattern, double click") << "plan.pdf"
                                              << "double"
                                              << "open";
    QTest::newRow("no pattern, Enter") << "plan.pdf"
                                       << "enter"
                                       << "open";
    QTest::newRow("no association, double click") << "data.xyz"
                                                  << "double"
                                                  << "editor";
    QTest::newRow(".lnk, double click") << "Start.lnk"
                                        << "double"
                                        << "open";
}

void TstExecution::documentGestures() {
    QFETCH(QString, name);
    QFETCH(QString, gesture);
    QFETCH(QString, started);
    // The pattern is upper case but still matches notes.txt, so the expected rows rely on matching
    // that ignores letter case.
    F->T.UserPar.SetEditorExtList({"*.TXT"});
    F->T.UserPar.FNotRegisterFiles = true;
    // The only association, so the pdf rows open and the .xyz row finds none.
    F->L.Assoc.Table.insert("pdf", {"/usr/bin/evince", "%U"});
    TTreeNode* n = F->Doc(name);
    const QString file = F->L.Base + "/docs/" + name;
    // Any gesture other than "double" or "enter" goes through the menu: "open" picks Öffnen, and
    // every other value picks the editor item.
    if (gesture == "double")
        F->DoubleClick(n);
    else if (gesture == "enter")
        F->Enter(n);
    else
        F->Menu(n, gesture == "open" ? PopUp::ListPopUpOpen : PopUp::ListPopUpEditor);
    // Editor starts are logged as texteditor with --new-window and the full path; every other
    // start as OpenDefault with the full path.
    const QStringList expected{started == "editor" ? "Start texteditor --new-window " + file
                                                   : "OpenDefault " + file};
    QCOMPARE(F->L.Starter.Log(), expected);
    // No row may show a message.
    QCOMPARE(F->L.Ui.Count(), 0);
}

void TstExecution::missingDocument() {
    TTreeNode* n = F->Doc("weg.txt", false);
    // Started like a favourite: nothing happens, nothing is said.
    TEntryExecution execution(F->L.Launcher(), F->L.Ui, F->T.SystemPar, F->T.Platform);
    QVERIFY(!execution.Execute(*n->Entry()));
    QCOMPARE(F->L.Ui.Count(), 0);
    QVERIFY(F->L.Starter.Calls.isEmpty());
    // Activated: message 4.
    F->DoubleClick(n);
    QCOMPARE(F->L.Ui.Count(), 1);
    QCOMPARE(F->L.Ui.Last().Instruction, QString("Datei nicht gefunden"));
    QCOMPARE(F->L.Ui.Last().Text, Missing(4, F->L.Base + "/docs/weg.txt"));
    // The message title is checked as well, not only the heading and the text.
    QCOMPARE(F->L.Ui.Last().Title, QString("kor 3"));
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstExecution::fileInDirectoryMissing() {
    const QString dir = F->L.Env.MakeDir("ordner");
    F->L.Doc("ordner/a.txt");
    F->L.Doc("ordner/b.txt");
    TTreeNode* d = F->Add(F->Root, "Ordner", artVerzeichnis, {}, dir + "/");
    // Reading the folder creates one child per file, with a.txt first.
    QVERIFY(F->Fill.FillDirectory(d));
    QCOMPARE(d->ChildCount(), 2);
    // Removed after the fill, so the node still exists while its file is gone.
    QFile::remove(dir + "/a.txt");
    QCOMPARE(d->Child(0)->Text(), QString("a.txt"));
    F->DoubleClick(d->Child(0)); // the node goes with the refresh
    // The file wording plus the refresh line; the folder is then read again, which leaves only
    // b.txt.
    QCOMPARE(F->L.Ui.Last().Text, Missing(4, dir + "/a.txt", true));
    QCOMPARE(d->ChildCount(), 1);
    QCOMPARE(d->Child(0)->Text(), QString("b.txt"));

    // The folder itself is gone: the folder is named, nothing is refreshed.
    QVERIFY(QDir(dir).removeRecursively());
    // With the folder itself removed, Öffnen reports the folder path with its trailing slash and
    // no refresh line, so the stale child stays in place.
    F->Menu(d->Child(0), PopUp::ListPopUpOpen);
    QCOMPARE(F->L.Ui.Last().Instruction, QString("Verzeichnis nicht gefunden"));
    QCOMPARE(F->L.Ui.Last().Text, Missing(5, dir + "/"));
    QCOMPARE(d->ChildCount(), 1);
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstExecution::program() {
    const QString exe = F->Program("bin/tool");
    const QString work = F->L.Env.MakeDir("arbeit");
    TTreeNode* n = F->Add(F->Root, "Tool", artProgramm, "tool", F->L.Base + "/bin/");
    // The quoted part becomes one argument; the log joins arguments with spaces, so "a b" shows up
    // without quotes.
    n->Entry()->SetStartPar("-v \"a b\"");
    n->Entry()->SetStartPfad(work);
    F->DoubleClick(n);
    QCOMPARE(F->L.Starter.Log(), QStringList{"Start " + exe + " -v a b"});
    // The start folder is passed to the starter and also handed to the current-directory hook.
    QCOMPARE(F->L.Starter.Calls.first().Dir, work);
    QVERIFY(F->CurrentDirs.contains(work));

    // Missing program: message 4 with the path.
    QFile::remove(exe);
    F->L.Starter.Calls.clear();
    F->DoubleClick(n);
    QCOMPARE(F->L.Ui.Last().Text, Missing(4, exe));
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstExecution::programOnPath() {
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = F->L.Env.MakeDir("pfad/bin");
    const QString exe = F->Program("pfad/bin/meinprog");
    // A nonexistent folder comes first on PATH, so the look-up has to skip it and find the program
    // in bin.
    qputenv("PATH", QFile::encodeName(F->L.Base + "/nirgends:" + bin));
    // An empty path makes the name be searched on PATH.
    TTreeNode* n = F->Add(F->Root, "Mein", artProgramm, "meinprog", "");
    F->DoubleClick(n);
    QCOMPARE(F->L.Starter.Log(), QStringList{"Start " + exe});

    // Found nowhere: message 4 with an empty name.
    n->Entry()->SetName("gibtsnicht");
    F->L.Starter.Calls.clear();
    F->DoubleClick(n);
    // When the look-up fails, the message carries an empty name rather than the bare program name.
    QCOMPARE(F->L.Ui.Last().Text, Missing(4, ""));
    QVERIFY(F->L.Starter.Calls.isEmpty());
    qputenv("PATH", oldPath);
}

void TstExecution::linkedProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // Message headings in the order they are shown: a missing program file gives the not-found
    // message before the missing-link message, and an empty name gives only the latter.
    QTest::addColumn<QStringList>("instructions");
    QTest::addColumn<int>("starts");

    QTest::newRow("present") << "writer" << true << QStringList{} << 1;
    QTest::newRow("program file missing")
        << "writer" << false << QStringList{"Datei nicht gefunden", "Fehlende Verküpfung"} << 0;
    QTest::newRow("no program") << "" << true << QStringList{"Fehlende Verküpfung"} << 0;
}

void TstExecution::linkedProgram() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QStringList, instructions);
    QFETCH(int, starts);
    const QString exe = F->Program("bin/writer");
    if (!exists)
        QFile::remove(exe);
    TTreeNode* n =
        F->Add(F->Root, "Writer", artVerknuepftesProgramm, name, name.isEmpty() ? "" : F->L.Base + "/bin/");
    // The extension the missing-link message names ("odt").
    n->Entry()->SetSpezString("odt");
    n->Entry()->SetStartPar("--norestore");
    F->DoubleClick(n);
    QStringList shown;
    // Collects the heading of every shown message, not only the last one.
    for (const auto& s : F->L.Ui.Shown())
        shown << s.Instruction;
    QCOMPARE(shown, instructions);
    if (!exists)
        QCOMPARE(F->L.Ui.Shown().first().Text, Missing(4, exe));
    if (!instructions.isEmpty())
        QCOMPARE(F->L.Ui.Last().Text,
                 QString("Für die Dateiendung odt\r\nkonnte kein verknüpftes Programm ermittelt werden!"));
    QCOMPARE(F->L.Starter.Calls.size(), starts);
    if (starts)
        QCOMPARE(F->L.Starter.Log(), QStringList{"Start " + exe + " --norestore"});
}

void TstExecution::folderEntries_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("log");

    // <f> is replaced by the folder path in the test; an empty log means nothing may be started.
    QTest::newRow("shell") << int(artPowershell) << true << "Start x-terminal-emulator";
    QTest::newRow("file manager") << int(artDateimanager) << true << "ShowFolders <f>";
    QTest::newRow("shell, folder missing") << int(artPowershell) << false << "";
    QTest::newRow("file manager, folder missing") << int(artDateimanager) << false << "";
}

void TstExecution::folderEntries() {
    QFETCH(int, art);
    QFETCH(bool, exists);
    QFETCH(QString, log);
    const QString folder = F->L.Base + "/projekte";
    if (exists)
        F->L.Env.MakeDir("projekte");
    // The folder path has no trailing slash here, and the directory message repeats it exactly.
    TTreeNode* n = F->Add(F->Root, "P", art, {}, folder);
    F->DoubleClick(n);
    if (exists) {
        QCOMPARE(F->L.Starter.Log(), QStringList{QString(log).replace("<f>", folder)});
        QCOMPARE(F->L.Ui.Count(), 0);
    } else {
        QVERIFY(F->L.Starter.Calls.isEmpty());
        QCOMPARE(F->L.Ui.Last().Text, Missing(5, folder));
    }
}

void TstExecution::internetLink_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed");
    // Besides the prompt, the typed text replaces only the first ### and is inserted unencoded, as
    // the rows with "a b&c" and two placeholders show; a cancelled prompt starts nothing.
    QTest::addColumn<QString>("caption"); // empty: no prompt
    QTest::addColumn<QString>("opened");  // empty: nothing started

    QTest::newRow("plain") << "https://example.org/"
                           << "" << 0 << ""
                           << ""
                           << "https://example.org/";
    QTest::newRow("parameter, default prompt") << "https://example.org/?q=###"
                                               << "" << int(DlgResult::Ok) << "a b&c"
                                               << "Parameter für Internetlink eingeben"
                                               << "https://example.org/?q=a b&c";
    QTest::newRow("own prompt") << "https://example.org/###"
                                << "Suchbegriff" << int(DlgResult::Ok) << "x"
                                << "Suchbegriff"
                                << "https://example.org/x";
    QTest::newRow("two placeholders") << "https://example.org/?a=###&b=###"
                                      << "" << int(DlgResult::Ok) << "1"
                                      << "Parameter für Internetlink eingeben"
                                      << "https://example.org/?a=1&b=###";
    QTest::newRow("cancelled") << "https://example.org/?q=###"
                               << "" << int(DlgResult::Cancel) << "x"
                               << "Parameter für Internetlink eingeben"
                               << "";
}

void TstExecution::internetLink() {
    QFETCH(QString, address);
    QFETCH(QString, prompt);
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(QString, opened);
    // The address goes in as the entry's name and the prompt as its path; a non-empty prompt
    // becomes the input caption, while an empty one leaves the default caption.
    TTreeNode* n = F->Add(F->Root, "Web", artInternetlink, address, prompt);
    // An answer is queued only for rows that expect a prompt; the plain row uses 0.
    if (answer)
        F->L.Ui.AnswerInput(answer, typed);
    F->DoubleClick(n);
    if (caption.isEmpty()) {
        QCOMPARE(F->L.Ui.Count(), 0);
    } else {
        QCOMPARE(F->L.Ui.Count(), 1);
        QCOMPARE(F->L.Ui.Last().Kind, TFakeUi::TKind::Input);
        QCOMPARE(F->L.Ui.Last().EditCaption, caption);
    }
    QCOMPARE(F->L.Starter.Log(), opened.isEmpty() ? QStringList{} : QStringList{"OpenDefault " + opened});
}

void TstExecution::controlPanel() {
    TTreeNode* n = F->Add(F->Root, "System", artSpezialVerzeichnis, "Systemsteuerung", "/usr/bin/");
    F->DoubleClick(n);
    // The start line the launcher fixture's settings program is expected to produce for this
    // entry.
    QCOMPARE(F->L.Starter.Log(), QStringList{"Start einstellungen --overview"});
}

void TstExecution::groupToggles() {
    TTreeNode* empty = F->Add(F->Root, "Leer", artGruppe, {}, {});
    TTreeNode* g = F->Add(F->Root, "G", artGruppe, {}, {});
    F->Add(g, "Notiz", artNotiz, {}, {});
    // A group without children stays collapsed, while one with a child expands on double click and
    // collapses on Enter.
    F->DoubleClick(empty);
    QVERIFY(!empty->Expanded());
    F->DoubleClick(g);
    QVERIFY(g->Expanded());
    F->Enter(g);
    QVERIFY(!g->Expanded());
    // An expanded group offers "Schließen", which collapses it.
    F->T.Nodes().Expand(g);
    QVERIFY(F->C->StdElTreeContextPopup(g));
    // When the group is expanded, the Öffnen slot is captioned Schließen, and triggering it
    // collapses the group.
    QCOMPARE(F->C->ListPopUpMain()[PopUp::ListPopUpOpen].Caption, QString("Schließen"));
    F->C->ListPopUpHandler(PopUp::ListPopUpOpen);
    QVERIFY(!g->Expanded());
    // A note is never started.
    F->DoubleClick(g->Child(0));
    QVERIFY(F->L.Starter.Calls.isEmpty());
    QCOMPARE(F->L.Ui.Count(), 0);
}

void TstExecution::directoryMissingOnActivation() {
    const QString dir = F->L.Env.MakeDir("ordner");
    F->L.Env.MakeDir("ordner/sub");
    TTreeNode* d = F->Add(F->Root, "Ordner", artVerzeichnis, {}, dir + "/");
    F->DoubleClick(d); // filled
    // The double click filled the folder with its one subfolder.
    QCOMPARE(d->ChildCount(), 1);
    QVERIFY(QDir(dir + "/sub").removeRecursively());
    F->DoubleClick(d->Child(0));
    QCOMPARE(F->L.Ui.Last().Text, Missing(5, dir + "/sub", true));
    // The missing subfolder is reported with the refresh line, and the parent is read again, now
    // without children.
    QCOMPARE(d->ChildCount(), 0); // the parent was read again
}

void TstExecution::busyIgnoresSecondActivation() {
    const QString exe = F->Program("bin/tool");
    TTreeNode* n = F->Add(F->Root, "Tool", artProgramm, "tool", F->L.Base + "/bin/");
    bool busy = false;
    QList<bool> changes;
    // Replaces the controller's busy state with a local flag; SetBusy records only real changes.
    F->C->Busy.IsBusy = [&] { return busy; };
    F->C->Busy.SetBusy = [&](bool v) {
        if (v == busy)
            return;
        busy = v;
        changes << v;
        // Going busy handles the events already queued: a second double click among them.
        if (v)
            F->C->StdElTreeDblClick();
    };
    F->DoubleClick(n);
    QCOMPARE(changes, (QList<bool>{true, false}));
    QCOMPARE(F->L.Starter.Log(), QStringList{"Start " + exe});

    // Already busy, a fresh double click starts nothing, so the count stays at one.
    busy = true;
    F->DoubleClick(n);
    QCOMPARE(F->L.Starter.Calls.size(), 1);
}

void TstExecution::runAs() {
    const QString exe = F->Program("bin/setup.exe");
    const QString work = F->L.Env.MakeDir("arbeit");
    TTreeNode* n = F->Add(F->Root, "Setup", artProgramm, "setup.exe", F->L.Base + "/bin/");
    n->Entry()->SetStartPar("/quiet");
    n->Entry()->SetStartPfad(work);
    F->T.UserPar.FShowRunAs = true;
    F->Menu(n, PopUp::ListPopUpRunAs);
    // The elevated start keeps the parameters, and the start folder is still recorded as the only
    // current directory.
    QCOMPARE(F->L.Starter.Log(), QStringList{"StartElevated " + exe + " /quiet"});
    QCOMPARE(F->CurrentDirs, QStringList{work});
}

void TstExecution::openWith() {
    TTreeNode* doc = F->Doc("plan.pdf");
    // Command 1204 on a document shows one chooser for its full file path.
    F->C->ExecuteCommand(1204, doc);
    QCOMPARE(F->L.Ui.ChoosersShown().size(), 1);
    QCOMPARE(F->L.Ui.ChoosersShown().first().FileName, F->L.Base + "/docs/plan.pdf");

    // Not for programs, nor for shell and file manager entries.
    F->Program("bin/tool");
    // For a file entry named SETUP.EXE, a program entry and a file manager entry, command 1204
    // shows no chooser, so the count stays at one.
    F->C->ExecuteCommand(1204, F->Add(F->Root, "Setup", artDatei, "SETUP.EXE", F->L.Base + "/docs/"));
    F->C->ExecuteCommand(1204, F->Add(F->Root, "Tool", artProgramm, "tool", F->L.Base + "/bin/"));
    F->C->ExecuteCommand(1204, F->Add(F->Root, "FM", artDateimanager, {}, F->L.Base));
    QCOMPARE(F->L.Ui.ChoosersShown().size(), 1);
}

void TstExecution::hereCommands() {
    TTreeNode* doc = F->Doc("plan.pdf");
    const QString folder = F->L.Base + "/docs/";
    F->C->ExecuteCommand(1010, doc);
    F->C->ExecuteCommand(1011, doc);
    // Command 1010 logs a ShowItems call with the document's full path, and 1011 starts
    // x-terminal-emulator in the entry's folder.
    QCOMPARE(F->L.Starter.Kinds(), (QStringList{"ShowItems", "Start"}));
    QCOMPARE(F->L.Starter.Calls[0].Args, QStringList{folder + "plan.pdf"});
    QCOMPARE(F->L.Starter.Calls[1].Program, QString("x-terminal-emulator"));
    QCOMPARE(F->L.Starter.Calls[1].Dir, folder);

    // A missing folder names the stored path and refreshes the entry's view.
    TTreeNode* g = F->Add(F->Root, "G", artGruppe, {}, {});
    // The stored path is not expanded, and the message quotes it as stored.
    TTreeNode* gone = F->Add(g, "Weg", artDatei, "x.txt", "$myDrive$/weg/");
    F->L.Starter.Calls.clear();
    // Cleared so that only the icon work done by the refresh is seen.
    F->T.Icons.SetIconCalls.clear();
    F->C->ExecuteCommand(1011, gone);
    QCOMPARE(F->L.Ui.Last().Text, Missing(5, "$myDrive$/weg/", true));
    // Only the group's child Weg had its icon set again.
    QCOMPARE(F->T.Icons.SetIconCalls, QStringList{"Weg"}); // the group's children were looked at again
    // Entries without a path are not started.
    F->C->ExecuteCommand(1010, g);
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstExecution::editorCommand() {
    // Command 1012 on a missing document reports the file; on an internet link it shows nothing
    // more, so the message count stays at one.
    F->C->ExecuteCommand(1012, F->Doc("weg.txt", false));
    QCOMPARE(F->L.Ui.Last().Text, Missing(4, F->L.Base + "/docs/weg.txt"));
    F->C->ExecuteCommand(1012, F->Add(F->Root, "Web", artInternetlink, "https://x.org", {}));
    QCOMPARE(F->L.Ui.Count(), 1);
    QVERIFY(F->L.Starter.Calls.isEmpty());
}

void TstExecution::startFolderBecomesCurrent() {
    // Without a hook of its own the process's current directory changes and stays changed.
    TCommandController c({F->T.Tree, F->Fill, F->L.Ui, F->L.Starter, F->L.Assoc, F->Editing, F->Filter},
                         &F->L.Launcher());
    // QDir::currentPath reports the resolved path, so the expected folder is made canonical too.
    const QString work = QDir(F->L.Env.MakeDir("arbeit")).canonicalPath();
    F->Program("bin/tool");
    TTreeNode* n = F->Add(F->Root, "Tool", artProgramm, "tool", F->L.Base + "/bin/");
    n->Entry()->SetStartPfad(work);
    F->T.Nodes().SetSelected(n);
    // Uses the local controller c without a hook, not F->C, so the start folder really becomes the
    // process's current directory; cleanup restores it.
    c.StdElTreeDblClick();
    QCOMPARE(QDir::currentPath(), work);
    QCOMPARE(F->L.Starter.Calls.size(), 1);
}

QTEST_GUILESS_MAIN(TstExecution)
#include "tst_execution.moc"
