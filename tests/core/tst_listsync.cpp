// Two program instances on one shared list folder: versions on disk are compared before a
// save, merged or saved over as the user answers, and unmodified lists follow their files.
#include "FakePlatform.h"
#include "FakeUi.h"
#include "ListOutline.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"
#include "merge/FileWatch.h"
#include "merge/ListSync.h"
#include "util/DiskVersion.h"
#include "util/TextFile.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The shared list's starting outline. Every disk and expected outline in this file is this one
// edited.
const QString Start = "Kunden|200\n"
                      "  Angebot|240|{alt}\n"
                      "  Brief|0|=brief.odt\n"
                      "Notiz|240|{n}";

// One running program of one user on the shared user folder.
struct TInstance : TTreeFixture {
    // Each instance has its own tree, dialogs, file reader and listen object. Two instances share
    // nothing but the files in the user folder.
    TFakeUi Ui;
    TFakeAssociations Associations;
    TListFile Files{Tree, Associations};
    TStdListen Listen{Tree, Files, Ui};

    TInstance(const QString& userDir, const QString& user) {
        // The login is set along with the user. The rescue file checked in
        // unattendedSavingRescuesWhatCannotBeMerged carries the user name in its name.
        Platform.Login = user;
        SystemPar.SetPathUser(userDir);
        SystemPar.SetUser(user);
        UserPar.FAutoSaveList = true; // only the questions about other versions are asked
    }
    void Show(const QString& name) {
        QVERIFY(Listen.ShowList(SystemPar.VarPathListen, "Std-" + name + ".Liste", true, name));
        Listen.Add(SystemPar.VarPathListen + "Std-" + name + ".Liste", true, true, false);
        // Sorting makes Outline compare in tree order, as the expected strings do.
        Tree.Sort();
    }
    // The root is found by its label. Most tests use the shared list Projekte, while
    // ownListSavedFirstElsewhereIsMerged uses the user's own list, named after the user.
    TTreeNode* Root(const QString& name = "Projekte") const { return Find(name); }
    TStdEntry* Entry(const QString& korPath) const {
        TTreeNode* n = Find(korPath);
        // A wrong path stops the run here with its name, rather than dereferencing null.
        if (!n)
            qFatal("no entry %s", qPrintable(korPath));
        return n->Entry();
    }
    bool Modified(const QString& name = "Projekte") const {
        return Root(name)->Entry()->Liste()->FModifiziert;
    }
    QString Outline(const QString& name = "Projekte") const { return OutlineOf(*Root(name)); }
};

// Anna and Bert share one user folder with the list "Projekte".
struct TShared {
    TTestEnv Env;
    QString UserDir = Env.MakeDir("User");
    // Members are initialised in order: the folder and the list file exist before the instances
    // are constructed, and the instances take UserDir.
    QString File = Env.WriteFile("User/Listen/Std-Projekte.Liste", ListFromOutline(Start));
    TInstance A{UserDir, "anna"};
    TInstance B{UserDir, "bert"};

    TShared() {
        // The per-user list folder is created before either instance shows the list.
        Env.MakeDir("User/Listen-User");
        A.Show("Projekte");
        B.Show("Projekte");
    }
    // The list as it is on disk, read by a third program.
    QString OnDisk() {
        // A fresh instance with its own tree reads the file, so the outline is what is on disk and
        // not what A or B hold in memory.
        TInstance reader(UserDir, "leser");
        reader.Show("Projekte");
        return reader.Outline();
    }
};

// The dialog's button captions, in the order they were shown.
QStringList Captions(const TFakeUi::TShown& shown) {
    QStringList out;
    for (const TDlgButton& b : shown.Buttons)
        out << b.Caption;
    return out;
}

// What each user does to the list.
void ChangeOfAnna(TInstance& i) {
    i.Entry("Projekte|Kunden|Angebot")->SetLines({"Annas Notiz"});
}
void ChangeOfBert(TInstance& i) {
    // The new short info becomes the entry's label, which is why expected outlines show Schreiben
    // in place of Brief.
    i.Entry("Projekte|Kunden|Brief")->SetKurzInfo("Schreiben");
    // The node is removed directly from the tree, and the list is then marked modified on its root
    // entry, so the save that follows treats it as changed.
    i.Tree.Tree().Delete(i.Find("Projekte|Notiz"));
    i.Root()->Entry()->SetModification(true);
}

} // namespace

class TestListSync : public QObject {
    Q_OBJECT
private slots:
    void lookAtTheFile_data();
    void lookAtTheFile();
    void noQuestionWithoutAnotherVersion();
    void questionBeforeSavingOverAnotherVersion_data();
    void questionBeforeSavingOverAnotherVersion();
    void noChangeLostInAnyOrder_data();
    void noChangeLostInAnyOrder();
    void otherVersionThatCannotBeReadIsNotMerged();
    void unattendedSavingMergesWithoutAsking();
    void unattendedSavingRescuesWhatCannotBeMerged();
    void ownListSavedFirstElsewhereIsMerged();
    void unmodifiedListFollowsItsFile();
    void modifiedListIsNotReadAgain();
    void editedNoteCountsAsModified();
    void watchReportsChangesOnceSettled();
};

void TestListSync::lookAtTheFile_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("look");
    QTest::addColumn<int>("state"); // of a list loaded from the file
    using L = DiskVersion::TLook;
    using S = TListSync::TState;
    QTest::newRow("untouched") << "" << int(L::Same) << int(S::Unchanged);
    // The file's facts differ, yet its content is equal, so the list counts as unchanged.
    QTest::newRow("written again alike") << "same" << int(L::Differs) << int(S::Unchanged);
    QTest::newRow("replaced by an equal file") << "replace same" << int(L::Differs) << int(S::Unchanged);
    QTest::newRow("written in place") << "in place" << int(L::Differs) << int(S::Changed);
    QTest::newRow("replaced by a new version") << "replace" << int(L::Differs) << int(S::Changed);
    QTest::newRow("deleted") << "delete" << int(L::Gone) << int(S::Gone);
    QTest::newRow("a link planted") << "symlink" << int(L::Foreign) << int(S::Foreign);
    QTest::newRow("a hard link planted") << "hardlink" << int(L::Foreign) << int(S::Foreign);
}

void TestListSync::lookAtTheFile() {
    QFETCH(QString, change);
    QFETCH(int, look);
    QFETCH(int, state);
    TShared s;
    const TFileStamp loaded = s.A.Root()->Entry()->Liste()->FDatei;
    // The current bytes are used to write the same content again. The other content has one extra
    // entry, Neu.
    const QByteArray bytes = ReadAll(s.File);
    const QByteArray other = ListFromOutline(Start + "\nNeu|240");
    // The links planted below point to this separate file.
    const QString victim = s.Env.WriteFile("fremd.txt", other);
    const QString temp = s.File + ".neu";
    if (change == "same" || change == "in place") {
        QFile f(s.File);
        // Truncating and writing keeps the same path open: the "written in place" variant.
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(change == "same" ? bytes : other);
    } else if (change == "replace same" || change == "replace") {
        s.Env.WriteFile("User/Listen/Std-Projekte.Liste.neu", change == "replace" ? other : bytes);
        // QFile::rename does not overwrite an existing file. If it fails, the list file is removed
        // and the rename is tried again.
        QVERIFY(QFile::rename(temp, s.File) || (QFile::remove(s.File) && QFile::rename(temp, s.File)));
    } else if (change == "delete") {
        QVERIFY(QFile::remove(s.File));
    } else if (change == "symlink") {
        QVERIFY(QFile::remove(s.File));
        QVERIFY(QFile::link(victim, s.File));
    } else if (change == "hardlink") {
        // A hard link to the victim is made beside the list, then renamed over it. The list path
        // ends up sharing the victim's file.
        QVERIFY(::link(QFile::encodeName(victim).constData(), QFile::encodeName(temp).constData()) == 0);
        QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(s.File).constData()) == 0);
    }
    // Taken long after the file was written, so that only its facts decide.
    TFileStamp old = loaded;
    // Only the copy's Taken is moved. loaded keeps its facts for the comparison after DiskState.
    old.Taken += 10'000'000'000;
    QCOMPARE(int(DiskVersion::Look(s.File, old)), look);
    // DiskState also compares content. A rewrite with the same bytes gives Unchanged although Look
    // reports Differs.
    QCOMPARE(int(s.A.Listen.Sync().DiskState(s.A.Root())), state);
    // Only the rows "same" and "replace same" reach this check: the file was touched, but its
    // content is equal.
    if (state == int(TListSync::TState::Unchanged) && !change.isEmpty())
        QVERIFY(!s.A.Root()->Entry()->Liste()->FDatei.SameVersion(loaded)); // the new facts are kept
}

void TestListSync::noQuestionWithoutAnotherVersion() {
    TShared s;
    ChangeOfAnna(s.A);
    QVERIFY(s.A.Listen.SaveModifiedLists());
    // The same lines again plus a new note on Notiz give a real second change. That save compares
    // against A's own first save, so no question comes.
    ChangeOfAnna(s.A);
    s.A.Entry("Projekte|Notiz")->SetLines({"noch einmal"});
    QVERIFY(s.A.Listen.SaveModifiedLists());
    QCOMPARE(s.A.Ui.Count(), 0);
    QCOMPARE(s.OnDisk(), s.A.Outline());
}

void TestListSync::questionBeforeSavingOverAnotherVersion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("onDisk");
    // Merging keeps A's note and B's rename and deletion. Saving over drops A's note back to
    // {alt}. Cancel leaves A's version on disk.
    QTest::newRow("merge") << int(TListSync::AnswerMerge) << true
                           << "Kunden|200\n  Angebot|240|{Annas Notiz}\n  Schreiben|0|=brief.odt";
    QTest::newRow("save over") << int(TListSync::AnswerOverwrite) << true
                               << "Kunden|200\n  Angebot|240|{alt}\n  Schreiben|0|=brief.odt";
    QTest::newRow("cancel") << int(DlgResult::Cancel) << false
                            << "Kunden|200\n  Angebot|240|{Annas Notiz}\n  Brief|0|=brief.odt\nNotiz|240|{n}";
}

// Anna saves first; Bert, who loaded the list before, is asked before his save.
void TestListSync::questionBeforeSavingOverAnotherVersion() {
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QString, onDisk);
    TShared s;
    ChangeOfAnna(s.A);
    // A saves first, so the file no longer matches the version B loaded.
    QVERIFY(s.A.Listen.SaveModifiedLists());
    ChangeOfBert(s.B);
    s.B.Ui.Answer(answer);

    QCOMPARE(s.B.Listen.SaveModifiedLists(), saved);
    // The first dialog shown is the question. With the merge answer, a second dialog, the summary,
    // follows it.
    const TFakeUi::TShown& asked = s.B.Ui.Shown().first();
    QCOMPARE(asked.Instruction, QString("Die Liste \"Projekte\" wurde inzwischen geändert"));
    QCOMPARE(asked.Type, TMsgDlgType::Warning);
    QCOMPARE(asked.Title, QString("kor 3"));
    QCOMPARE(Captions(asked), QStringList({"Zusammenführen", "Überschreiben", "Abbrechen"}));
    QCOMPARE(asked.DefaultResult, int(TListSync::AnswerMerge));
    QCOMPARE(s.OnDisk(), onDisk);
    QCOMPARE(s.B.Modified(), !saved);
    if (answer == TListSync::AnswerMerge) {
        // Bert sees what was merged, and his list is what is on disk.
        QCOMPARE(s.B.Ui.Count(), 2);
        QVERIFY2(s.B.Ui.Last().Text.contains("Übernommen: 0 neue, 1 geänderte und 0 entfernte Einträge."),
                 qPrintable(s.B.Ui.Last().Text));
        QCOMPARE(s.B.Outline(), onDisk);
    } else {
        QCOMPARE(s.B.Ui.Count(), 1);
    }
    // Asked once: the next save compares with the version merged or saved over; after a
    // cancel the question comes again.
    const int before = s.B.Ui.Count();
    s.B.Entry("Projekte|Kunden")->SetLines({"später"});
    QVERIFY(s.B.Listen.SaveModifiedLists());
    // After a merge or a save over, no further question is asked. After a cancel, the count grows
    // again.
    QCOMPARE(s.B.Ui.Count() > before, !saved);
}

void TestListSync::noChangeLostInAnyOrder_data() {
    QTest::addColumn<QString>("order"); // who saves when; every save answers "merge"
    QTest::newRow("Anna, then Bert") << "AB";
    QTest::newRow("Bert, then Anna") << "BA";
    QTest::newRow("Anna, Bert, Anna again") << "ABA";
    QTest::newRow("Bert, Anna, Bert again") << "BAB";
}

void TestListSync::noChangeLostInAnyOrder() {
    QFETCH(QString, order);
    TShared s;
    ChangeOfAnna(s.A);
    ChangeOfBert(s.B);
    int round = 0;
    for (const QChar who : order) {
        // Rounds count across both instances, so "ABA" adds Runde 1 in A, Runde 2 in B and Runde 3
        // in A. That gives the three-entry expectation when the order has three saves.
        TInstance& i = who == u'A' ? s.A : s.B;
        // A change of each save's own, besides the first ones.
        TTreeNode* added =
            i.Tree.AddEntry(i.Root(), "", QStringLiteral("Runde %1").arg(++round), true, artNotiz);
        QVERIFY(added);
        // Dialogs are cleared before each save, so every round starts with an empty record of what
        // was shown.
        i.Ui.Clear();
        QVERIFY(i.Listen.SaveModifiedLists());
        // After each merged save the saving instance's list is no longer modified.
        QVERIFY(!i.Modified());
    }
    const QString expected =
        "Kunden|200\n  Angebot|240|{Annas Notiz}\n  Schreiben|0|=brief.odt" +
        QString(order.size() > 2 ? "\nRunde 1|240\nRunde 2|240\nRunde 3|240" : "\nRunde 1|240\nRunde 2|240");
    QCOMPARE(s.OnDisk(), expected);
    // Both programs follow the file now: the one that saved last has it, the other reads it.
    s.A.Listen.ReloadChangedLists();
    s.B.Listen.ReloadChangedLists();
    QCOMPARE(s.A.Outline(), expected);
    QCOMPARE(s.B.Outline(), expected);
}

void TestListSync::otherVersionThatCannotBeReadIsNotMerged() {
    TShared s;
    ChangeOfBert(s.B);
    // The appended record makes the file incomplete to read, as the dialog text checked below
    // reports with a line.
    const QByteArray broken = ListFromOutline(Start) + "KurzInfo=Kaputt\r\nArt     =drei\r\n*EndEntry\r\n";
    s.Env.WriteFile("User/Listen/Std-Projekte.Liste", broken);

    // Default answer: cancel.
    QVERIFY(!s.B.Listen.SaveModifiedLists());
    const TFakeUi::TShown& asked = s.B.Ui.Last();
    // Merging is not offered for a file that cannot be read fully: only save over and cancel.
    QCOMPARE(Captions(asked), QStringList({"Überschreiben", "Abbrechen"}));
    QCOMPARE(asked.DefaultResult, int(DlgResult::Cancel));
    QVERIFY2(asked.Text.contains("nicht vollständig gelesen") && asked.Text.contains("Zeile"),
             qPrintable(asked.Text));
    // After the cancel the broken file is untouched and B's changes stay unsaved.
    QCOMPARE(ReadAll(s.File), broken);
    QVERIFY(s.B.Modified());

    // Saving over replaces the broken file with B's version: Start with B's rename and deletion.
    s.B.Ui.Answer(TListSync::AnswerOverwrite);
    QVERIFY(s.B.Listen.SaveModifiedLists());
    QCOMPARE(s.OnDisk(), "Kunden|200\n  Angebot|240|{alt}\n  Schreiben|0|=brief.odt");
}

void TestListSync::unattendedSavingMergesWithoutAsking() {
    TShared s;
    ChangeOfAnna(s.A);
    QVERIFY(s.A.Listen.SaveModifiedLists());
    ChangeOfBert(s.B);
    // An empty list means nothing had to be rescued. The merge was made without any dialog.
    QCOMPARE(s.B.Listen.SaveModifiedListsUnattended(), QStringList());
    QCOMPARE(s.B.Ui.Count(), 0);
    QCOMPARE(s.OnDisk(), "Kunden|200\n  Angebot|240|{Annas Notiz}\n  Schreiben|0|=brief.odt");
}

void TestListSync::unattendedSavingRescuesWhatCannotBeMerged() {
    TShared s;
    ChangeOfBert(s.B);
    const QByteArray broken = ListFromOutline(Start) + "KurzInfo=Kaputt\r\nArt     =drei\r\n*EndEntry\r\n";
    s.Env.WriteFile("User/Listen/Std-Projekte.Liste", broken);
    // The broken file cannot be merged and is not overwritten. B's version is written to a rescue
    // file instead, and its path is returned.
    const QStringList rescued = s.B.Listen.SaveModifiedListsUnattended();
    QCOMPARE(s.B.Ui.Count(), 0);
    QCOMPARE(ReadAll(s.File), broken);
    QCOMPARE(rescued.size(), 1);
    // The rescue file lies in the per-user list folder, and its name begins with the user,
    // -Rettung-, and the list name.
    QVERIFY(rescued.first().startsWith(s.B.SystemPar.VarPathListenUser + "bert-Rettung-Projekte-"));
    QVERIFY(ReadAll(rescued.first()).contains("KurzInfo=Schreiben"));
}

// One user on two machines: the own list does not exist yet on either when both start.
void TestListSync::ownListSavedFirstElsewhereIsMerged() {
    TShared s;
    // A second instance with the same login on the same folder acts as the same user on another
    // machine.
    TInstance other(s.UserDir, "anna");
    // Both load the user's own list while no file for it exists on disk.
    QVERIFY(s.A.Listen.LoadUserList(true));
    QVERIFY(other.Listen.LoadUserList(true));
    s.A.Tree.AddEntry(s.A.Root("anna"), "", "Von hier", true, artNotiz);
    other.Tree.AddEntry(other.Root("anna"), "", "Von dort", true, artNotiz);
    // The other instance saves first and creates the file. A's save then finds a version it never
    // loaded and offers the merge first.
    QVERIFY(other.Listen.SaveModifiedLists());
    QVERIFY(s.A.Listen.SaveModifiedLists());
    QCOMPARE(Captions(s.A.Ui.Shown().first()).first(), QString("Zusammenführen"));
    // A's own list holds both entries after the merge.
    QCOMPARE(s.A.Outline("anna"), QString("Von dort|240\nVon hier|240"));
    // The file on disk carries the other machine's entry too, so A's save wrote the merged list.
    QVERIFY(ReadAll(s.A.SystemPar.VarPathListenUser + "anna.Liste").contains("KurzInfo=Von dort"));
}

void TestListSync::unmodifiedListFollowsItsFile() {
    TShared s;
    TTreeNode* kunden = s.B.Find("Projekte|Kunden");
    TTreeNode* angebot = s.B.Find("Projekte|Kunden|Angebot");
    // B expands and selects before the reload, so the checks below can show that both survive it.
    s.B.Nodes().Expand(kunden);
    s.B.Nodes().SetSelected(angebot);
    ChangeOfAnna(s.A);
    // Both changes are made in A, so B's list stays unmodified and may simply be read again.
    ChangeOfBert(s.A);
    QVERIFY(s.A.Listen.SaveModifiedLists());

    // The reload returns the names of the lists it read again.
    QCOMPARE(s.B.Listen.ReloadChangedLists(), QStringList{"Projekte"});
    QCOMPARE(TStdListen::ReloadedText("Projekte"), QString("Liste Projekte wurde aktualisiert"));
    QCOMPARE(s.B.Outline(), s.A.Outline());
    QVERIFY(!s.B.Modified());
    // The entries that stay are the same nodes: selection and expanded rows stay.
    QCOMPARE(s.B.Find("Projekte|Kunden|Angebot"), angebot);
    QCOMPARE(s.B.Nodes().Selected(), angebot);
    QVERIFY(kunden->Expanded());
    QCOMPARE(s.B.Ui.Count(), 0);
    // Nothing new: nothing read.
    QCOMPARE(s.B.Listen.ReloadChangedLists(), QStringList());
    // And its next save asks nothing.
    s.B.Entry("Projekte|Kunden")->SetLines({"Bert"});
    // The reload took the disk version as B's new base, so this save finds no other version and
    // asks nothing.
    QVERIFY(s.B.Listen.SaveModifiedLists());
    QCOMPARE(s.B.Ui.Count(), 0);
}

void TestListSync::modifiedListIsNotReadAgain() {
    TShared s;
    ChangeOfAnna(s.A);
    QVERIFY(s.A.Listen.SaveModifiedLists());
    ChangeOfBert(s.B);
    const QString before = s.B.Outline();
    // A modified list is not read again, so B's edits stay in memory until a save merges them.
    QCOMPARE(s.B.Listen.ReloadChangedLists(), QStringList());
    QCOMPARE(s.B.Outline(), before);
    QVERIFY(s.B.Modified());
}

void TestListSync::editedNoteCountsAsModified() {
    TShared s;
    ChangeOfAnna(s.A);
    QVERIFY(s.A.Listen.SaveModifiedLists());
    TTreeNode* notiz = s.B.Find("Projekte|Notiz");
    s.B.Nodes().SetSelected(notiz);
    // The hook types into the selected entry's note during the reload. That edit makes the list
    // count as modified, so it is not read again.
    s.B.Listen.OnStoreNote = [&] { notiz->Entry()->SetLines({"getippt"}); };
    QCOMPARE(s.B.Listen.ReloadChangedLists(), QStringList());
    QVERIFY(s.B.Modified());
    QVERIFY(s.B.Listen.SaveModifiedLists());
    // The save merged A's note on Angebot with the note B typed on Notiz.
    QCOMPARE(s.OnDisk(),
             "Kunden|200\n  Angebot|240|{Annas Notiz}\n  Brief|0|=brief.odt\nNotiz|240|{getippt}");
}

void TestListSync::watchReportsChangesOnceSettled() {
    TTestEnv env;
    // The content does not matter to the watch; only file changes are watched.
    const QString file = env.WriteFile("Listen/Std-A.Liste", "eins");
    TFileWatch watch;
    int changes = 0;
    bool may = false;
    int asked = 0;
    watch.OnChanged = [&] { ++changes; };
    // CanRun is asked before a change is reported. While it returns false, no change is reported.
    watch.CanRun = [&] {
        ++asked;
        return may;
    };
    watch.Watch({file});
    QCOMPARE(watch.Watched(), QStringList{file});
    // Replaced by a new file, as a save by rename does it.
    env.WriteFile("Listen/neu", "zwei");
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(env.Path() + "/Listen/neu", file));
    // QTRY_VERIFY runs the event loop until the watch has asked at least once.
    QTRY_VERIFY(asked > 0);
    QCOMPARE(changes, 0); // not while it may not run
    may = true;
    // Removing and renaming are reported together as one change once reporting is allowed.
    QTRY_COMPARE(changes, 1);
    // Watched again, a change in place is seen as well.
    watch.Watch({file});
    env.WriteFile("Listen/Std-A.Liste", "drei");
    // Writing in place to the file watched again raises the count to 2.
    QTRY_COMPARE(changes, 2);
}

QTEST_GUILESS_MAIN(TestListSync)
#include "tst_listsync.moc"
