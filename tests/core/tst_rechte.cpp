/*
 * Tests TRechte, which turns Rechte.INI into the set of shared lists a user is offered, each
 * read-only or writable. The rights come from the user's own section, then the numbered groups,
 * then @Default. The tests also cover "|Alias", the administrator flag, reports of a missing file,
 * GibSchreibRecht on tree nodes and ReloadRechte after the rights change. TRechteFixture builds a
 * user folder with four shared lists for the login anna. StartUp repeats the start-up order, and
 * Offered and TreeMatchesMenu reduce the menu and tree to values a test can compare.
 */
#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "entries/ListFile.h"
#include "entries/StdEntry.h"
#include "entries/StdListen.h"
#include "settings/Rechte.h"

#include <QtTest>

namespace {

// A user directory with the shared lists Liste1 to Liste4, the login "anna" and the rights
// object over tree and registry.
struct TRechteFixture : TTreeFixture {
    TTestEnv Env;
    TFakeUi Ui;
    TFakeAssociations Associations;
    // Members are built in declaration order, so Files, Listen and Rechte each receive objects
    // that already exist: Tree from the base fixture, then Associations, Files, Ui and Listen.
    TListFile Files{Tree, Associations};
    TStdListen Listen{Tree, Files, Ui};
    TRechte Rechte{SystemPar, UserPar, Listen, Ui};

    // The user path and login are set before the folders are made. Each of Liste1 to Liste4 gets a
    // file whose first entry reads "In ListeN", which rightsOfTheLists checks.
    TRechteFixture() {
        SystemPar.SetPathUser(Env.Path() + "/User");
        SystemPar.SetUser("anna");
        for (const char* dir : {"User/Listen", "User/Listen-User", "User/Ini", "User/Ini-User"})
            Env.MakeDir(dir);
        for (int i = 1; i <= 4; ++i)
            WriteList("Liste" + QString::number(i));
    }
    void WriteRechte(const QByteArray& text) const { Env.WriteFile("User/Ini/Rechte.INI", text); }
    QString WriteList(const QString& name) const {
        // Shared lists are files named "Std-<name>.Liste" in User/Listen; the path is returned for
        // tests that read the file back.
        return Env.WriteFile("User/Listen/Std-" + name + ".Liste", ListWith("In " + name));
    }
    void WriteUserIni(const QString& user, const QByteArray& text) const {
        // The per-user ini is named after the user; under an alias it is the alias's file that is
        // read, as aliasTakesSectionSettingsAndOwnList shows.
        Env.WriteFile("User/Ini-User/" + user + ".INI", text);
    }
    // Start-up as the program does it.
    void StartUp() {
        // ReadAlias runs first because it may replace VarUser, the user ini path and the own list
        // file name, all of which InitUserRights then uses.
        TRechte::ReadAlias(SystemPar);
        Rechte.InitUserRights();
    }
    // Searches the top-level nodes by text; nullptr means the list is not shown in the tree.
    TTreeNode* Root(const QString& name) const {
        const TNodeTree& nodes = Tree.Tree();
        for (int i = 0; i < nodes.TopLevelCount(); ++i)
            if (nodes.TopLevel(i)->Text() == name)
                return nodes.TopLevel(i);
        return nullptr;
    }
    // The offered lists by name: "*" the own list, "S" writable, "L" read-only, "-" not shown.
    QString Offered() const {
        QStringList out;
        for (int i = 0; i < Listen.Count(); ++i) {
            const TStdListEntry* e = Listen.Entry(i);
            out << e->Caption() + (e->UserListe() ? "*" : "") + "=" + (e->Schreiben() ? "S" : "L") +
                       (e->Checked() ? "" : "-");
        }
        out.sort();
        return out.join(' ');
    }
    // Every ticked list is in the tree with the right of its menu entry, every other one is not.
    bool TreeMatchesMenu() const {
        int ticked = 0;
        for (int i = 0; i < Listen.Count(); ++i) {
            const TStdListEntry* e = Listen.Entry(i);
            const TTreeNode* root = Listen.RootOf(e);
            if (e->Checked() != (root != nullptr))
                return false;
            // The right of the loaded list, FSchreiben on the root's list, must equal the right
            // shown in its menu entry.
            if (root && root->Entry()->Liste()->FSchreiben != e->Schreiben())
                return false;
            ticked += e->Checked();
        }
        return ticked == Tree.Tree().TopLevelCount();
    }
};

} // namespace

class TestRechte : public QObject {
    Q_OBJECT
private slots:
    void filesInWindowsLetterCase();
    void listNamedWithAHash();
    void rightsOfTheLists_data();
    void rightsOfTheLists();
    void aliasTakesSectionSettingsAndOwnList();
    void aliasWithFolderPartIsIgnored_data();
    void aliasWithFolderPartIsIgnored();
    void administrator_data();
    void administrator();
    void missingRechteIni();
    void schreibRecht_data();
    void schreibRecht();
    void writableRightsComeFromTheListRoot();
    void reloadAfterRightsChange();
    void reloadKeepsWhatTheUserHid();
    void reloadWithoutRechteIniWithdrawsNothing();
};

// Each row gives Rechte.INI, an optional user ini and the expected Offered string. In every row
// the own list anna* is offered writable. A list whose right is not found, or is empty, is not
// offered at all.
void TestRechte::rightsOfTheLists_data() {
    QTest::addColumn<QByteArray>("rechte");
    QTest::addColumn<QByteArray>("userIni");
    QTest::addColumn<QString>("offered");
    // Anna's own line Liste1=Lesen is found before group A's Schreiben, so Liste1 is read-only.
    QTest::newRow("eigene Zeile vor Gruppe")
        << QByteArray("[@A]\nListe1=Schreiben\n[anna]\nListe1=Lesen\n@Gruppe1=A\n@AnzahlGruppen=1\n")
        << QByteArray() << "Liste1=L anna*=S";
    // Group A is asked before group B, so Liste1 keeps A's Lesen, while Liste2 appears only in B.
    QTest::newRow("Gruppen der Reihe nach")
        << QByteArray("[@A]\nListe1=Lesen\n[@B]\nListe1=Schreiben\nListe2=Schreiben\n"
                      "[anna]\n@Gruppe1=A\n@Gruppe2=B\n@AnzahlGruppen=2\n")
        << QByteArray() << "Liste1=L Liste2=S anna*=S";
    // @Default is asked after the groups: Liste1 takes A's Schreiben, and Liste3 comes only from
    // @Default.
    QTest::newRow("Default zuletzt") << QByteArray(
                                            "[@Default]\nListe3=Lesen\nListe1=Lesen\n[@A]\nListe1=Schreiben\n"
                                            "[anna]\n@Gruppe1=A\n@AnzahlGruppen=1\n")
                                     << QByteArray() << "Liste1=S Liste3=L anna*=S";
    // A user without a section still gets what @Default grants.
    QTest::newRow("unbekannter Anwender")
        << QByteArray("[@Default]\nListe3=Lesen\n[bert]\nListe1=Schreiben\n") << QByteArray()
        << "Liste3=L anna*=S";
    QTest::newRow("leeres Recht") << QByteArray("[anna]\nListe4=\n[@Default]\nListe2=\n") << QByteArray()
                                  << "anna*=S";
    // Only the exact spelling "Schreiben" grants writing; "schreiben" and any other word read as
    // Lesen.
    QTest::newRow("nur Schreiben schreibt")
        << QByteArray("[anna]\nListe1=schreiben\nListe2=Irgendwas\nListe3=Schreiben\n") << QByteArray()
        << "Liste1=L Liste2=L Liste3=S anna*=S";
    // With @AnzahlGruppen=1, @Gruppe2 is never asked, so group B grants nothing.
    QTest::newRow("Gruppen nur bis zur Anzahl")
        << QByteArray("[@B]\nListe2=Schreiben\n[anna]\n@Gruppe1=A\n@Gruppe2=B\n@AnzahlGruppen=1\n")
        << QByteArray() << "anna*=S";
    // The count may say anything: only the lines that exist are asked, in number order.
    QTest::newRow("riesige Gruppenanzahl")
        << QByteArray("[@A]\nListe1=Schreiben\n[anna]\n@Gruppe1=A\n@AnzahlGruppen=2147483647\n")
        << QByteArray() << "Liste1=S anna*=S";
    // The groups are taken by number, not by line order: @gruppe1=B is asked before @Gruppe2=A, so
    // Liste1 is writable. The count given in '$' hex is accepted.
    QTest::newRow("Gruppen nach ihrer Nummer")
        << QByteArray("[@A]\nListe1=Lesen\n[@B]\nListe1=Schreiben\n"
                      "[anna]\n@Gruppe2=A\n@gruppe1=B\n@AnzahlGruppen=$7FFFFFFF\n")
        << QByteArray() << "Liste1=S anna*=S";
    // @Gruppe01 is not taken as group 1, so group A is not asked.
    QTest::newRow("Nummer mit fuehrender Null")
        << QByteArray("[@A]\nListe1=Lesen\n[anna]\n@Gruppe01=A\n@AnzahlGruppen=1\n") << QByteArray()
        << "anna*=S";
    // A negative count means no group is asked.
    QTest::newRow("negative Gruppenanzahl")
        << QByteArray("[@A]\nListe1=Lesen\n[anna]\n@Gruppe1=A\n@AnzahlGruppen=-2147483648\n") << QByteArray()
        << "anna*=S";
    // A group without a section is skipped, and the next group is still asked.
    QTest::newRow("Gruppe ohne Abschnitt")
        << QByteArray("[@B]\nListe2=Lesen\n[anna]\n@Gruppe1=Fehlt\n@Gruppe2=B\n@AnzahlGruppen=2\n")
        << QByteArray() << "Liste2=L anna*=S";
    QTest::newRow("Namen ohne Gross- und Kleinschreibung")
        << QByteArray("[ANNA]\nliste1=Schreiben\n") << QByteArray() << "Liste1=S anna*=S";
    // ListenShow=0 in the user ini hides a list, marked '-', while its right stays; the own list
    // can be hidden as well.
    QTest::newRow("ausgeblendet") << QByteArray("[anna]\nListe1=Lesen\nListe2=Schreiben\n")
                                  << QByteArray("[ListenShow]\nListe1=0\nListe2=1\nanna=0\n")
                                  << "Liste1=L- Liste2=S anna*=S-";
}

// No start-up row may show any message.
void TestRechte::rightsOfTheLists() {
    QFETCH(QByteArray, rechte);
    QFETCH(QByteArray, userIni);
    QFETCH(QString, offered);
    TRechteFixture f;
    f.WriteRechte(rechte);
    if (!userIni.isEmpty())
        f.WriteUserIni("anna", userIni);
    f.StartUp();
    QCOMPARE(f.Offered(), offered);
    QVERIFY(f.TreeMatchesMenu());
    QCOMPARE(f.Ui.Count(), 0);
    // The list read into the tree is the file's content.
    if (TTreeNode* root = f.Root("Liste1"))
        QCOMPARE(root->Child(0)->Text(), QString("In Liste1"));
}

// '#' does not start a comment in Rechte.INI, so a list whose name begins with '#' gets its right;
// a line starting with ';' is skipped as a comment.
void TestRechte::listNamedWithAHash() {
    TRechteFixture f;
    f.WriteList("#Intern");
    f.WriteRechte("; nur ein Kommentar\n[anna]\n#Intern=Schreiben\n");
    f.StartUp();
    QVERIFY2(f.Offered().contains("#Intern=S"), qPrintable(f.Offered()));
    QVERIFY(f.Root("#Intern"));
}

// The shared lists, the own list and rechte.ini are stored in other letter cases; all are found,
// and captions keep the spelling of the file names.
void TestRechte::filesInWindowsLetterCase() {
    TRechteFixture f;
    f.Env.WriteFile("User/Listen/std-klein.liste", ListWith("In klein"));
    f.Env.WriteFile("User/Listen/Std-GROSS.LISTE", ListWith("In GROSS"));
    f.Env.WriteFile("User/Listen-User/ANNA.liste", ListWith("Eigenes"));
    f.Env.WriteFile("User/Ini/rechte.ini", "[anna]\nklein=Schreiben\nGROSS=Lesen\n");
    // The program starts with the files in place.
    f.SystemPar.SetPathUser(f.Env.Path() + "/User");
    f.StartUp();
    QCOMPARE(f.Ui.Count(), 0); // no "Datei nicht gefunden" for the rights
    QCOMPARE(f.Offered(), QString("GROSS=L anna*=S klein=S"));
    QCOMPARE(f.Root("klein")->Child(0)->Text(), QString("In klein"));
    QCOMPARE(f.Root("anna")->Child(0)->Text(), QString("Eigenes"));
}

// Under the alias, the section [Buero], the user ini Buero.INI and the own list Buero.Liste take
// the place of anna's. Anna's own Liste1=Schreiben is therefore not offered, and Liste3, writable
// under Buero, is hidden by Buero's ListenShow.
void TestRechte::aliasTakesSectionSettingsAndOwnList() {
    TRechteFixture f;
    f.WriteRechte("[anna]\n|Alias=Buero\nListe1=Schreiben\n[Buero]\nListe2=Lesen\nListe3=Schreiben\n");
    f.WriteUserIni("anna", "[ListenShow]\nListe3=1\n");
    f.WriteUserIni("Buero", "[ListenShow]\nListe3=0\n");
    f.Env.WriteFile("User/Listen-User/Buero.Liste", ListWith("Eigenes"));

    f.StartUp();
    QCOMPARE(f.SystemPar.VarUser, QString("Buero"));
    QVERIFY(f.SystemPar.VarFileNameIni.endsWith("/Ini-User/Buero.INI"));
    QCOMPARE(f.SystemPar.VarFileListeUser, QString("Buero.Liste"));
    QCOMPARE(f.Offered(), QString("Buero*=S Liste2=L Liste3=S-"));
    QCOMPARE(f.Root("Buero")->Child(0)->Text(), QString("Eigenes"));
    QVERIFY(f.TreeMatchesMenu());

    // Without a Rechte.INI the login name stays.
    TRechteFixture g;
    // Without a Rechte.INI, ReadAlias returns false and leaves the login name in place.
    QVERIFY(!TRechte::ReadAlias(g.SystemPar));
    QCOMPARE(g.SystemPar.VarUser, QString("anna"));
    QCOMPARE(g.Ui.Count(), 0);
}

// Each alias contains a slash, a backslash or "..", and so could point outside the user's own
// folders.
void TestRechte::aliasWithFolderPartIsIgnored_data() {
    QTest::addColumn<QString>("alias");
    QTest::newRow("into the shared lists") << "../Listen/Std-Liste1";
    QTest::newRow("slash") << "Buero/x";
    QTest::newRow("backslash") << "Buero\\x";
    QTest::newRow("two dots") << "..";
}

// The section named by the rejected alias is not used, so its Liste2 is not offered. The own list
// anna stays writable and empty, Liste1 comes read-only from @Default, and the shared list file
// keeps its bytes.
void TestRechte::aliasWithFolderPartIsIgnored() {
    QFETCH(QString, alias);
    TRechteFixture f;
    f.WriteRechte("[anna]\n|Alias=" + alias.toUtf8() + "\n[" + alias.toUtf8() +
                  "]\nListe2=Schreiben\n[@Default]\nListe1=Lesen\n");
    const QByteArray shared = ReadAll(f.SystemPar.VarPathListen + "Std-Liste1.Liste");
    f.StartUp();
    // The login name stays: the shared list is not made the user's own, writable one.
    QCOMPARE(f.SystemPar.VarUser, QString("anna"));
    QCOMPARE(f.SystemPar.VarFileListeUser, QString("anna.Liste"));
    QCOMPARE(f.Offered(), QString("Liste1=L anna*=S"));
    QVERIFY(f.Root("anna")->Entry()->Liste()->FSchreiben);
    QVERIFY(!f.Root("anna")->HasChildren());
    QVERIFY(!f.Root("Liste1")->Entry()->Liste()->FSchreiben);
    QVERIFY(f.TreeMatchesMenu());
    QCOMPARE(ReadAll(f.SystemPar.VarPathListen + "Std-Liste1.Liste"), shared);
}

// "before" presets FWartung to the opposite of the expected result, so every row shows an actual
// change. The newer section wins when both are present, and under an alias the alias's line
// counts, not the login's.
void TestRechte::administrator_data() {
    QTest::addColumn<QByteArray>("rechte");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrative Rechte")
        << QByteArray("[\\administrative Rechte]\n\\anna=1\n") << false << true;
    QTest::newRow("nicht darin") << QByteArray("[\\administrative Rechte]\n\\bert=1\n") << true << false;
    QTest::newRow("abgeschaltet") << QByteArray("[\\administrative Rechte]\n\\anna=0\n") << true << false;
    QTest::newRow("alter Abschnitt Wartung") << QByteArray("[\\Wartung]\n\\anna=1\n") << false << true;
    QTest::newRow("beide, der neue zaehlt")
        << QByteArray("[\\Wartung]\n\\anna=1\n[\\administrative Rechte]\n\\bert=1\n") << true << false;
    QTest::newRow("keiner") << QByteArray("[anna]\nListe1=Lesen\n") << true << false;
    QTest::newRow("Alias") << QByteArray(
                                  "[anna]\n|Alias=Buero\n[\\administrative Rechte]\n\\Buero=1\n\\anna=0\n")
                           << false << true;
}

void TestRechte::administrator() {
    QFETCH(QByteArray, rechte);
    QFETCH(bool, before);
    QFETCH(bool, admin);
    TRechteFixture f;
    f.WriteRechte(rechte);
    f.UserPar.FWartung = before;
    f.StartUp();
    QCOMPARE(f.UserPar.FWartung, admin);
}

// The fixture starts with FWartung set, and a missing Rechte.INI must leave it set. Each step
// reports the missing file once with the exact text naming the path, and no list is offered or
// shown, not even the own list whose file exists.
void TestRechte::missingRechteIni() {
    TRechteFixture f;
    f.Env.WriteFile("User/Listen-User/anna.Liste", ListWith("Eigenes"));
    QVERIFY(f.UserPar.FWartung);
    f.StartUp();
    // Once from each operation; no list at all, the user stays administrator.
    QCOMPARE(f.Ui.Count(), 2);
    for (const TFakeUi::TShown& shown : f.Ui.Shown()) {
        QCOMPARE(shown.Instruction, QString("Datei nicht gefunden"));
        QCOMPARE(shown.Text,
                 "Die Datei \r\n" + f.SystemPar.VarFileNameRechteIni + "\r\n konnte nicht gefunden werden.");
    }
    QCOMPARE(f.Listen.Count(), 0);
    QCOMPARE(f.Nodes().TopLevelCount(), 0);
    QVERIFY(f.UserPar.FWartung);
}

// Each row gives the target's path below the list L, whether L is writable, whether the check is
// for adding below the target, the expected answer and the message that should be shown, if any. A
// list root or a file inside a directory cannot be edited itself, but something can be added below
// it when the list is writable.
void TestRechte::schreibRecht_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    const QString fixed = "Eintrag kann nicht\r\neditiert werden!";
    const QString noRight = "Für diesen Eintrag haben\r\nSie keine Schreibrechte";
    QTest::newRow("Wurzel schreibbar") << "L" << true << false << true << "";
    QTest::newRow("Wurzel lesbar") << "L" << false << false << false << fixed;
    QTest::newRow("unter Wurzel lesbar") << "L" << false << true << false << noRight;
    QTest::newRow("unter Wurzel schreibbar") << "L" << true << true << true << "";
    QTest::newRow("Eintrag schreibbar") << "L|G" << true << false << true << "";
    QTest::newRow("Eintrag lesbar") << "L|G" << false << false << false << noRight;
    QTest::newRow("tief lesbar") << "L|G|D" << false << true << false << noRight;
    QTest::newRow("Verzeichnisinhalt") << "L|G|D|f.txt" << true << false << false << fixed;
    QTest::newRow("unter Verzeichnisinhalt") << "L|G|D|f.txt" << true << true << true << "";
    QTest::newRow("unter Verzeichnisinhalt lesbar") << "L|G|D|f.txt" << false << true << false << noRight;
}

// The tree holds list L with group G, directory D and the file f.txt. The second argument of
// GibSchreibRecht controls messages: with false the answer is the same but nothing is shown. With
// true, only the missing-right message carries the instruction "Fehlende Rechte", and each message
// is an error with the title "kor 3".
void TestRechte::schreibRecht() {
    QFETCH(QString, node);
    QFETCH(bool, writable);
    QFETCH(bool, add);
    QFETCH(bool, result);
    QFETCH(QString, message);
    TRechteFixture f;
    TTreeNode* root = f.AddList("L", writable);
    TTreeNode* group = f.Nodes().AddChild(root, "G");
    f.Tree.BindEntry(group, "G", artGruppe, "", "", "", "");
    TTreeNode* dir = f.Nodes().AddChild(group, "D");
    f.Tree.BindEntry(dir, "D", artVerzeichnis, "", "*.*", "", "/tmp/");
    TTreeNode* file = f.Nodes().AddChild(dir, "f.txt");
    f.Tree.BindEntry(file, "f.txt", artDateiImVerzeichnis, "", "", "f.txt", "/tmp/");
    TTreeNode* target = f.Find(node);
    QVERIFY(target);

    QCOMPARE(f.Rechte.GibSchreibRecht(target, false, add), result);
    QCOMPARE(f.Ui.Count(), 0);
    QCOMPARE(f.Rechte.GibSchreibRecht(target, true, add), result);
    if (message.isEmpty()) {
        QCOMPARE(f.Ui.Count(), 0);
        return;
    }
    QCOMPARE(f.Ui.Count(), 1);
    QCOMPARE(f.Ui.Last().Text, message);
    QCOMPARE(f.Ui.Last().Instruction, message.startsWith("Für") ? QString("Fehlende Rechte") : QString());
    QCOMPARE(f.Ui.Last().Type, TMsgDlgType::Error);
    QCOMPARE(f.Ui.Last().Title, QString("kor 3"));
}

// The deep entry's right follows a change made to the root's list after the entry was created, so
// HasWritableRights reads the root's list when it is called. A null node returns false without a
// message, even when messages are asked for.
void TestRechte::writableRightsComeFromTheListRoot() {
    TRechteFixture f;
    TTreeNode* root = f.AddList("L", false);
    TTreeNode* deep =
        f.Tree.AddEntry(f.Tree.AddEntry(root, "A", "", false, artGruppe), "B", "", false, artGruppe);
    QVERIFY(!deep->Entry()->HasWritableRights());
    root->Entry()->Liste()->FSchreiben = true;
    QVERIFY(deep->Entry()->HasWritableRights());
    QVERIFY(!f.Rechte.GibSchreibRecht(nullptr, true, false));
    QCOMPARE(f.Ui.Count(), 0);
}

void TestRechte::reloadAfterRightsChange() {
    TRechteFixture f;
    f.WriteRechte("[anna]\nListe1=Schreiben\nListe2=Schreiben\nListe3=Lesen\n");
    f.WriteUserIni("anna", "[ListenShow]\nListe3=0\n");
    f.StartUp();
    QCOMPARE(f.Offered(), QString("Liste1=S Liste2=S Liste3=L- anna*=S"));
    QVERIFY(!f.UserPar.FWartung);
    // Unsaved additions in Liste2 and in the own list make ReloadRechte deal with modified lists.
    f.Tree.AddEntry(f.Root("Liste2"), "Neu", "", true, artGruppe);
    f.Tree.AddEntry(f.Root("anna"), "Eigen", "", true, artGruppe);
    // Saved so the test can show later that withdrawing Liste2 did not write its changes to the
    // shared file.
    const QByteArray liste2 = ReadAll(f.SystemPar.VarPathListen + "Std-Liste2.Liste");
    f.WriteList("Liste4");

    // Liste1 becomes read-only, Liste2 is taken away, Liste4 is new; the user becomes administrator.
    f.WriteRechte("[anna]\nListe1=Lesen\nListe3=Schreiben\nListe4=Schreiben\n"
                  "[\\administrative Rechte]\n\\anna=1\n");
    f.Rechte.ReloadRechte();

    QVERIFY(f.UserPar.FWartung);
    // Withdrawn without a question and not saved; a message names the copy of its changes.
    QCOMPARE(f.Ui.Count(), 1);
    QVERIFY(f.Ui.Last().Text.startsWith("Die Liste \"Liste2\" steht Ihnen nicht mehr zur Verfügung."));
    QCOMPARE(ReadAll(f.SystemPar.VarPathListen + "Std-Liste2.Liste"), liste2);
    QVERIFY(!f.Root("Liste2"));
    // The shown list takes the new right; its menu entry keeps the former one.
    QVERIFY(!f.Root("Liste1")->Entry()->Liste()->FSchreiben);
    QCOMPARE(f.Offered(), QString("Liste1=S Liste3=L- Liste4=S anna*=S"));
    // The own list stays with its changes; the tree is sorted again.
    QVERIFY(f.Root("anna")->Entry()->Liste()->FModifiziert);
    QStringList roots;
    for (int i = 0; i < f.Nodes().TopLevelCount(); ++i)
        roots << f.Nodes().TopLevel(i)->Text();
    QCOMPARE(roots, QStringList({"anna", "Liste1", "Liste4"}));

    // Hidden and shown again, Liste1 comes with its entry's former right.
    TStdListEntry* liste1 = f.Listen.FindCaption("Liste1");
    // Clicking twice hides Liste1 and shows it again; the root is rebuilt with the writable right
    // its menu entry still holds.
    f.Listen.MenuListenWahlClick(liste1);
    f.Listen.MenuListenWahlClick(liste1);
    QVERIFY(f.Root("Liste1")->Entry()->Liste()->FSchreiben);
}

// A list the user hid stays hidden after a reload, and its menu entry keeps the old right. The
// shown Liste2 takes the new writable right on its root, while its entry still reads L.
void TestRechte::reloadKeepsWhatTheUserHid() {
    TRechteFixture f;
    f.WriteRechte("[anna]\nListe1=Schreiben\nListe2=Lesen\n");
    f.StartUp();
    f.Listen.MenuListenWahlClick(f.Listen.FindCaption("Liste1"));
    QCOMPARE(f.Offered(), QString("Liste1=S- Liste2=L anna*=S"));
    f.WriteRechte("[anna]\nListe1=Lesen\nListe2=Schreiben\n");
    f.Rechte.ReloadRechte();
    QCOMPARE(f.Offered(), QString("Liste1=S- Liste2=L anna*=S"));
    QVERIFY(!f.Root("Liste1"));
    QVERIFY(f.Root("Liste2")->Entry()->Liste()->FSchreiben);
}

// Without Rechte.INI, a reload reports two messages, as at start-up, and withdraws nothing: Liste1
// keeps its unsaved change and FWartung stays set.
void TestRechte::reloadWithoutRechteIniWithdrawsNothing() {
    TRechteFixture f;
    f.WriteRechte("[anna]\nListe1=Schreiben\n[\\administrative Rechte]\n\\anna=1\n");
    f.StartUp();
    f.Tree.AddEntry(f.Root("Liste1"), "Neu", "", true, artGruppe);
    QVERIFY(QFile::remove(f.SystemPar.VarFileNameRechteIni));
    f.Rechte.ReloadRechte();
    QCOMPARE(f.Ui.Count(), 2);
    QCOMPARE(f.Offered(), QString("Liste1=S anna*=S"));
    QVERIFY(f.Root("Liste1")->Entry()->Liste()->FModifiziert);
    QVERIFY(f.UserPar.FWartung);
}

QTEST_GUILESS_MAIN(TestRechte)
#include "tst_rechte.moc"
