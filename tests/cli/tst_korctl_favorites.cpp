// "korctl favorites": the stored favourites as the program reads them at start-up for a user.
#include "TestEnv.h"

#include "KorctlRun.h"

#include <QProcess>
#include <QtTest>

namespace {

// Stored as a favourite entry of its own; the data rows show it being kept, merged or dropped
// depending on its neighbours.
const char* const Sep = "#Separator#";

// Shared lists "Team" (shown) and "Versteckt" (hidden by anna), anna's own list, and an alias
// "bert" -> "Buero".
struct TUserDir : TTestEnv {
    // The root passed to korctl as --dir; every fixture file is written below the environment's
    // User folder.
    QString Dir() const { return Path() + "/User"; }
    TUserDir() {
        // Entries end at each *EndEntry line. The rows expect Team|Kunden|Angebot to survive and
        // Team|Kunden|Weg not to, so this indented entry counts as lying below Kunden.
        WriteFile("User/Listen/Std-Team.Liste", "*EndEntry-----------------------\r\n"
                                                "KurzInfo=Kunden\r\n"
                                                "Art     =200\r\n"
                                                "*EndEntry-----------------------\r\n"
                                                " KurzInfo=Angebot\r\n"
                                                " Art     =240\r\n"
                                                " *EndEntry-----------------------\r\n"
                                                "KurzInfo=Archiv\r\n"
                                                "Art     =240\r\n"
                                                "*EndEntry-----------------------\r\n"
                                                "KurzInfo=Größe\r\n"
                                                "Art     =240\r\n"
                                                "*EndEntry-----------------------\r\n");
        // Holds only Geheim. Store hides this list for every user, and the rows expect even the
        // unknown Versteckt|Irgendwas to stay, so favourites of an unloaded list are not checked.
        WriteFile("User/Listen/Std-Versteckt.Liste", "*EndEntry-----------------------\r\n"
                                                     "KurzInfo=Geheim\r\n"
                                                     "Art     =240\r\n"
                                                     "*EndEntry-----------------------\r\n");
        // anna's own list under Listen-User; ownListHiddenOrNotYetWritten hides it or deletes it.
        WriteFile("User/Listen-User/anna.Liste", "*EndEntry-----------------------\r\n"
                                                 "KurzInfo=Privat\r\n"
                                                 "Art     =240\r\n"
                                                 "*EndEntry-----------------------\r\n");
        // Nothing grants a list named Fremd, which the row "list without right kept" relies on.
        // bert's section holds only an alias, so his rights and settings come from Buero.
        WriteFile("User/Ini/Rechte.INI", "[anna]\nTeam=Schreiben\nVersteckt=Lesen\n"
                                         "[bert]\n|Alias=Buero\n"
                                         "[Buero]\nTeam=Lesen\n");
    }
    // The user's settings file with these favourites and `more` lines after them.
    void Store(const QString& user, const QStringList& favourites, const QByteArray& more = {}) const {
        // The extra lines go into the [ListenShow] section, after the hiding of Versteckt, so
        // passing "anna=0" hides anna's own list. Anzahl is the entry count: 0 for an empty list.
        QByteArray ini = "[ListenShow]\nVersteckt=0\n" + more +
                         "[Favoriten]\nAnzahl=" + QByteArray::number(favourites.size()) + "\n";
        // Entries are keyed 0 to n-1 in order, each written as UTF-8.
        for (int i = 0; i < favourites.size(); ++i)
            ini += QByteArray::number(i) + "=" + favourites[i].toUtf8() + "\n";
        WriteFile("User/Ini-User/" + user + ".INI", ini);
    }
};

// Builds the expected stdout, one line per entry with a final newline, e.g. {"a","b"} gives
// "a\nb\n". An empty list gives an empty string, not a lone newline.
QString Lines(const QStringList& lines) {
    return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

} // namespace

// Each slot builds its own user directory and runs korctl favorites for one user.
class TestKorctlFavorites : public QObject {
    Q_OBJECT
private slots:
    void storedFavourites_data();
    void storedFavourites();
    void ownListHiddenOrNotYetWritten();
    void aliasReadsTheAliasSettings();
    void withoutSettingsFileNothing();
    void usageErrors_data();
    void usageErrors();
    void realExecutableWritesUtf8();
};

// Each row pairs what is stored in anna's settings with what korctl must print.
void TestKorctlFavorites::storedFavourites_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("as stored") << QStringList{"Team|Kunden|Angebot", Sep, "anna|Privat", "Team|Größe"}
                               << QStringList{"Team|Kunden|Angebot", Sep, "anna|Privat", "Team|Größe"};
    QTest::newRow("hidden list kept") << QStringList{"Versteckt|Geheim", "Versteckt|Irgendwas"}
                                      << QStringList{"Versteckt|Geheim", "Versteckt|Irgendwas"};
    QTest::newRow("list without right kept") << QStringList{"Fremd|X"} << QStringList{"Fremd|X"};
    // Weg is absent from Team, and Kunden has Angebot but no Weg below it, so only Archiv
    // survives.
    QTest::newRow("gone from a loaded list")
        << QStringList{"Team|Weg", "Team|Archiv", "Team|Kunden|Weg"} << QStringList{"Team|Archiv"};
    // The lookup is case-sensitive: archiv matches nothing and is dropped.
    QTest::newRow("letter case matters")
        << QStringList{"Team|archiv", "Team|Archiv"} << QStringList{"Team|Archiv"};
    // Repeats are dropped and the first occurrence keeps its place.
    QTest::newRow("twice kept once") << QStringList{"Team|Archiv", "Versteckt|Geheim", "Team|Archiv",
                                                    "Versteckt|Geheim"}
                                     << QStringList{"Team|Archiv", "Versteckt|Geheim"};
    // A separator with nothing before it is dropped.
    QTest::newRow("leading separator dropped")
        << QStringList{Sep, "Team|Archiv"} << QStringList{"Team|Archiv"};
    QTest::newRow("two separators as one") << QStringList{"Team|Archiv", Sep, Sep, "anna|Privat"}
                                           << QStringList{"Team|Archiv", Sep, "anna|Privat"};
    // Dropping Team|Weg leaves two separators next to each other, which then count as one.
    QTest::newRow("separator around a dropped one")
        << QStringList{"Team|Archiv", Sep, "Team|Weg", Sep, "anna|Privat"}
        << QStringList{"Team|Archiv", Sep, "anna|Privat"};
    // Unlike a leading one, a separator at the end stays.
    QTest::newRow("trailing separator kept")
        << QStringList{"Team|Archiv", Sep} << QStringList{"Team|Archiv", Sep};
    // Anzahl=0 gives empty output.
    QTest::newRow("none") << QStringList{} << QStringList{};
}

// Dropped entries are not errors: exit 0 and nothing on stderr.
void TestKorctlFavorites::storedFavourites() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, printed);
    TUserDir dir;
    dir.Store("anna", stored);
    const TKorctlRun r = RunKorctlCapture({"favorites", "--dir", dir.Dir(), "--user", "anna"});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, Lines(printed));
    QVERIFY2(r.Err.isEmpty(), qPrintable(r.Err));
}

void TestKorctlFavorites::ownListHiddenOrNotYetWritten() {
    TUserDir dir;
    const QStringList stored{"anna|Privat", "Team|Archiv"};
    // Hidden in "Anzeige": the own list is not loaded, so its favourite stays.
    dir.Store("anna", stored, "anna=0\n");
    QCOMPARE(RunKorctlCapture({"favorites", "--dir", dir.Dir(), "--user", "anna"}).Out, Lines(stored));
    // Shown but never written: the program starts it empty, where the entry is not.
    QVERIFY(QFile::remove(dir.Dir() + "/Listen-User/anna.Liste"));
    // Stored again without anna=0, so the own list is shown and loaded.
    dir.Store("anna", stored);
    QCOMPARE(RunKorctlCapture({"favorites", "--dir", dir.Dir(), "--user", "anna"}).Out,
             Lines({"Team|Archiv"}));
    QVERIFY(!QFile::exists(dir.Dir() + "/Listen-User/anna.Liste")); // and nothing is written
}

// bert's alias makes korctl read Buero's favourites, not bert's Team|Archiv. Team|Nichts is
// dropped because Team has no such entry.
void TestKorctlFavorites::aliasReadsTheAliasSettings() {
    TUserDir dir;
    dir.Store("bert", {"Team|Archiv"});
    dir.Store("Buero", {"Team|Kunden", "Team|Nichts"});
    const TKorctlRun r = RunKorctlCapture({"favorites", "--user", "bert", "--dir", dir.Dir()});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, Lines({"Team|Kunden"}));
}

// No Store call, so anna has no settings file; the result is exit 0 and no output.
void TestKorctlFavorites::withoutSettingsFileNothing() {
    TUserDir dir;
    const TKorctlRun r = RunKorctlCapture({"favorites", "--dir", dir.Dir(), "--user", "anna"});
    QCOMPARE(r.Code, 0);
    QVERIFY(r.Out.isEmpty());
    QVERIFY(r.Err.isEmpty());
}

// A missing --dir, --dir without a value, an unknown option and a user name containing a slash are
// all usage errors.
void TestKorctlFavorites::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ohne Verzeichnis") << QStringList{"favorites"};
    QTest::newRow("Verzeichnis fehlt") << QStringList{"favorites", "--dir"};
    QTest::newRow("nur Anwender") << QStringList{"favorites", "--user", "anna"};
    QTest::newRow("unbekannte Option") << QStringList{"favorites", "--dir", "/tmp", "--liste", "x"};
    QTest::newRow("ungueltiger Anwender") << QStringList{"favorites", "--dir", "/tmp", "--user", "a/b"};
}

// Usage errors give exit 2, a message on stderr and nothing on stdout.
void TestKorctlFavorites::usageErrors() {
    QFETCH(QStringList, args);
    const TKorctlRun r = RunKorctlCapture(args);
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Out.isEmpty());
    QVERIFY(!r.Err.isEmpty());
}

// Runs the built binary through QProcess so that the raw bytes on stdout are compared, not decoded
// text.
void TestKorctlFavorites::realExecutableWritesUtf8() {
    TUserDir dir;
    dir.Store("anna", {"Team|Größe", Sep});
    QProcess p;
    // KOR_PORTABLE_DIR must expand to a string literal, since it is joined with "/korctl" at
    // compile time.
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"favorites", "--dir", dir.Dir(), "--user", "anna"});
    // Returns false if the process times out after 30 s or never starts.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // The literal is split because 'e' is a hex digit and would otherwise extend the preceding \x
    // escape.
    QCOMPARE(p.readAllStandardOutput(), QByteArray("Team|Gr\xC3\xB6\xC3\x9F"
                                                   "e\n#Separator#\n"));
}

// Provides main() with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestKorctlFavorites)
#include "tst_korctl_favorites.moc"
