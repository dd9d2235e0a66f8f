// Rechte.INI as values: the reader and writer the settings dialog and korctl use, and the rules
// of the start-up over them.
#include "TestEnv.h"
#include "TestFiles.h"

#include "settings/QZIniFile.h"
#include "settings/Rechte.h"
#include "settings/RechteDaten.h"

#include <QSet>
#include <QtTest>

namespace {

// The start-up's reading of the rights, step by step on the INI lines, as a reference.
struct TOracle {
    // Held by reference, so a TOracle lives only as long as the TQZIniFile it reads; handWritten
    // builds each one as a temporary over a file that outlives the statement.
    const TQZIniFile& Ini;

    // The alias in the login's own section replaces the login only when TRechte::IsUsableName
    // accepts it and it is not empty; otherwise the login stands. With [anna] |Alias=Buero, anna's
    // rights are then looked up under Buero, as long as that name is usable. Only one step is
    // taken.
    QString User(const QString& login) const {
        const QString alias = Ini.ReadString(login, "|Alias", {});
        return TRechte::IsUsableName(alias) && !alias.isEmpty() ? alias : login;
    }
    // The user's own key wins. Only if it is empty are the groups asked, from @Gruppe1 upwards,
    // and the first group section with a non-empty entry gives the right; after that only @Default
    // answers. Example: [anna] L= with @Gruppe1=A and [@A] L=Schreiben gives Schreiben, and
    // @Default is not read.
    QString Right(const QString& user, const QString& list) const {
        QString right = Ini.ReadString(user, list, {});
        // The count is capped at 100, so a huge @AnzahlGruppen asks at most 100 keys; a count of
        // zero or below runs the loop not at all.
        const int n = qMin(Ini.ReadInteger(user, "@AnzahlGruppen", 0), 100);
        for (int i = 1; i <= n && right.isEmpty(); ++i) {
            const QString group = Ini.ReadString(user, "@Gruppe" + QString::number(i), {});
            // A numbered group key that is missing or empty is skipped and the next number is
            // tried; it does not end the search.
            if (!group.isEmpty())
                right = Ini.ReadString("@" + group, list, {});
        }
        return right.isEmpty() ? Ini.ReadString("@Default", list, {}) : right;
    }
    bool Admin(const QString& user) const {
        // \administrative Rechte is used whenever the section exists, and only without it does
        // \Wartung count. An administrator is a key made of a backslash and the user name, read as
        // a bool.
        const QString section =
            Ini.SectionExists("\\administrative Rechte") ? "\\administrative Rechte" : "\\Wartung";
        return Ini.ReadBool(section, "\\" + user, false);
    }
    // Every login's user, administrator right and right on every list, one line each.
    QStringList Effective(const QStringList& logins, const QStringList& lists) const {
        QStringList out;
        for (const QString& login : logins) {
            const QString user = User(login);
            // A line reads like "anna -> Buero (Admin) L=Lesen M=". Both the admin flag and each
            // right belong to the resolved user, and a list without any right ends in a bare "=".
            QString line = login + " -> " + user + (Admin(user) ? " (Admin)" : "");
            for (const QString& list : lists)
                line += " " + list + "=" + Right(user, list);
            out << line;
        }
        return out;
    }
};

// The same, through the rules over the values.
QStringList Effective(const TRechteRegeln& r, const QStringList& logins, const QStringList& lists) {
    QStringList out;
    for (const QString& login : logins) {
        // An empty AliasOf means the login stands for itself. The line is built exactly as
        // TOracle::Effective builds it, so QCOMPARE can match the two lists string by string.
        const QString alias = r.AliasOf(login);
        const QString user = alias.isEmpty() ? login : alias;
        QString line = login + " -> " + user + (r.IsAdmin(user) ? " (Admin)" : "");
        for (const QString& list : lists)
            line += " " + list + "=" + r.ListRight(user, list);
        out << line;
    }
    return out;
}

// Every name the file mentions as a user or list, and one it does not.
void NamesIn(const TQZIniFile& ini, QStringList& logins, QStringList& lists) {
    // The seeds niemand and Fehlt are names the file is not expected to mention. This way a user
    // without a section and a list without any right, both falling through to @Default, are
    // compared as well.
    QSet<QString> u{"niemand"}, l{"Fehlt"};
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            // A key starting with a backslash names an administrator; the user name follows the
            // backslash.
            if (key.startsWith('\\'))
                u.insert(key.mid(1));
            else if (TRechteDaten::IsListKey(key))
                l.insert(key);
            // Alias targets count as users too, so their own rights are compared. The key is
            // matched without regard to case because a hand-written file may write |alias.
            if (key.compare("|Alias", Qt::CaseInsensitive) == 0)
                u.insert(ini.ReadString(section, key, {}));
        }
        // A user has a name.
        if (!section.isEmpty() && !section.startsWith('@') && !section.startsWith('\\'))
            u.insert(section);
    }
    // QSet has no fixed order; sorting makes the lines from both readings come out in the same
    // order.
    logins = u.values();
    lists = l.values();
    logins.sort();
    lists.sort();
}

} // namespace

// Each slot is run by QTest; a slot with a _data twin runs once for each row added there.
class TestRechteDaten : public QObject {
    Q_OBJECT
private slots:
    void writtenForm();
    void handWritten_data();
    void handWritten();
    void encoding_data();
    void encoding();
    void missingAndUnreadable();
};

// The reader sorts, regroups and completes the hand-written file. The comment line is dropped.
// Hans, named only as an administrator, gets a section of his own. Every user ends with
// @AnzahlGruppen. The old section \Wartung comes out as \administrative Rechte.
void TestRechteDaten::writtenForm() {
    TTestEnv env;
    const QString file = env.WriteFile("Rechte.INI", "; von Hand\n"
                                                     "[zora]\nbeta=Lesen\n"
                                                     "[@Team]\nbeta=Schreiben\nAlpha=Lesen\n"
                                                     "[anna]\nListe=Lesen\n@Gruppe2=Team\n@Gruppe1=Büro\n"
                                                     "@AnzahlGruppen=2\n|Alias=Buero\nalpha=Schreiben\n"
                                                     "[@büro]\nListe=Schreiben\n"
                                                     "[\\Wartung]\n\\zora=1\n\\Hans=1\n");
    TRechteDaten d;
    QVERIFY(TRechteDaten::ReadFile(file, d, nullptr));
    // Groups, users, administrators; each sorted without regard to letter case; a user's
    // alias first, his groups in the order they are asked, then his rights.
    QCOMPARE(d.Lines(), QStringList({"[@büro]",
                                     "Liste=Schreiben",
                                     "",
                                     "[@Team]",
                                     "Alpha=Lesen",
                                     "beta=Schreiben",
                                     "",
                                     "[anna]",
                                     "|Alias=Buero",
                                     "@Gruppe1=Büro",
                                     "@Gruppe2=Team",
                                     "alpha=Schreiben",
                                     "Liste=Lesen",
                                     "@AnzahlGruppen=2",
                                     "",
                                     "[Hans]",
                                     "@AnzahlGruppen=0",
                                     "",
                                     "[zora]",
                                     "beta=Lesen",
                                     "@AnzahlGruppen=0",
                                     "",
                                     "[\\administrative Rechte]",
                                     "\\Hans=1",
                                     "\\zora=1"}));
    // Lookup ignores letter case: ANNA finds anna, and hans finds Hans.
    const TRechteAnwender* anna = d.FindAnwender("ANNA");
    QVERIFY(anna);
    QCOMPARE(anna->Alias, QString("Buero"));
    // Group names are kept as the user wrote them, Büro and not the section's büro. They follow
    // the order of their numbers, not of their lines.
    QCOMPARE(anna->Gruppen, QStringList({"Büro", "Team"}));
    QVERIFY(!anna->Admin);
    QVERIFY(d.FindAnwender("hans")->Admin);
}

// Each row is a hand-written Rechte.INI with one kind of oddity. No expected output is needed,
// because handWritten checks every row against the start-up's own reading.
void TestRechteDaten::handWritten_data() {
    QTest::addColumn<QByteArray>("rechte");
    // Sections anna and ANNA, @A and @a, and the keys Liste1/liste1 and Liste3/liste3 each appear
    // twice in different letter case.
    QTest::newRow("doppelte Abschnitte und Schluessel")
        << QByteArray("[anna]\nListe1=Lesen\n[@A]\nListe1=Schreiben\n[ANNA]\nliste1=Schreiben\nListe2=Lesen\n"
                      "@Gruppe1=A\n@AnzahlGruppen=1\n[@a]\nListe3=Lesen\nliste3=Schreiben\n");
    QTest::newRow("Reihenfolge der Gruppen zaehlt")
        << QByteArray("[@A]\nListe1=Lesen\n[@B]\nListe1=Schreiben\n"
                      "[anna]\n@Gruppe1=B\n@Gruppe2=A\n@Gruppe3=b\n@AnzahlGruppen=3\n");
    // Group keys come out of number order, one is in lower case and one has a leading zero, and
    // the counts are not plain positive numbers. Whatever TQZIniFile::ReadInteger makes of them
    // decides the expected rights.
    QTest::newRow("Gruppen nur bis zur Anzahl, nach Nummer")
        << QByteArray("[@A]\nL=Lesen\n[@B]\nL=Schreiben\n[@C]\nM=Lesen\n"
                      "[anna]\n@Gruppe3=C\n@gruppe2=A\n@Gruppe1=B\n@Gruppe01=C\n@AnzahlGruppen=$2\n"
                      "[bert]\n@Gruppe1=C\n@AnzahlGruppen=-1\n[carl]\n@Gruppe1=C\n@AnzahlGruppen=x\n");
    // Only the old administrators' section is present, with one user on and one off.
    QTest::newRow("alter Abschnitt Wartung")
        << QByteArray("[anna]\nL=Lesen\n[\\Wartung]\n\\anna=1\n\\bert=0\n");
    // Both sections are present. Only \administrative Rechte counts, so anna, listed only in
    // \Wartung, is no administrator; carl's value is a word, not a number.
    QTest::newRow("beide Abschnitte, der neue zaehlt")
        << QByteArray("[\\Wartung]\n\\anna=1\n[\\administrative Rechte]\n\\bert=1\n\\carl=ja\n");
    // The new section exists but is empty, so by TOracle::Admin nobody is an administrator, anna
    // included.
    QTest::newRow("leerer Abschnitt der Administratoren")
        << QByteArray("[\\Wartung]\n\\anna=1\n[\\administrative Rechte]\n");
    // An administrator has no section of his own and is named twice, in different case and with
    // differing values; all rights come from @Default.
    QTest::newRow("Administrator ohne eigenen Abschnitt")
        << QByteArray("[@Default]\nL=Lesen\n[\\administrative Rechte]\n\\dora=1\n\\Dora=0\n");
    // Odd aliases: bert's alias names anna, who has an alias herself; dora's alias holds a path;
    // emil's alias is given twice, first empty. TOracle resolves one step only, so bert is read
    // under anna and not under Buero.
    QTest::newRow("Alias und Administrator")
        << QByteArray("[anna]\n|Alias=Buero\n[bert]\n|Alias=anna\n[dora]\n|alias=../x\nL=Schreiben\n"
                      "[emil]\n|Alias=\n|Alias=Buero\n[Buero]\nL=Lesen\n"
                      "[\\administrative Rechte]\n\\anna=1\n\\Buero=0\n\\dora=1\n");
    // These are lines the start-up never reaches: a key before any section, a comment, keys
    // starting with >, | or a backslash in a user section, a line without =, and the sections
    // \Sonstiges, empty and bare @. A group's own group keys are never followed either: Right does
    // not go from [@G] on to [@H].
    QTest::newRow("Zeilen, die niemand liest")
        << QByteArray("vorweg=1\n[anna]\n; L=Schreiben\n>L=Schreiben\n|L=Schreiben\nohne Gleich\nL=Lesen\n"
                      "\\L=1\n[\\Sonstiges]\nL=Schreiben\n[]\nL=1\n[@]\nL=Schreiben\n"
                      "[@G]\n@Gruppe1=H\n@AnzahlGruppen=1\nL=Schreiben\n[@H]\nM=Schreiben\n"
                      "[bert]\n@Gruppe1=G\n@AnzahlGruppen=1\n");
    // An empty own right falls through to the groups and then to @Default, and an empty @Default
    // entry leaves the right empty. bert's unknown value is passed through by the oracle
    // unchecked.
    QTest::newRow("leeres Recht und Default")
        << QByteArray("[@Default]\nL=Lesen\nM=\n[@A]\nL=Schreiben\n[anna]\nL=\n@Gruppe1=A\n@AnzahlGruppen=1\n"
                      "[bert]\nM=Irgendwas\n");
    // Blanks surround section names, keys and values; one value contains =, and one key starts
    // with #.
    QTest::newRow("Werte mit Gleichheitszeichen und Leerzeichen")
        << QByteArray("[ anna ]\n L = Schreiben \nM=a=b\n#Intern=Schreiben\n");
}

void TestRechteDaten::handWritten() {
    QFETCH(QByteArray, rechte);
    TTestEnv env;
    // The hand-written file is kept under another name, so writing Rechte.INI cannot touch what is
    // compared against.
    const QString original = env.WriteFile("Original.INI", rechte);
    const QString written = env.Path() + "/Rechte.INI";

    const TQZIniFile before(original, false);
    // Read takes an already opened TQZIniFile, ReadFile a path. Here the values come from the same
    // TQZIniFile the oracle reads.
    TRechteDaten d = TRechteDaten::Read(before);
    QString error;
    QVERIFY2(d.WriteFile(written, &error), qPrintable(error));

    // What the reader returns for the written file is what was written, and writes the same bytes.
    const QByteArray bytes = ReadAll(written);
    TRechteDaten again;
    QVERIFY(TRechteDaten::ReadFile(written, again, nullptr));
    QCOMPARE(again, d);
    QVERIFY(again.WriteFile(written, &error));
    QCOMPARE(ReadAll(written), bytes);

    // Nobody's rights changed, and the rules over the values read what the start-up reads.
    QStringList logins, lists;
    // Names come from the original file, so a user or list that writing dropped is still asked
    // after and would show up as a changed line.
    NamesIn(before, logins, lists);
    const TQZIniFile after(written, false);
    const QStringList expected = TOracle{before}.Effective(logins, lists);
    // This makes two checks. Reading the written file agrees with reading the original, and
    // TRechteRegeln over the values agrees too.
    QCOMPARE(TOracle{after}.Effective(logins, lists), expected);
    QCOMPARE(Effective(TRechteRegeln(d), logins, lists), expected);
}

// Each row pairs a list name with the start of the file it must produce, in the encoding the row
// is named after and with CRLF line ends. A name that fits Windows-1252 is expected without a byte
// order mark; one that does not is expected as UTF-8 with one.
void TestRechteDaten::encoding_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("bytes");
    // The literals are split after a hex escape because a following c or d is a hex digit and
    // would otherwise be read as part of the escape.
    QTest::newRow("Windows-1252") << "Bücher"
                                  << QByteArray("[anna]\r\nB\xFC"
                                                "cher=Lesen\r\n");
    QTest::newRow("UTF-8 mit BOM") << "Łódź"
                                   << QByteArray("\xEF\xBB\xBF[anna]\r\n\xC5\x81\xC3\xB3"
                                                 "d\xC5\xBA=Lesen\r\n");
}

void TestRechteDaten::encoding() {
    QFETCH(QString, list);
    QFETCH(QByteArray, bytes);
    TTestEnv env;
    TRechteDaten d;
    // The values hold one user, anna, with a single Lesen right on the list under test.
    d.Anwender.append({"anna", {}, false, {}, {{list, "Lesen"}}});
    const QString file = env.Path() + "/Rechte.INI";
    QVERIFY(d.WriteFile(file, nullptr));
    // Only the start of the file is compared: the section header and the one right line.
    QVERIFY(ReadAll(file).startsWith(bytes));
    TRechteDaten again;
    QVERIFY(TRechteDaten::ReadFile(file, again, nullptr));
    // Reading the file back gives the same values, so the encoding chosen on writing is recognised
    // on reading.
    QCOMPARE(again, d);
}

void TestRechteDaten::missingAndUnreadable() {
    TTestEnv env;
    TRechteDaten d;
    // A group is put in first so the comparison below shows that a missing file empties the output
    // rather than leaving it as it was.
    d.Gruppen.append(TRechteGruppe{"G", {}});
    bool exists = true;
    // A missing file is no failure: ReadFile returns true and reports through exists that there
    // was nothing to read.
    QVERIFY(TRechteDaten::ReadFile(env.Path() + "/fehlt.INI", d, nullptr, &exists));
    QVERIFY(!exists);
    QCOMPARE(d, TRechteDaten());
    QString error;
    // The environment's folder exists but is no file, so reading fails, exists is true, and the
    // error text names the problem.
    QVERIFY(!TRechteDaten::ReadFile(env.Path(), d, &error, &exists));
    QVERIFY(exists);
    QVERIFY2(error.contains("kann nicht gelesen werden"), qPrintable(error));
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestRechteDaten)
#include "tst_rechtedaten.moc"
