// The administrators' part of the settings dialog without its widgets: lists on disk, groups,
// users and rights, and the user directory.
#include "FakeUi.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/RechteEditor.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using B = TRechteBaum;
// These are the image values of child nodes: G marks a group membership under a user, L a list
// right under a group or user. A node with image 0 and no child stands for a root.
constexpr int G = RechteImage::Gruppe;
constexpr int L = RechteImage::Liste;

// Team may write Projekte. anna is in Team, may read Archiv and is an administrator; bert has only
// Team. Several tests compare the file on disk byte for byte with this text to show that it was
// not rewritten.
const QByteArray Sample = "[@Team]\r\nProjekte=Schreiben\r\n\r\n"
                          "[anna]\r\n@Gruppe1=Team\r\nArchiv=Lesen\r\n@AnzahlGruppen=1\r\n\r\n"
                          "[bert]\r\n@Gruppe1=Team\r\n@AnzahlGruppen=1\r\n\r\n"
                          "[\\administrative Rechte]\r\n\\anna=1\r\n";

// A user directory with the lists Archiv and Projekte, rights for anna (the current user)
// and bert, and the editor over it.
struct TFixture {
    TTestEnv Env;
    TFakeUi Ui;
    TkorSystemPar SystemPar;
    // Declared after SystemPar and Ui, so both are already built when the editor is constructed
    // from them.
    TRechteEditor Editor{SystemPar, Ui};
    // Records the hooks' calls in order, each with the file name only.
    QStringList Events;

    // A null QByteArray writes no Rechte.INI at all, while any other value, even an empty one, is
    // written as the file.
    explicit TFixture(const QByteArray& rechte = Sample) {
        // The tests expect the paths SystemPar derives from this folder to be User/Listen/ for the
        // lists and User/Ini/Rechte.INI for the rights.
        SystemPar.SetPathUser(Env.Path() + "/User");
        SystemPar.SetUser("anna");
        // System.INI lives beside Rechte.INI; userDirectoryForTheNextStart reads it there and
        // later blocks it with a folder.
        SystemPar.VarFileNameSysIni = Env.Path() + "/User/Ini/System.INI";
        // Each list file holds ListWith of its own name, so after a rename or a move to the trash
        // the content shows which list it was.
        for (const char* list : {"Archiv", "Projekte"})
            Env.WriteFile(QString("User/Listen/Std-%1.Liste").arg(list), ListWith(list));
        Env.MakeDir("User/Ini");
        if (!rechte.isNull())
            Env.WriteFile("User/Ini/Rechte.INI", rechte);
        // BeforeChange answers with Allow as it stands at the time of the call, so a test that
        // sets Allow to false refuses changes to list files from then on.
        Editor.Hooks.BeforeChange = [this](const QString& f) {
            Events << "vorher " + QFileInfo(f).fileName();
            return Allow;
        };
        Editor.Hooks.Renamed = [this](const QString& a, const QString& b) {
            Events << "umbenannt " + QFileInfo(a).fileName() + " " + QFileInfo(b).fileName();
        };
        Editor.Hooks.Deleted = [this](const QString& f) { Events << "geloescht " + QFileInfo(f).fileName(); };
        // Loading runs in the constructor, so a message raised while loading, such as a missing
        // file, is already in Ui when the test starts.
        Editor.LoadRightsTrees();
    }
    bool Allow = true;
    QString Rechte() const { return SystemPar.VarFileNameRechteIni; }
    // List files are named Std-, then the list name, then .Liste in the lists folder, e.g.
    // Std-Archiv.Liste.
    QString List(const QString& name) const { return SystemPar.VarPathListen + "Std-" + name + ".Liste"; }
    // The trees as text: groups with rights, users with groups and rights.
    QString Trees() const {
        // With Sample this gives "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)".
        // Groups carry an @, users appear as UserText shows them, and ! follows an administrator;
        // memberships come before rights.
        QStringList out;
        for (const TRechteGruppe& g : Editor.Daten().Gruppen) {
            QStringList r;
            for (const TListenRecht& x : g.Rechte)
                r << x.Text();
            out << "@" + g.Name + "(" + r.join(",") + ")";
        }
        for (const TRechteAnwender& u : Editor.Daten().Anwender) {
            QStringList r = u.Gruppen;
            for (const TListenRecht& x : u.Rechte)
                r << x.Text();
            out << TRechteEditor::UserText(u) + (u.Admin ? "!" : "") + "(" + r.join(",") + ")";
        }
        return out.join(" ");
    }
};

} // namespace

// Each slot builds its own TFixture, so no test sees another test's files or editor state.
class TestRechteEditor : public QObject {
    Q_OBJECT
private slots:
    void loadsListsAndRights();
    void missingOrUnreadableRechteIni();
    void normalizeAndSplit_data();
    void normalizeAndSplit();
    void newGroupsAndUsers_data();
    void newGroupsAndUsers();
    void newUserWithTheRightsOfAnother();
    void newList_data();
    void newList();
    void listThatCannotBeCreated();
    void renaming_data();
    void renaming();
    void renamingAListFollowsOnDisk();
    void renamingAListThatStaysUnsaved();
    void deleting_data();
    void deleting();
    void deletingAListGoesToTheTrash();
    void popupAndToggles();
    void dropping_data();
    void dropping();
    void applyWritesOnlyChanges();
    void applyAsksWhenChangedOnDisk();
    void applyReportsAFailedWrite();
    void userDirectoryForTheNextStart();
};

// The lists come from the Std-*.Liste files, sorted, and UserWie starts with an empty entry before
// the users. Loading a readable file shows no message and leaves nothing to apply.
void TestRechteEditor::loadsListsAndRights() {
    TFixture f;
    QCOMPARE(f.Editor.Listen(), QStringList({"Archiv", "Projekte"}));
    QCOMPARE(f.Trees(), QString("@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)"));
    QCOMPARE(f.Editor.UserNode(), QString("anna"));
    QCOMPARE(f.Editor.UserWie(), QStringList({"", "anna", "bert"}));
    QVERIFY(f.Editor.Readable());
    QVERIFY(!f.Editor.FRechteMod);
    QCOMPARE(f.Ui.Count(), 0);
}

void TestRechteEditor::missingOrUnreadableRechteIni() {
    // A missing Rechte.INI is reported once but does not block editing, since the editor still
    // counts as readable.
    TFixture missing{QByteArray()};
    QCOMPARE(missing.Ui.Count(), 1);
    QCOMPARE(missing.Ui.Last().Instruction, QString("Datei nicht gefunden"));
    QVERIFY(missing.Ui.Last().Text.contains(missing.Rechte()));
    QVERIFY(missing.Editor.Readable());
    // Applying writes a new file from the trees.
    QVERIFY(missing.Editor.AddGruppe("Team"));
    QVERIFY(missing.Editor.ApplyRights());
    // The new file holds only the new group and an empty administrators' section. anna gets no
    // section, although she is the current user.
    QCOMPARE(ReadAll(missing.Rechte()), QByteArray("[@Team]\r\n\r\n[\\administrative Rechte]\r\n"));

    TFixture unreadable{QByteArray()};
    // A folder where the file should be makes it exist but unreadable. The messages are cleared so
    // that only those of the second load are checked.
    unreadable.Env.MakeDir("User/Ini/Rechte.INI");
    unreadable.Ui.Clear();
    unreadable.Editor.LoadRightsTrees();
    QCOMPARE(unreadable.Ui.Last().Instruction, QString("Problemursache unbekannt"));
    QCOMPARE(unreadable.Ui.Last().Text,
             "Unbekanntes Problem beim Auslesen der Rechtedatei.\r\nBitte Vorhandensein und Rechte des "
             "Verzeichnisses ..\\User\r\nund der Datei " +
                 unreadable.Rechte() + " prüfen.");
    QVERIFY(!unreadable.Editor.Readable());
    // Nothing is written over what could not be read.
    QVERIFY(unreadable.Editor.AddGruppe("Team"));
    // An unreadable file is never overwritten: applying fails, the folder stays, and the change is
    // still pending.
    QVERIFY(!unreadable.Editor.ApplyRights());
    QVERIFY(QFileInfo(unreadable.Rechte()).isDir());
    QVERIFY(unreadable.Editor.FRechteMod);
}

void TestRechteEditor::normalizeAndSplit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    QTest::newRow("vorn und doppelt") << "   Neue    Liste  "
                                      << "Neue Liste";
    QTest::newRow("ein Leerzeichen hinten") << "Liste "
                                            << "Liste";
    QTest::newRow("nur Leerzeichen") << "    "
                                     << "";
}

void TestRechteEditor::normalizeAndSplit() {
    QFETCH(QString, text);
    QFETCH(QString, normal);
    // Runs of blanks become one and both ends are trimmed, so a name of blanks only becomes empty.
    QCOMPARE(TRechteEditor::NormalizeBlanks(text), normal);
    // Fields are separated by =. Field 1 is the second field alone, and a text without = has no
    // field 1.
    QCOMPARE(TRechteEditor::SplitField("Hans=Buero=x", 1), QString("Buero"));
    QCOMPARE(TRechteEditor::SplitField("Hans", 1), QString());
}

void TestRechteEditor::newGroupsAndUsers_data() {
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("trees");
    const QString unchanged = "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)";
    // The name is normalized before it is stored, and groups stay sorted, so Buero Team comes
    // before Team.
    QTest::newRow("Gruppe") << true << "  Buero  Team"
                            << ""
                            << "@Buero Team() @Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)";
    QTest::newRow("Anwender") << false << "carla"
                              << ""
                              << "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team) carla()";
    // Duplicates are found without regard to letter case.
    QTest::newRow("Gruppe doppelt") << true << "TEAM"
                                    << "Doppelte Bezeichnung" << unchanged;
    QTest::newRow("Anwender doppelt") << false << "Bert"
                                      << "Doppelte Bezeichnung" << unchanged;
    // =, [ and / are refused. The message text ends with a CRLF and the characters []@=.
    QTest::newRow("Gleichheitszeichen") << false << "a=b"
                                        << "Unzulässige Zeichen in der Bezeichnung" << unchanged;
    QTest::newRow("Klammer") << true << "[x"
                             << "Unzulässige Zeichen in der Bezeichnung" << unchanged;
    QTest::newRow("Schraegstrich") << true << "a/b"
                                   << "Unzulässige Zeichen in der Bezeichnung" << unchanged;
    // A blank name adds nothing and shows no message.
    QTest::newRow("leer") << true << "   "
                          << "" << unchanged;
}

void TestRechteEditor::newGroupsAndUsers() {
    QFETCH(bool, group);
    QFETCH(QString, name);
    QFETCH(QString, instruction);
    QFETCH(QString, trees);
    TFixture f;
    const bool added = group ? f.Editor.AddGruppe(name) : f.Editor.AddAnwender(name, {});
    QCOMPARE(f.Trees(), trees);
    // The editor counts as changed exactly when something was added.
    QCOMPARE(added, f.Editor.FRechteMod);
    QCOMPARE(f.Ui.Count() ? f.Ui.Last().Instruction : QString(), instruction);
    if (instruction.startsWith("Unzulässige"))
        QVERIFY(f.Ui.Last().Text.endsWith("\r\n[]@="));
}

void TestRechteEditor::newUserWithTheRightsOfAnother() {
    TFixture f;
    // The model user is looked up without regard to case. It lends its groups and rights but not
    // its administrator flag, so carla has no !.
    QVERIFY(f.Editor.AddAnwender("carla", "ANNA"));
    QCOMPARE(
        f.Trees(),
        QString("@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team) carla(Team,Archiv=Lesen)"));
    QCOMPARE(f.Editor.UserWie(), QStringList({"", "anna", "bert", "carla"}));
}

void TestRechteEditor::newList_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("anna");
    // With direct set, the current user anna gets Schreiben on the new list; without it only the
    // list is made.
    QTest::newRow("mit Recht") << "Neu" << true << ""
                               << "anna!(Team,Archiv=Lesen,Neu=Schreiben)";
    QTest::newRow("ohne Recht") << "Neu" << false << ""
                                << "anna!(Team,Archiv=Lesen)";
    // projekte collides with Projekte although the case differs.
    QTest::newRow("gibt es schon") << "projekte" << true << "Doppelte Bezeichnung"
                                   << "anna!(Team,Archiv=Lesen)";
    QTest::newRow("unzulaessig") << "a:b" << true << "Unzulässige Zeichen in der Bezeichnung"
                                 << "anna!(Team,Archiv=Lesen)";
}

void TestRechteEditor::newList() {
    QFETCH(QString, name);
    QFETCH(bool, direct);
    QFETCH(QString, instruction);
    QFETCH(QString, anna);
    TFixture f;
    const bool added = f.Editor.AddListe(name, direct);
    QCOMPARE(added, instruction.isEmpty());
    QVERIFY(f.Trees().contains(anna));
    QCOMPARE(f.Ui.Count() ? f.Ui.Last().Instruction : QString(), instruction);
    if (added) {
        QCOMPARE(f.Editor.Listen(), QStringList({"Archiv", "Neu", "Projekte"}));
        // The new list exists on disk at once, as an empty file, before any apply.
        QVERIFY(QFileInfo::exists(f.List("Neu")));
        QCOMPARE(QFileInfo(f.List("Neu")).size(), 0);
    } else {
        QCOMPARE(f.Editor.Listen(), QStringList({"Archiv", "Projekte"}));
    }
    if (instruction == "Doppelte Bezeichnung")
        QCOMPARE(f.Ui.Last().Text, QString("Die Liste projekte\rexistiert schon!"));
}

void TestRechteEditor::listThatCannotBeCreated() {
    TFixture f;
    // The list folder is gone.
    QVERIFY(QDir(f.SystemPar.VarPathListen).removeRecursively());
    // Creating the file fails, so the list is not added and no right on it is given.
    QVERIFY(!f.Editor.AddListe("Neu", true));
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehler beim Anlegen"));
    QVERIFY(f.Ui.Last().Text.startsWith("Die Liste Neu konnte nicht angelegt werden:\r\n" + f.List("Neu")));
    // Afterwards the editor shows no lists at all, matching the folder that is gone.
    QVERIFY(f.Editor.Listen().isEmpty());
    QVERIFY(!f.Trees().contains("Neu"));
}

void TestRechteEditor::renaming_data() {
    QTest::addColumn<int>("baum");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("trees");
    const QString unchanged = "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)";
    // Text after = on a user becomes his alias, which Trees shows as bert=Buero.
    QTest::newRow("Anwender mit Alias")
        << int(B::Anwender) << "bert"
        << "bert=Buero"
        << ""
        << "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert=Buero(Team)";
    // Renaming the current user normalizes the blanks and keeps his administrator flag, groups and
    // rights.
    QTest::newRow("eigener Anwender")
        << int(B::Anwender) << "anna"
        << " Anna  Maria"
        << ""
        << "@Team(Projekte=Schreiben) Anna Maria!(Team,Archiv=Lesen) bert(Team)";
    // A renamed group is also renamed in every user's memberships.
    QTest::newRow("Gruppe mit Mitgliedern")
        << int(B::Gruppe) << "Team"
        << "Buero"
        << ""
        << "@Buero(Projekte=Schreiben) anna!(Buero,Archiv=Lesen) bert(Buero)";
    // Only the part before = is checked against the other users, and ANNA clashes with anna.
    QTest::newRow("doppelt") << int(B::Anwender) << "bert"
                             << "ANNA=x"
                             << "Doppelte Bezeichnung" << unchanged;
    QTest::newRow("unzulaessig") << int(B::Gruppe) << "Team"
                                 << "T@am"
                                 << "Unzulässige Zeichen in der Bezeichnung" << unchanged;
    // A blank name is ignored without a message, and Rename returns false.
    QTest::newRow("leer") << int(B::Gruppe) << "Team"
                          << "  "
                          << "" << unchanged;
}

void TestRechteEditor::renaming() {
    QFETCH(int, baum);
    QFETCH(QString, root);
    QFETCH(QString, text);
    QFETCH(QString, instruction);
    QFETCH(QString, trees);
    TFixture f;
    // Rename succeeds only when no message was shown and the new text is not blank.
    QCOMPARE(f.Editor.Rename({B(baum), root, 0, {}}, text),
             instruction.isEmpty() && !text.trimmed().isEmpty());
    QCOMPARE(f.Trees(), trees);
    QCOMPARE(f.Ui.Count() ? f.Ui.Last().Instruction : QString(), instruction);
    // The current user keeps his node under the new name.
    QCOMPARE(f.Editor.UserNode().isEmpty(), false);
    // Only roots are renamed.
    QVERIFY(!f.Editor.CanRename({B::Anwender, "anna", G, "Team"}));
    QVERIFY(!f.Editor.Rename({B::Anwender, "anna", G, "Team"}, "X"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Keine Änderung möglich"));
}

void TestRechteEditor::renamingAListFollowsOnDisk() {
    TFixture f;
    // Archiv is first given to Team, so the rename has rights to follow in a group as well as in a
    // user.
    QVERIFY(f.Editor.Drop({B::Liste, "Archiv", 0, {}}, {B::Gruppe, "Team", 0, {}}));
    QVERIFY(f.Editor.Rename({B::Liste, "Archiv", 0, {}}, "Ablage"));
    QCOMPARE(f.Editor.Listen(), QStringList({"Ablage", "Projekte"}));
    // The file is moved, not copied: the old name is gone and the new one keeps the old content.
    QVERIFY(!QFileInfo::exists(f.List("Archiv")));
    QCOMPARE(ReadAll(f.List("Ablage")), ListWith("Archiv"));
    QCOMPARE(f.Trees(),
             QString("@Team(Ablage=Schreiben,Projekte=Schreiben) anna!(Team,Ablage=Lesen) bert(Team)"));
    // BeforeChange is asked about the old file before the move, and Renamed reports the old and
    // new names after it.
    QCOMPARE(f.Events,
             QStringList({"vorher Std-Archiv.Liste", "umbenannt Std-Archiv.Liste Std-Ablage.Liste"}));
    // Another list's name, also in other letters, is taken.
    QVERIFY(!f.Editor.Rename({B::Liste, "Ablage", 0, {}}, "PROJEKTE"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Doppelte Bezeichnung"));
    // A list name with "=" would break its rights.
    QVERIFY(!f.Editor.Rename({B::Liste, "Ablage", 0, {}}, "a=b"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Unzulässige Zeichen in der Bezeichnung"));
    // A file in the way that is no list: message 9, nothing changes.
    f.Env.MakeDir("User/Listen/Std-Ordner.Liste");
    // The folder under the target name makes the move fail; the list file, the lists and the
    // rights stay as they were.
    QVERIFY(!f.Editor.Rename({B::Liste, "Ablage", 0, {}}, "Ordner"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehler beim Umbenennen"));
    QVERIFY(f.Ui.Last().Text.startsWith("Die Datei\r\n" + f.List("Ablage") + "\r\nkonnte nicht nach"));
    QVERIFY(QFileInfo::exists(f.List("Ablage")));
    QCOMPARE(f.Editor.Listen(), QStringList({"Ablage", "Projekte"}));
}

void TestRechteEditor::renamingAListThatStaysUnsaved() {
    TFixture f;
    // BeforeChange now refuses, so the rename stops before touching the disk. There is no Renamed
    // event and nothing to apply.
    f.Allow = false;
    QVERIFY(!f.Editor.Rename({B::Liste, "Archiv", 0, {}}, "Ablage"));
    QVERIFY(QFileInfo::exists(f.List("Archiv")));
    QVERIFY(!QFileInfo::exists(f.List("Ablage")));
    QCOMPARE(f.Events, QStringList({"vorher Std-Archiv.Liste"}));
    QVERIFY(!f.Editor.FRechteMod);
}

void TestRechteEditor::deleting_data() {
    QTest::addColumn<int>("baum");
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("trees");
    // Deleting a group also removes it from every user's memberships.
    QTest::newRow("Gruppe mit Mitgliedschaften") << int(B::Gruppe) << "Team" << 0 << ""
                                                 << "anna!(Archiv=Lesen) bert()";
    QTest::newRow("Recht einer Gruppe") << int(B::Gruppe) << "Team" << L << "Projekte"
                                        << "@Team() anna!(Team,Archiv=Lesen) bert(Team)";
    // The child name team matches the membership Team without regard to case.
    QTest::newRow("Mitgliedschaft") << int(B::Anwender) << "anna" << G << "team"
                                    << "@Team(Projekte=Schreiben) anna!(Archiv=Lesen) bert(Team)";
    QTest::newRow("eigenes Recht") << int(B::Anwender) << "anna" << L << "Archiv"
                                   << "@Team(Projekte=Schreiben) anna!(Team) bert(Team)";
    QTest::newRow("anderer Anwender") << int(B::Anwender) << "bert" << 0 << ""
                                      << "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen)";
}

void TestRechteEditor::deleting() {
    QFETCH(int, baum);
    QFETCH(QString, root);
    QFETCH(int, image);
    QFETCH(QString, child);
    QFETCH(QString, trees);
    const TRechteKnoten node{B(baum), root, image, child};
    TFixture f;
    const QString before = f.Trees();
    // The first answer is No, so nothing changes. The question names the child if there is one,
    // else the root.
    f.Ui.Answer(DlgResult::No);
    QVERIFY(!f.Editor.Delete(node));
    QCOMPARE(f.Trees(), before);
    QCOMPARE(f.Ui.Last().Instruction, QString("Eintrag löschen"));
    QCOMPARE(f.Ui.Last().Text,
             "Soll der Eintrag\r\n" + (child.isEmpty() ? root : child) + "\r\ngelöscht werden?");
    // Asked again, the deletion goes through and marks the rights both as changed and as to be
    // reloaded.
    QVERIFY(f.Editor.Delete(node));
    QCOMPARE(f.Trees(), trees);
    QVERIFY(f.Editor.FRechteMod);
    QVERIFY(f.Editor.FReloadRechte);
    // The current user cannot take his own node away.
    QVERIFY(!f.Editor.Popup({B::Anwender, "anna", 0, {}}).DeleteEnabled);
    const int shown = f.Ui.Count();
    QVERIFY(!f.Editor.Delete({B::Anwender, "anna", 0, {}}));
    QCOMPARE(f.Ui.Count(), shown);
}

void TestRechteEditor::deletingAListGoesToTheTrash() {
    TFixture f;
    // A list root is deleted on disk and also from Team's rights.
    QVERIFY(f.Editor.Delete({B::Liste, "Projekte", 0, {}}));
    QVERIFY(!QFileInfo::exists(f.List("Projekte")));
    // The file is expected in the freedesktop trash under the environment's home folder, with its
    // content unchanged.
    QCOMPARE(ReadAll(f.Env.Path() + "/home/.local/share/Trash/files/Std-Projekte.Liste"),
             ListWith("Projekte"));
    QCOMPARE(f.Trees(), QString("@Team() anna!(Team,Archiv=Lesen) bert(Team)"));
    // BeforeChange is asked before the file goes, and Deleted reports it afterwards.
    QCOMPARE(f.Events, QStringList({"vorher Std-Projekte.Liste", "geloescht Std-Projekte.Liste"}));
    QVERIFY(f.Editor.FReloadRechte);

    // A file that cannot go: message 8, the rights stay.
    QVERIFY(QFile::remove(f.List("Archiv")));
    QVERIFY(!f.Editor.Delete({B::Liste, "Archiv", 0, {}}));
    QCOMPARE(f.Ui.Last().Instruction, QString("Fehler beim Löschen"));
    QCOMPARE(f.Ui.Last().Text, "Die Datei\r\n" + f.List("Archiv") + "\r\nkonnte nicht gelöscht werden!");
    QVERIFY(f.Trees().contains("Archiv=Lesen"));

    // A shown list that keeps unsaved changes stays.
    f.Allow = false;
    // The file is back, but BeforeChange refuses, so it is neither deleted nor moved to the trash.
    f.Env.WriteFile("User/Listen/Std-Archiv.Liste", "");
    QVERIFY(!f.Editor.Delete({B::Liste, "Archiv", 0, {}}));
    QVERIFY(QFileInfo::exists(f.List("Archiv")));
}

void TestRechteEditor::popupAndToggles() {
    TFixture f;
    // A user root offers the administrator flag, rename and delete, but no write toggle. A right
    // offers only the write toggle, checked for Schreiben. A list offers rename and delete, and a
    // membership only delete.
    const TRechtePopup user = f.Editor.Popup({B::Anwender, "bert", 0, {}});
    QVERIFY(user.AdminVisible && !user.AdminChecked && user.RenameVisible && user.DeleteEnabled);
    QVERIFY(!user.WriteVisible);
    const TRechtePopup right = f.Editor.Popup({B::Gruppe, "Team", L, "Projekte"});
    QVERIFY(right.WriteVisible && right.WriteChecked && !right.AdminVisible && !right.RenameVisible);
    const TRechtePopup list = f.Editor.Popup({B::Liste, "Archiv", 0, {}});
    QVERIFY(!list.WriteVisible && !list.AdminVisible && list.RenameVisible && list.DeleteEnabled);
    const TRechtePopup member = f.Editor.Popup({B::Anwender, "anna", G, "Team"});
    QVERIFY(!member.WriteVisible && !member.AdminVisible && !member.RenameVisible && member.DeleteEnabled);

    // ToggleSchreiben switches a right between Schreiben and Lesen, so two calls restore it.
    f.Editor.ToggleSchreiben({B::Gruppe, "Team", L, "Projekte"});
    QVERIFY(f.Trees().contains("@Team(Projekte=Lesen)"));
    f.Editor.ToggleSchreiben({B::Gruppe, "Team", L, "Projekte"});
    QVERIFY(f.Trees().contains("@Team(Projekte=Schreiben)"));
    f.Editor.ToggleAdmin({B::Anwender, "bert", 0, {}});
    QVERIFY(f.Trees().contains("bert!(Team)"));
    QVERIFY(f.Editor.FRechteMod);
}

void TestRechteEditor::dropping_data() {
    QTest::addColumn<int>("sourceBaum");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("targetBaum");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("trees");
    const QString unchanged = "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)";
    // A list dropped on a group or a user arrives with Schreiben; anna's own Archiv=Lesen is not
    // touched.
    QTest::newRow("Liste auf Gruppe")
        << int(B::Liste) << "Archiv" << 0 << "" << int(B::Gruppe) << "Team"
        << "@Team(Archiv=Schreiben,Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team)";
    // A list the group already has is refused, not overwritten.
    QTest::newRow("noch einmal") << int(B::Liste) << "Projekte" << 0 << "" << int(B::Gruppe) << "Team"
                                 << unchanged;
    QTest::newRow("Liste auf Anwender")
        << int(B::Liste) << "Projekte" << 0 << "" << int(B::Anwender) << "bert"
        << "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen) bert(Team,Projekte=Schreiben)";
    // A group's right dropped on a user is copied with its level.
    QTest::newRow("Recht einer Gruppe auf Anwender")
        << int(B::Gruppe) << "Team" << L << "Projekte" << int(B::Anwender) << "anna"
        << "@Team(Projekte=Schreiben) anna!(Team,Archiv=Lesen,Projekte=Schreiben) bert(Team)";
    // Refused drops: a group onto a user already in it, a group onto a group, anything taken from
    // the users' tree, and anything dropped onto the lists.
    QTest::newRow("Gruppe auf Anwender schon Mitglied")
        << int(B::Gruppe) << "Team" << 0 << "" << int(B::Anwender) << "bert" << unchanged;
    QTest::newRow("Gruppe auf Gruppe")
        << int(B::Gruppe) << "Team" << 0 << "" << int(B::Gruppe) << "Team" << unchanged;
    QTest::newRow("aus den Anwendern")
        << int(B::Anwender) << "anna" << L << "Archiv" << int(B::Anwender) << "bert" << unchanged;
    QTest::newRow("auf die Listen") << int(B::Liste) << "Archiv" << 0 << "" << int(B::Liste) << "Projekte"
                                    << unchanged;
}

void TestRechteEditor::dropping() {
    QFETCH(int, sourceBaum);
    QFETCH(QString, source);
    QFETCH(int, image);
    QFETCH(QString, child);
    QFETCH(int, targetBaum);
    QFETCH(QString, target);
    QFETCH(QString, trees);
    TFixture f;
    const QString before = f.Trees();
    const bool dropped = f.Editor.Drop({B(sourceBaum), source, image, child}, {B(targetBaum), target, 0, {}});
    QCOMPARE(f.Trees(), trees);
    // A drop counts as done exactly when the trees changed, and only then is there something to
    // apply.
    QCOMPARE(dropped, trees != before);
    QCOMPARE(f.Editor.FRechteMod, dropped);
    QCOMPARE(f.Ui.Count(), 0); // a refused drop says nothing

    // A group becomes the last one asked.
    QVERIFY(f.Editor.AddGruppe("Andere"));
    // A new group dropped on bert is appended after Team, so it is asked only when Team gives no
    // right, because the start-up reads @Gruppe1 first.
    QVERIFY(f.Editor.Drop({B::Gruppe, "Andere", 0, {}}, {B::Anwender, "bert", 0, {}}));
    QCOMPARE(f.Editor.Daten().FindAnwender("bert")->Gruppen, QStringList({"Team", "Andere"}));
}

void TestRechteEditor::applyWritesOnlyChanges() {
    TFixture f;
    // Nothing changed: nothing written, nothing to reload.
    QVERIFY(f.Editor.ApplyRights());
    QCOMPARE(ReadAll(f.Rechte()), Sample);
    QVERIFY(!f.Editor.FReloadRechte);
    // A change and its undoing write nothing either.
    f.Editor.ToggleAdmin({B::Anwender, "bert", 0, {}});
    f.Editor.ToggleAdmin({B::Anwender, "bert", 0, {}});
    QVERIFY(f.Editor.ApplyRights());
    // The changed flag is cleared although the file was not rewritten.
    QVERIFY(!f.Editor.FRechteMod);
    QCOMPARE(ReadAll(f.Rechte()), Sample);

    // An alias is a real change: the file is written, the rights are marked to be reloaded, and
    // the alias line comes first in bert's section.
    QVERIFY(f.Editor.Rename({B::Anwender, "bert", 0, {}}, "bert=Buero"));
    QVERIFY(f.Editor.ApplyRights());
    QVERIFY(f.Editor.FReloadRechte);
    QVERIFY(!f.Editor.FRechteMod);
    QVERIFY(ReadAll(f.Rechte()).contains("[bert]\r\n|Alias=Buero\r\n@Gruppe1=Team\r\n@AnzahlGruppen=1\r\n"));
    QCOMPARE(f.Ui.Count(), 0);
}

void TestRechteEditor::applyAsksWhenChangedOnDisk() {
    TFixture f;
    QVERIFY(f.Editor.AddGruppe("Neu"));
    // Other content replaces the file after loading, and the editor notices this when applying.
    const QByteArray other = "[carla]\r\nArchiv=Schreiben\r\n";
    f.Env.WriteFile("User/Ini/Rechte.INI", other);
    // Answering No keeps the other content on disk and leaves the change pending.
    f.Ui.Answer(DlgResult::No);
    QVERIFY(!f.Editor.ApplyRights());
    QCOMPARE(f.Ui.Last().Instruction, "Die Rechtedatei\r\n" + f.Rechte() +
                                          "\r\nwurde inzwischen von jemand anderem geändert.\r\n\r\n"
                                          "Soll sie mit diesen Einstellungen überschrieben werden?");
    QCOMPARE(ReadAll(f.Rechte()), other);
    QVERIFY(f.Editor.FRechteMod);
    QVERIFY(!f.Editor.FReloadRechte);
    // Answering Yes overwrites the file with the editor's trees.
    f.Ui.Answer(DlgResult::Yes);
    QVERIFY(f.Editor.ApplyRights());
    QVERIFY(ReadAll(f.Rechte()).startsWith("[@Neu]\r\n"));
    // Written by us: no question the next time.
    QVERIFY(f.Editor.AddGruppe("Noch eine"));
    const int shown = f.Ui.Count();
    // The editor's own write becomes its known state of the file, so this apply asks nothing.
    QVERIFY(f.Editor.ApplyRights());
    QCOMPARE(f.Ui.Count(), shown);
}

void TestRechteEditor::applyReportsAFailedWrite() {
    TFixture f;
    QVERIFY(f.Editor.AddGruppe("Neu"));
    // A file size limit of 20 bytes makes any write past that size fail. SIGXFSZ is ignored so the
    // process is not killed and the write returns an error instead.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 20;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool applied = f.Editor.ApplyRights();
    // The limit and the signal are restored before any QVERIFY, because a failing QVERIFY returns
    // at once and would otherwise leave the limit in place for the later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!applied);
    QCOMPARE(f.Ui.Last().Instruction, QString("Rechte nicht gespeichert"));
    QVERIFY2(f.Ui.Last().Text.startsWith("Die Rechtedatei\r\n" + f.Rechte() +
                                         "\r\nkonnte nicht geschrieben werden:\r\n"),
             qPrintable(f.Ui.Last().Text));
    // The failed write leaves the old file as it was, and the change stays to be applied.
    QCOMPARE(ReadAll(f.Rechte()), Sample);
    QVERIFY(f.Editor.FRechteMod);
    QVERIFY(!f.Editor.FReloadRechte);
    // Once it can be written, it is.
    QVERIFY(f.Editor.ApplyRights());
    QVERIFY(ReadAll(f.Rechte()).startsWith("[@Neu]\r\n"));
}

void TestRechteEditor::userDirectoryForTheNextStart() {
    TFixture f;
    // By default the standard user folder is used, and the path shown is the current one.
    QVERIFY(f.Editor.SuchCheck());
    QCOMPARE(f.Editor.Suchpfad(), f.SystemPar.VarPathUser);
    const QString before = f.SystemPar.VarPathUser;
    f.Editor.SetSuchCheck(false);
    // Choosing another folder marks the settings as changed, like any change of rights.
    f.Editor.SetSuchpfad(f.Env.Path() + "/Buero");
    QVERIFY(f.Editor.FRechteMod);
    QVERIFY(f.Editor.ApplyRights());
    const TQZIniFile sys(f.SystemPar.VarFileNameSysIni, false);
    // The path is written to System.INI with a trailing slash, together with UseStandardpfad set
    // off.
    QCOMPARE(sys.ReadString("Optionen", "Suchpfad", {}), f.Env.Path() + "/Buero/");
    QVERIFY(!sys.ReadBool("Optionen", "UseStandardpfad", true));
    // This run keeps its lists where they are; the notice says when the folder counts.
    QCOMPARE(f.SystemPar.VarPathUser, before);
    QVERIFY(!f.SystemPar.VarChangeEigenschaften);
    QCOMPARE(f.Ui.Last().Type, TMsgDlgType::Information);
    QCOMPARE(f.Ui.Last().Text, "Der Ordner für Anwenderdateien\r\n" + f.Env.Path() +
                                   "/Buero/\r\nwird ab dem nächsten Start des Programms benutzt.\r\n");
    // Only the folder changed, so Rechte.INI stays as it was.
    QCOMPARE(ReadAll(f.Rechte()), Sample);

    // The dialog shows the choice again, as the next start takes it.
    TRechteEditor again(f.SystemPar, f.Ui);
    // A fresh editor over the same SystemPar reads the stored choice back when it loads.
    again.LoadRightsTrees();
    QVERIFY(!again.SuchCheck());
    QCOMPARE(again.Suchpfad(), f.Env.Path() + "/Buero/");

    // System.INI cannot be written: said, and the choice stays to be applied.
    QVERIFY(QFile::remove(f.SystemPar.VarFileNameSysIni));
    // A folder in place of System.INI makes writing it fail.
    f.Env.MakeDir("User/Ini/System.INI");
    f.Editor.SetSuchCheck(true);
    // The failure is reported, and the change stays to be applied.
    QVERIFY(!f.Editor.ApplyRights());
    QCOMPARE(f.Ui.Last().Instruction, QString("Einstellung nicht gespeichert"));
    QVERIFY(f.Editor.FRechteMod);
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestRechteEditor)
#include "tst_rechteeditor.moc"
