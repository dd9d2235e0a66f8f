/*
 * Saves list "L" into a fixture folder and reloads it to see what a save and a load keep. One
 * group of tests puts a line break into a stored value through each route that can set it. It
 * expects the save to be refused with an error naming key, entry and file, the old file unchanged
 * and no extra file left. Another group sends labels with control characters through reading,
 * adding, renaming and direct setting, and expects each control character to become a blank that
 * survives a reload. The last group checks that '|' inside paths comes back unchanged.
 */
#include "FakePlatform.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"

#include <QtTest>

namespace {

// A list "L" saved once as "Std-L.Liste", with a reader for reloading it.
struct TBadInputFixture : TTreeFixture {
    TTestEnv Env;
    TFakeAssociations Associations;
    TListFile Lists{Tree, Associations};
    TTreeNode* Root = AddList("L");
    // Full path of the file. It starts as an empty list, and tests that expect a refused save
    // compare it with these bytes afterwards.
    QString File = Env.WriteFile("Std-L.Liste", "*EndEntry-----------------------\r\n");

    // Saves the list and reads the file back as a second list; its root, or none.
    TTreeNode* SaveAndReload(QString* error = nullptr) {
        QString why;
        if (!TListFile::SaveListFile(Root, File, &why)) {
            if (error)
                *error = why;
            return nullptr;
        }
        return Lists.ReadListFile(Env.Path() + u'/', "Std-L.Liste", "Neu", true).Root;
    }
    // A file in the test folder whose name may hold anything Linux allows.
    QString RealFile(const QString& name) const {
        QFile f(Env.Path() + u'/' + name);
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
};

} // namespace

// Values that would break the one-line-per-value list format, and "|" in stored paths.
class TestListFileBadInput : public QObject {
    Q_OBJECT
private slots:
    void lineBreakInValueKeepsOldFile_data();
    void lineBreakInValueKeepsOldFile();
    void labelsLoseControlCharacters_data();
    void labelsLoseControlCharacters();
    void barInPathsSurvives_data();
    void barInPathsSurvives();
};

// how picks the route that sets the value; field is the key the error must name. The "extension"
// row names Name, the key where a linked program's extension is stored.
void TestListFileBadInput::lineBreakInValueKeepsOldFile_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("field");
    QTest::newRow("file name with CR LF") << "file name"
                                          << "Name";
    QTest::newRow("shortcut arguments with CR LF") << "shortcut arguments"
                                                   << "StartPar";
    QTest::newRow("shortcut working folder with LF") << "shortcut folder"
                                                     << "StartDir";
    QTest::newRow("folder path with CR") << "folder"
                                         << "Pfad";
    QTest::newRow("directory masks") << "masks"
                                     << "FileList";
    QTest::newRow("icon") << "icon"
                          << "IconName";
    QTest::newRow("linked extension") << "extension"
                                      << "Name";
    QTest::newRow("icon of the list") << "list icon"
                                      << "IconName";
}

void TestListFileBadInput::lineBreakInValueKeepsOldFile() {
    QFETCH(QString, how);
    QFETCH(QString, field);
    TBadInputFixture f;
    // Written raw, this would end the value's line and start an invented entry "Erfunden" of Art
    // 0.
    const QString injected = "\r\nKurzInfo=Erfunden\r\nArt     =0";
    const QByteArray old = ReadAll(f.File);
    TTreeNode* n = nullptr;
    if (how == "file name") {
        n = f.Tree.AddFileEntry(f.Root, f.RealFile("a" + injected + ".txt"));
    } else if (how.startsWith("shortcut")) {
        // The target is registered as a program on the fake platform and the .lnk gets the
        // shortcut data, so AddFileEntry takes the arguments and working folder from it.
        const QString program = f.RealFile("prog");
        f.Platform.Programs.insert(program);
        TLinkInfo link;
        link.FullPathAndNameOfFileToExecute = program;
        (how == "shortcut arguments" ? link.ParamStringsOfFileToExecute
                                     : link.FullPathAndNameOfWorkingDirectroy) = "/tmp" + injected;
        if (how == "shortcut folder")
            link.FullPathAndNameOfWorkingDirectroy.replace("\r\n", "\n");
        const QString lnk = f.RealFile("Programm.lnk");
        f.Platform.Shortcuts.insert(lnk, link);
        n = f.Tree.AddFileEntry(f.Root, lnk);
    } else if (how == "folder") {
        n = f.Tree.AddEntry(f.Root, QString("/srv" + injected).replace("\r\n", "\r"), "", true,
                            artVerzeichnis);
    } else if (how == "masks") {
        n = f.Tree.AddEntry(f.Root, "/srv", "", true, artVerzeichnis);
        n->Entry()->SetSpezString("*.txt" + injected);
    } else if (how == "icon") {
        n = f.Tree.AddEntry(f.Root, "G", "", true, artGruppe);
        n->Entry()->SetIconName("a.png" + injected);
    } else if (how == "extension") {
        n = f.Tree.AddEntry(f.Root, "pdf" + injected + "|/usr/bin/okular", "", true, artVerknuepftesProgramm);
    } else {
        n = f.Root;
        n->Entry()->SetIconName("a.png" + injected);
    }
    QVERIFY(n);
    // The label stays on one line, so the refusal comes from the other value and not from the
    // label.
    QVERIFY(TStdEntry::IsOneLineLabel(n->Text()));

    QString error;
    QVERIFY(!f.SaveAndReload(&error));
    // The expected message names the key and the entry by its korPath.
    const QString names = QString("Der Wert \"%1\" des Eintrags \"%2\" enthält einen Zeilenumbruch")
                              .arg(field, n->Entry()->korPath());
    QVERIFY2(error.contains(names), qPrintable(error));
    QVERIFY2(error.contains(f.File), qPrintable(error));
    QCOMPARE(ReadAll(f.File), old);
    QCOMPARE(QDir(f.Env.Path()).entryList({"*.Liste*"}, QDir::Files), QStringList{"Std-L.Liste"});
    // The text builder refuses the same way.
    QString why;
    // Both lower-level writers refuse as well. WriteEntryText returns an empty text with the
    // reason, and WriteEntryLines returns false for the bad node and adds nothing to record. Its
    // second argument is true only in the list-icon row, where the bad node is the root.
    QVERIFY(TListFile::WriteEntryText(f.Root, &why).isEmpty());
    QVERIFY2(why.contains(names), qPrintable(why));
    QString record;
    QVERIFY(!TListFile::WriteEntryLines(n, n == f.Root, record));
    QVERIFY(record.isEmpty());
}

// Each control character becomes one blank, so CR LF becomes two blanks and U+0085 one. In the
// added row no blank is left for the outer line breaks, while the read row keeps the blank that
// replaced the trailing \x7f.
void TestListFileBadInput::labelsLoseControlCharacters_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read from the file") << "read"
                                        << "Tab\tund\x01Steuer\x7f"
                                        << "Tab und Steuer ";
    QTest::newRow("added with line breaks") << "added"
                                            << "\r\nNeu\r\nKurzInfo=Erfunden\r\n"
                                            << "Neu  KurzInfo=Erfunden";
    // A line break in the name itself keeps the list from being saved (see above).
    QTest::newRow("added from a file name") << "file"
                                            << "Datei\tmit\x1bTab"
                                            << "Datei mit Tab";
    QTest::newRow("renamed") << "renamed" << QString("Um\nbenannt\u0085") << "Um benannt ";
    // Set past the setter: the writer still keeps the label on its line.
    QTest::newRow("written") << "written"
                             << "a\r\nKurzInfo=Erfunden"
                             << "a  KurzInfo=Erfunden";
}

void TestListFileBadInput::labelsLoseControlCharacters() {
    QFETCH(QString, how);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    TBadInputFixture f;
    TTreeNode* n = nullptr;
    if (how == "read") {
        // The file is rewritten with the raw label and loaded in place of Root, which is deleted
        // first so that only one list L exists.
        f.Env.WriteFile("Std-L.Liste", ListWith(label));
        f.Nodes().Delete(f.Root);
        f.Root = f.Lists.ReadListFile(f.Env.Path() + u'/', "Std-L.Liste", "L", true).Root;
        n = f.Root->Child(0);
    } else if (how == "added") {
        n = f.Tree.AddEntry(f.Root, "", label, true, artNotiz);
    } else if (how == "file") {
        // Set so the label is the file name without ".txt", as the expected text shows.
        f.UserPar.FBezNoExt = true;
        n = f.Tree.AddFileEntry(f.Root, f.RealFile(label + ".txt"));
    } else {
        n = f.Tree.AddEntry(f.Root, "G", "", true, artGruppe);
        if (how == "renamed") {
            n->Entry()->SetKurzInfo(label);
        } else {
            n->Entry()->SetKurzInfo(label);
            n->SetText(label);
        }
    }
    // In the written row the raw label sits on node and entry, so only the saved and reloaded
    // result is checked.
    if (how != "written") {
        QCOMPARE(n->Entry()->KurzInfo(), expected);
        QCOMPARE(n->Text(), expected);
    }
    // Saved and read back: one entry with that label, nothing invented.
    QString error;
    TTreeNode* again = f.SaveAndReload(&error);
    QVERIFY2(again, qPrintable(error));
    QCOMPARE(again->ChildCount(), 1);
    QCOMPARE(again->Child(0)->Text(), expected);
    QCOMPARE(again->Child(0)->Entry()->KurzInfo(), expected);
}

// Each row gives the source passed to AddEntry and the path and SpezString it must produce. A
// document keeps its folder with the trailing '/', '|' included. A linked program's source splits
// at the first '|' into extension and program, and the program's folder becomes the path.
void TestListFileBadInput::barInPathsSurvives_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("spez");
    QTest::newRow("directory") << int(artVerzeichnis) << "/srv/projekte|2024/"
                               << "/srv/projekte|2024/"
                               << "";
    QTest::newRow("document") << int(artDatei) << "/srv/a|b/c|d.txt"
                              << "/srv/a|b/"
                              << "";
    QTest::newRow("file manager") << int(artDateimanager) << "/srv/x|y"
                                  << "/srv/x|y"
                                  << "";
    QTest::newRow("linked program splits extension and folder")
        << int(artVerknuepftesProgramm) << "pdf|/opt/a|b/okular"
        << "/opt/a|b/"
        << "pdf";
}

void TestListFileBadInput::barInPathsSurvives() {
    QFETCH(int, art);
    QFETCH(QString, source);
    QFETCH(QString, path);
    QFETCH(QString, spez);
    TBadInputFixture f;
    // The pdf association points into the same folder with a '|', so the reloaded entry resolves
    // to that path again.
    f.Associations.Table.insert("pdf", {"/opt/a|b/okular", ""});
    const TStdEntry* e = f.Tree.AddEntry(f.Root, source, "E", true, art)->Entry();
    QCOMPARE(e->Path(), path);
    QCOMPARE(e->SpezString(), spez);
    QString error;
    TTreeNode* again = f.SaveAndReload(&error);
    QVERIFY2(again, qPrintable(error));
    const TStdEntry* back = again->Child(0)->Entry();
    QCOMPARE(back->Art(), art);
    QCOMPARE(back->Path(), path);
    // Name is compared with whatever the entry held before saving.
    QCOMPARE(back->Name(), e->Name());
    QCOMPARE(back->SpezString(), spez);
}

QTEST_GUILESS_MAIN(TestListFileBadInput)
#include "tst_listfile_badinput.moc"
