/*
 * Qt Test cases for TStdListen, the registry of document lists that are shown as top-level roots
 * of the tree. TListenFixture creates a temporary user folder with a shared and a personal list
 * folder, and wires a tree, a fake UI that records every dialog and returns queued answers, and
 * the list-file reader into the registry. The tests cover registering lists with Add, withdrawing
 * the lists that are still marked when the StartUpdate...EndUpdate cycle ends, and showing or
 * hiding lists through MenuListenWahlClick. They also cover the user's own list and saving
 * modified lists automatically, after a question or unattended. Saving must refuse read-only,
 * foreign, unreadable or link-replaced files, and unsaved changes that cannot be written go into
 * rescue copies.
 */
#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "dialogs/DlgMeldungen.h"
#include "editing/EntryEditing.h"
#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"

#include <QtTest>

namespace {

// The separator line that ends each entry in a list file, with CRLF. Expected file contents are
// built from it.
const QByteArray End = "*EndEntry-----------------------\r\n";

// Records the registry's notifications, one line each.
class TMenuRecorder : public IStdListenObserver {
public:
    // Logs "+caption" on add, "-caption" before removal, and "x" or "o" plus the caption when the
    // checked state changes. The caption is read from the registry at the moment of the notice.
    explicit TMenuRecorder(TStdListen& listen) : FListen(listen) {}
    QStringList Log;
    void ListAdded(int i) override { Log << "+" + FListen.Entry(i)->Caption(); }
    void ListAboutToBeRemoved(int i) override { Log << "-" + FListen.Entry(i)->Caption(); }
    void ListCheckedChanged(int i) override {
        Log << QString(FListen.Entry(i)->Checked() ? "x" : "o") + FListen.Entry(i)->Caption();
    }

private:
    TStdListen& FListen;
};

// A user directory for "anna" with the registry over the tree.
struct TListenFixture : TTreeFixture {
    // Members are initialised in declaration order. Files needs Tree and Associations, and Listen
    // needs Files and Ui, so these members must stay declared after the ones they use.
    TTestEnv Env;
    TFakeUi Ui;
    TFakeAssociations Associations;
    TListFile Files{Tree, Associations};
    TStdListen Listen{Tree, Files, Ui};

    // Sets the login, the user and the user path, then creates the shared folder "Listen" and the
    // personal folder "Listen-User" below it.
    TListenFixture() {
        Platform.Login = "anna";
        SystemPar.SetPathUser(Env.Path() + "/User");
        SystemPar.SetUser("anna");
        Env.MakeDir("User/Listen");
        Env.MakeDir("User/Listen-User");
    }
    // Shared gives the path of "Std-<name>.Liste" in the shared list folder, where Offer writes
    // its file. Own gives the path of the user's own list file.
    QString Shared(const QString& name) const { return SystemPar.VarPathListen + "Std-" + name + ".Liste"; }
    QString Own() const { return SystemPar.VarPathListenUser + SystemPar.VarFileListeUser; }
    // Writes a shared list file and registers it checked.
    TStdListEntry* Offer(const QString& name, bool show, bool schreiben = true,
                         const QByteArray& bytes = QByteArray()) {
        Env.WriteFile("User/Listen/Std-" + name + ".Liste", bytes.isEmpty() ? ListWith("In " + name) : bytes);
        const bool shown =
            show && Listen.ShowList(SystemPar.VarPathListen, "Std-" + name + ".Liste", schreiben, name);
        return Listen.Add(Shared(name), shown, schreiben, false);
    }
    // Returns the first root with that caption, or nullptr when the list is not shown. With two
    // roots of the same name, the first one is returned.
    TTreeNode* Root(const QString& name) const {
        for (int i = 0; i < Tree.Tree().TopLevelCount(); ++i)
            if (Tree.Tree().TopLevel(i)->Text() == name)
                return Tree.Tree().TopLevel(i);
        return nullptr;
    }
    QStringList Roots() const {
        QStringList out;
        for (int i = 0; i < Tree.Tree().TopLevelCount(); ++i)
            out << Tree.Tree().TopLevel(i)->Text();
        return out;
    }
    // Adds an entry below the list root, which marks the list modified.
    void Change(const QString& name, const QString& label = "Neu") {
        // Adds a group (kind 200) under the root. Its label becomes the KurzInfo that the saved
        // file is checked for.
        Tree.AddEntry(Root(name), label, "", true, 200);
    }
    // Dereferences the root, so it may be called only for a list that is shown.
    bool Modified(const QString& name) const { return Root(name)->Entry()->Liste()->FModifiziert; }
};

} // namespace

class TestStdListen : public QObject {
    Q_OBJECT
private slots:
    void addKeepsStateOfKnownFile();
    void withdrawOnlyMarkedSharedLists();
    void withdrawTakesTheListNotTheOwnListOfTheSameName();
    void hideAndShowThroughTheMenu();
    void showMissingFile();
    void ownListBeforeItsFileExists();
    void saving_data();
    void saving();
    void movedEntrySavesBothListsOrNeither_data();
    void movedEntrySavesBothListsOrNeither();
    void cancelStopsTheRemainingLists();
    void secondSaveFindsNothing();
    void neverSavedWithoutRightOrOutsideTheListFolders();
    void noteIsTakenOverFirst();
    void hidingAModifiedList_data();
    void hidingAModifiedList();
    void failedSaveKeepsTheListAndRefusesToClose();
    void plantedLinkIsRefused();
    void listNotReadToItsEndIsNeverSaved();
    void unattendedSavingAsksNothingAndRescuesWhatCannotBeSaved();
    void listFileName_data();
    void listFileName();
};

// A second Add for a known file returns the same entry and keeps the checked state and write right
// from the first call, but it clears the mark that StartUpdate set. The caption drops "Std-" and
// ".Liste", and for the user's own list it drops only the extension.
void TestStdListen::addKeepsStateOfKnownFile() {
    TListenFixture f;
    TMenuRecorder rec(f.Listen);
    f.Listen.AddObserver(&rec);
    TStdListEntry* e = f.Listen.Add(f.Shared("Projekte"), false, false, false);
    QCOMPARE(e->Caption(), QString("Projekte"));
    f.Listen.StartUpdate();
    QVERIFY(e->CheckForDelete());
    QCOMPARE(f.Listen.Add(f.Shared("Projekte"), true, true, false), e);
    QVERIFY(!e->Checked());
    QVERIFY(!e->Schreiben());
    QVERIFY(!e->CheckForDelete());
    QCOMPARE(f.Listen.Count(), 1);
    QCOMPARE(f.Listen.Add("anna.Liste", true, true, true)->Caption(), QString("anna"));
    QCOMPARE(rec.Log, QStringList({"+Projekte", "+anna"}));
    // Only entries of the registry are clicked.
    TStdListEntry stranger;
    // An entry that the registry does not hold is ignored, and no notice is logged.
    f.Listen.MenuListenWahlClick(&stranger);
    QCOMPARE(rec.Log.size(), 2);
}

void TestStdListen::withdrawOnlyMarkedSharedLists() {
    TListenFixture f;
    f.Offer("Eins", true);
    f.Offer("Zwei", true);
    f.Offer("Drei", false);
    // Loads the user's own list, which appears as the root "anna" after the shared lists.
    f.Listen.LoadUserList(true);
    f.Change("Zwei");
    const QByteArray before = ReadAll(f.Shared("Zwei"));
    TMenuRecorder rec(f.Listen);
    f.Listen.AddObserver(&rec);

    // StartUpdate marks every registered list, CheckForDelete with a path keeps that one list, and
    // EndUpdate withdraws the shared lists that are still marked. In this run that is Drei, which
    // is hidden but still removed, and Zwei. The own list stays.
    f.Listen.StartUpdate();
    f.Listen.CheckForDelete(f.Shared("Eins"));
    f.Listen.EndUpdate();

    // The removals are logged from the highest registry index downwards.
    QCOMPARE(rec.Log, QStringList({"-Drei", "-Zwei"}));
    QCOMPARE(f.Roots(), QStringList({"Eins", "anna"}));
    QCOMPARE(f.Listen.Count(), 2);
    QCOMPARE(f.Listen.Entry(1)->Caption(), QString("anna"));
    // Withdrawn without a question and without saving into its file; its unsaved changes are
    // in a copy in the user's own folder, which a message names.
    QCOMPARE(ReadAll(f.Shared("Zwei")), before);
    const QStringList copies =
        QDir(f.SystemPar.VarPathListenUser).entryList({"anna-Rettung-Zwei-*.Liste"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = f.SystemPar.VarPathListenUser + copies.first();
    QVERIFY(ReadAll(copy).contains("KurzInfo=Neu\r\n"));
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(f.Ui.Last().Text, TStdListen::WithdrawnText("Zwei", copy));
    QVERIFY(f.Ui.Last().Text.contains("nicht mehr zur Verfügung"));
}

// A shared list named "anna" and the own list "anna" are both shown. The update cycle withdraws
// the shared one and keeps the root whose path is the personal folder.
void TestStdListen::withdrawTakesTheListNotTheOwnListOfTheSameName() {
    TListenFixture f;
    f.Offer("anna", true);
    f.Listen.LoadUserList(true);
    QCOMPARE(f.Roots(), QStringList({"anna", "anna"}));
    f.Listen.StartUpdate();
    f.Listen.EndUpdate();
    QCOMPARE(f.Roots(), QStringList({"anna"}));
    QCOMPARE(f.Root("anna")->Entry()->Path(), f.SystemPar.VarPathListenUser);
}

// Zeta is shown read-only, and Alpha is registered hidden but writable. Clicking a hidden list
// loads it from its file, sorts the roots and applies the entry's own write right. Clicking a
// shown, unmodified list hides it without asking.
void TestStdListen::hideAndShowThroughTheMenu() {
    TListenFixture f;
    TStdListEntry* zeta = f.Offer("Zeta", true, false);
    TStdListEntry* alpha = f.Offer("Alpha", false, true);
    QCOMPARE(f.Roots(), QStringList({"Zeta"}));
    TMenuRecorder rec(f.Listen);
    f.Listen.AddObserver(&rec);

    f.Listen.MenuListenWahlClick(alpha);
    QVERIFY(alpha->Checked());
    QCOMPARE(f.Roots(), QStringList({"Alpha", "Zeta"})); // sorted after loading
    QVERIFY(f.Root("Alpha")->Entry()->Liste()->FSchreiben);
    QCOMPARE(f.Root("Alpha")->Child(0)->Text(), QString("In Alpha"));

    f.Listen.MenuListenWahlClick(zeta);
    QVERIFY(!zeta->Checked());
    QCOMPARE(f.Roots(), QStringList({"Alpha"}));
    f.Listen.MenuListenWahlClick(zeta);
    QVERIFY(!f.Root("Zeta")->Entry()->Liste()->FSchreiben); // the entry's right
    QCOMPARE(rec.Log, QStringList({"xAlpha", "oZeta", "xZeta"}));
    QCOMPARE(f.Ui.Count(), 0);
}

// When the file of a hidden list is missing, the click leaves the list unchecked and shows one
// message that names the path.
void TestStdListen::showMissingFile() {
    TListenFixture f;
    TStdListEntry* e = f.Offer("Weg", false);
    QVERIFY(QFile::remove(f.Shared("Weg")));
    f.Listen.MenuListenWahlClick(e);
    QVERIFY(!e->Checked());
    QVERIFY(f.Roots().isEmpty());
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(f.Ui.Last().Instruction, QString("Datei nicht gefunden"));
    QVERIFY(f.Ui.Last().Text.contains(f.Shared("Weg")));
}

// With no file yet, LoadUserList creates an empty, writable root for the own list. Saving writes
// nothing until the list changes, and then the file holds exactly one separator, the entry's
// fields and a closing separator.
void TestStdListen::ownListBeforeItsFileExists() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    QVERIFY(f.Listen.LoadUserList(true));
    TTreeNode* root = f.Root("anna");
    QVERIFY(root);
    QVERIFY(!root->HasChildren());
    QVERIFY(root->Entry()->Liste()->FSchreiben);
    QVERIFY(f.Listen.Entry(0)->Checked() && f.Listen.Entry(0)->UserListe());
    // Nothing on disk until the list is changed and saved.
    QVERIFY(f.Listen.SaveModifiedLists());
    QVERIFY(!QFile::exists(f.Own()));
    f.Change("anna", "Gruppe");
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(ReadAll(f.Own()), End + "KurzInfo=Gruppe\r\nArt     =200\r\n" + End);

    // Hidden and shown again through the menu, it is read from its file.
    f.Listen.MenuListenWahlClick(f.Listen.Entry(0));
    QVERIFY(f.Roots().isEmpty());
    f.Listen.MenuListenWahlClick(f.Listen.Entry(0));
    QCOMPARE(f.Root("anna")->Child(0)->Text(), QString("Gruppe"));
}

// Columns: whether saving is automatic, the queued answer (-1 for none), whether the file changes,
// and the return value of SaveModifiedLists. "No" returns true without writing, and "Cancel"
// returns false.
void TestStdListen::saving_data() {
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("result");
    QTest::newRow("automatisch") << true << -1 << true << true;
    QTest::newRow("Ja") << false << int(DlgResult::Yes) << true << true;
    QTest::newRow("Nein") << false << int(DlgResult::No) << false << true;
    QTest::newRow("abgebrochen") << false << int(DlgResult::Cancel) << false << false;
}

void TestStdListen::saving() {
    QFETCH(bool, autoSave);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, result);
    TListenFixture f;
    f.UserPar.FAutoSaveList = autoSave;
    f.Offer("Projekte", true);
    const QByteArray before = ReadAll(f.Shared("Projekte"));
    f.Change("Projekte");
    if (answer >= 0)
        f.Ui.Answer(answer);

    QCOMPARE(f.Listen.SaveModifiedLists(), result);
    // The question is asked once, and only when saving is not automatic.
    QCOMPARE(f.Ui.Count(), autoSave ? 0 : 1);
    if (!autoSave) {
        const TFakeUi::TShown& asked = f.Ui.Last();
        QCOMPARE(asked.Instruction, QString("Die Dokumentliste\r\nProjekte\r\nwurde modifiziert.\r\n\r\n"
                                            "Soll diese gespeichert werden?"));
        QCOMPARE(asked.Type, TMsgDlgType::Question);
        QCOMPARE(asked.Title, QString("kor 3"));
    }
    QCOMPARE(ReadAll(f.Shared("Projekte")) != before, written);
    // A list that is not written keeps its modified flag, so its changes stay in memory.
    QCOMPARE(f.Modified("Projekte"), !written);
    if (written)
        QVERIFY(ReadAll(f.Shared("Projekte")).contains("KurzInfo=Neu\r\n"));
}

void TestStdListen::movedEntrySavesBothListsOrNeither_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Ja") << int(DlgResult::Yes);
    QTest::newRow("Nein") << int(DlgResult::No);
}

// An entry moved from one list to another: one question for both, and both files or neither
// are written, so no answer loses the entry.
void TestStdListen::movedEntrySavesBothListsOrNeither() {
    QFETCH(int, answer);
    TListenFixture f;
    f.Offer("A", true);
    f.Offer("B", true);
    f.Offer("C", true);
    f.Change("C");
    const QByteArray a = ReadAll(f.Shared("A")), b = ReadAll(f.Shared("B"));
    TEntryEditing editing({f.Tree, f.Ui, f.Associations, nullptr, {}});
    TTreeNode* moved = f.Root("A")->Child(0);
    QVERIFY(editing.MoveNode(moved, f.Root("B")));
    f.Ui.Answer(answer);
    f.Ui.Answer(DlgResult::No);
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 2); // "A, B" together, then "C"
    QCOMPARE(
        f.Ui.Shown().first().Instruction,
        QString("Die Dokumentliste\r\nA, B\r\nwurde modifiziert.\r\n\r\nSoll diese gespeichert werden?"));
    const bool written = answer == DlgResult::Yes;
    QCOMPARE(ReadAll(f.Shared("A")) != a, written);
    QCOMPARE(ReadAll(f.Shared("B")) != b, written);
    QCOMPARE(f.Modified("A"), !written);
    QCOMPARE(f.Modified("B"), !written);
}

// "Cancel" on the first question stops the run, so B is never asked about and both lists stay
// modified.
void TestStdListen::cancelStopsTheRemainingLists() {
    TListenFixture f;
    f.Offer("A", true);
    f.Offer("B", true);
    f.Change("A");
    f.Change("B");
    f.Ui.Answer(DlgResult::Cancel);
    QVERIFY(!f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    QVERIFY(f.Modified("A") && f.Modified("B"));
}

// A successful save clears the flag, so a second call asks and writes nothing. Removing the file
// first proves that no write happens, because a write would create it again.
void TestStdListen::secondSaveFindsNothing() {
    TListenFixture f;
    f.Offer("A", true);
    f.Change("A");
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    // Written again, the missing file would show it.
    QVERIFY(QFile::remove(f.Shared("A")));
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    QVERIFY(!QFile::exists(f.Shared("A")));
}

// With automatic saving on, a read-only list that is marked modified and a list shown from a
// folder outside the list folders are neither asked about nor written, and the call still returns
// true.
void TestStdListen::neverSavedWithoutRightOrOutsideTheListFolders() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    f.Offer("Lesen", true, false);
    f.Root("Lesen")->Entry()->SetModification(true);
    const QByteArray before = ReadAll(f.Shared("Lesen"));
    // A list from elsewhere, as korctl or an old installation might show it.
    const QString other = f.Env.WriteFile("anderswo/Std-Fremd.Liste", ListWith("x"));
    QVERIFY(f.Listen.ShowList(f.Env.Path() + "/anderswo", "Std-Fremd.Liste", true, "Fremd"));
    f.Change("Fremd");
    const QByteArray otherBefore = ReadAll(other);

    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 0);
    QCOMPARE(ReadAll(f.Shared("Lesen")), before);
    QCOMPARE(ReadAll(other), otherBefore);
}

// SaveModifiedLists calls OnStoreNote only when a node is selected. The call comes before the
// lists are written, so the note edited in the callback ends up in the file.
void TestStdListen::noteIsTakenOverFirst() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    f.Offer("A", true);
    TTreeNode* note = f.Root("A")->Child(0);
    int calls = 0;
    f.Listen.OnStoreNote = [&] {
        ++calls;
        note->Entry()->SetLines({"neu"});
        note->Entry()->SetModification(true);
    };
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(calls, 0); // nothing selected
    f.Nodes().SetSelected(note);
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(calls, 1);
    QVERIFY(ReadAll(f.Shared("A")).contains("Memo    =neu\r\n"));
}

// Hiding a modified list asks about that list only. "Yes" writes and hides it, "No" hides it
// without writing, and "Cancel" keeps it shown. The other modified list is untouched in every row.
void TestStdListen::hidingAModifiedList_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("written");
    QTest::newRow("Ja") << int(DlgResult::Yes) << true << true;
    QTest::newRow("Nein") << int(DlgResult::No) << true << false;
    QTest::newRow("abgebrochen") << int(DlgResult::Cancel) << false << false;
}

void TestStdListen::hidingAModifiedList() {
    QFETCH(int, answer);
    QFETCH(bool, hidden);
    QFETCH(bool, written);
    TListenFixture f;
    TStdListEntry* a = f.Offer("A", true);
    f.Offer("B", true);
    f.Change("A");
    f.Change("B");
    const QByteArray before = ReadAll(f.Shared("A"));
    f.Ui.Answer(answer);

    f.Listen.MenuListenWahlClick(a);
    QCOMPARE(f.Ui.Count(), 1); // only the list being hidden is asked for
    QCOMPARE(a->Checked(), !hidden);
    QCOMPARE(f.Root("A") == nullptr, hidden);
    QCOMPARE(ReadAll(f.Shared("A")) != before, written);
    QVERIFY(f.Modified("B"));
}

// The shared list folder is replaced by a file, so writing fails. The run stops at the first
// failure with a single message box that has only a Cancel button, and both lists stay modified.
void TestStdListen::failedSaveKeepsTheListAndRefusesToClose() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    TStdListEntry* a = f.Offer("A", true);
    f.Offer("B", true);
    f.Change("A");
    f.Change("B");
    const QByteArray before = ReadAll(f.Shared("A"));
    // The list folder is replaced by a file: nothing can be written there.
    const QString folder = f.Env.Path() + "/User/Listen";
    QVERIFY(QDir().rename(folder, folder + "-alt"));
    f.Env.WriteFile("User/Listen", "kein Ordner");

    QVERIFY(!f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    const TFakeUi::TShown& shown = f.Ui.Last();
    QCOMPARE(shown.Kind, TFakeUi::TKind::MessageBox);
    QCOMPARE(shown.Title, QString("kor 3"));
    QVERIFY(shown.Text.startsWith(TDlgMeldungen::SaveListFailedText("A")));
    // The message is longer than the standard text, so it also carries the reason for the failure.
    QVERIFY(shown.Text.size() > TDlgMeldungen::SaveListFailedText("A").size()); // with the reason
    QCOMPARE(shown.Buttons, QList<TDlgButton>({{"Abbrechen", DlgResult::Cancel}}));
    QVERIFY(f.Modified("A") && f.Modified("B"));
    QCOMPARE(ReadAll(folder + "-alt/Std-A.Liste"), before);

    // Hiding it fails the same way and keeps it shown.
    f.Listen.MenuListenWahlClick(a);
    QVERIFY(a->Checked());
    QVERIFY(f.Root("A"));

    // Once the folder is back, the next attempt saves both.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(folder + "-alt", folder));
    QVERIFY(f.Listen.SaveModifiedLists());
    QVERIFY(!f.Modified("A") && !f.Modified("B"));
}

// A symbolic link is put in the place of the list file. Saving refuses to write through it, shows
// a message that names the path, and leaves the link target unchanged.
void TestStdListen::plantedLinkIsRefused() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    f.Offer("A", true);
    f.Change("A");
    const QByteArray before = ReadAll(f.Shared("A"));
    // Someone who may write the folder puts a link to one of our files in place of the list.
    const QString mine = f.Env.WriteFile("meins.txt", "meine Daten");
    QVERIFY(QFile::rename(f.Shared("A"), f.Env.Path() + "/beiseite"));
    QVERIFY(QFile::link(mine, f.Shared("A")));

    QVERIFY(!f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    const QString text = f.Ui.Last().Text;
    QVERIFY(text.startsWith(TDlgMeldungen::SaveListFailedText("A")));
    QVERIFY2(text.contains(f.Shared("A")) && text.contains("wird nicht überschrieben") &&
                 text.contains("symbolische Verknüpfung"),
             qPrintable(text));
    QVERIFY(f.Modified("A"));
    QCOMPARE(ReadAll(mine), QByteArray("meine Daten"));

    // With the list file back, it is saved, and saved again after the next change.
    QVERIFY(QFile::remove(f.Shared("A")));
    QVERIFY(QFile::rename(f.Env.Path() + "/beiseite", f.Shared("A")));
    QCOMPARE(ReadAll(f.Shared("A")), before);
    QVERIFY(f.Listen.SaveModifiedLists());
    QVERIFY(!f.Modified("A"));
    f.Change("A", "Noch neuer");
    QVERIFY(f.Listen.SaveModifiedLists());
    QVERIFY(ReadAll(f.Shared("A")).contains("KurzInfo=Noch neuer"));
    // After the first refusal no further dialog appears, so later saves of the restored file
    // succeed without a question.
    QCOMPARE(f.Ui.Count(), 1);
}

void TestStdListen::listNotReadToItsEndIsNeverSaved() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = true;
    // The second entry has a kind that is not a number, so reading stops there. Only the first
    // entry is loaded, one message names the file, and the list becomes read-only even though
    // Offer asked for write rights.
    const QByteArray broken =
        End + "KurzInfo=Gut\r\nArt     =240\r\n" + End + "KurzInfo=Schlecht\r\nArt     =drei\r\n" + End;
    TStdListEntry* e = f.Offer("Kaputt", true, true, broken);
    QVERIFY(e->Checked());
    QCOMPARE(f.Ui.Count(), 1); // the read error, naming the file and the line
    QVERIFY(f.Ui.Last().Text.contains(f.Shared("Kaputt")));
    TTreeNode* root = f.Root("Kaputt");
    QCOMPARE(root->ChildCount(), 1);
    QVERIFY(!root->Entry()->Liste()->FSchreiben);

    // Rights read again do not make it writable.
    QVERIFY(f.Listen.ShowList(f.SystemPar.VarPathListen, "Std-Kaputt.Liste", true, "Kaputt"));
    QVERIFY(!root->Entry()->Liste()->FSchreiben);

    // Even when marked modified somehow, it is neither asked for nor written.
    root->Entry()->Liste()->FModifiziert = true;
    root->Entry()->Liste()->FSchreiben = true;
    f.UserPar.FAutoSaveList = false;
    QVERIFY(f.Listen.SaveModifiedLists());
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(ReadAll(f.Shared("Kaputt")), broken);
    // Hiding it asks nothing either.
    f.Listen.MenuListenWahlClick(e);
    QVERIFY(!e->Checked());
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(ReadAll(f.Shared("Kaputt")), broken);
}

// SaveModifiedListsUnattended shows no dialog. It writes what it can, and copies each list that
// cannot be written into a rescue file "<user>-Rettung-<caption>-*.Liste" in the personal folder,
// returning the paths of those copies. A rescued list stays modified.
void TestStdListen::unattendedSavingAsksNothingAndRescuesWhatCannotBeSaved() {
    TListenFixture f;
    f.UserPar.FAutoSaveList = false;
    f.Offer("A", true);
    f.Offer("B", true);
    f.Offer("Lesen", true, false);
    f.Change("A", "Neu in A");
    f.Change("B", "Neu in B");
    f.Root("Lesen")->Entry()->Liste()->FModifiziert = true;
    // A's file became a folder: it cannot be written.
    QVERIFY(QFile::remove(f.Shared("A")));
    // A folder now has the name of A's file, so A cannot be written.
    f.Env.MakeDir("User/Listen/Std-A.Liste");

    const QStringList rescued = f.Listen.SaveModifiedListsUnattended();
    QCOMPARE(f.Ui.Count(), 0);
    QVERIFY(ReadAll(f.Shared("B")).contains("KurzInfo=Neu in B"));
    QVERIFY(!f.Modified("B"));
    // A's changes are in a copy in the user's own list folder; A stays modified.
    QCOMPARE(rescued.size(), 1);
    QVERIFY(rescued.first().startsWith(f.SystemPar.VarPathListenUser + "anna-Rettung-A-"));
    QVERIFY(rescued.first().endsWith(".Liste"));
    QVERIFY(ReadAll(rescued.first()).contains("KurzInfo=Neu in A"));
    QVERIFY(f.Modified("A"));
    // A read-only list is neither saved nor rescued.
    QCOMPARE(ReadAll(f.Shared("Lesen")), ListWith("In Lesen"));
}

// GibListenDateiName gives the shared file path only for icon 3. Icons 2 and 1 give an empty
// string. The blank inside the name is kept in the file name.
void TestStdListen::listFileName_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("named");
    QTest::newRow("Liste") << 3 << true;
    QTest::newRow("Gruppe") << 2 << false;
    QTest::newRow("Anwender") << 1 << false;
}

void TestStdListen::listFileName() {
    QFETCH(int, icon);
    QFETCH(bool, named);
    TListenFixture f;
    QCOMPARE(f.Listen.GibListenDateiName("Projekte 2", icon), named ? f.Shared("Projekte 2") : QString());
}

// Creates a core application without a GUI and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStdListen)
#include "tst_stdlisten.moc"
