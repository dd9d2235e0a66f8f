// korctl rights: Rechte.INI read and written back as the settings dialog does it.
#include "KorctlRun.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "dialogs/DlgMeldungen.h"

#include <QtTest>

namespace {

// A user directory with shared lists and a hand-written rights file that uses every liberty
// the start-up allows.
struct TUserDir : TTestEnv {
    QString Dir() const { return Path() + "/User"; }
    // The file korctl rights reads and, without -o, writes back in place.
    QString Rechte() const { return Dir() + "/Ini/Rechte.INI"; }
    TUserDir() {
        // The list files are empty; only their names matter here.
        for (const char* list : {"Projekte", "Archiv", "Bücher", "Nur Buero", "Geheim"})
            WriteFile(QString("User/Listen/Std-%1.Liste").arg(QString::fromUtf8(list)), "");
        // Groups listed out of order, a key given twice in different case, a second section ANNA,
        // a group line beyond its count, and a section other than the administrator one. The
        // literal is split because 'c' is a hex digit.
        WriteFile("User/Ini/Rechte.INI",
                  "; von Hand gepflegt\n"
                  "[zora]\nArchiv=Lesen\n@Gruppe2=Team\n@Gruppe1=Leser\n@AnzahlGruppen=2\n"
                  "[@Team]\nProjekte=Schreiben\nArchiv=Schreiben\n"
                  "[@Leser]\nArchiv=Lesen\nProjekte=Lesen\n"
                  "[anna]\nB\xFC"
                  "cher=Schreiben\nprojekte=Lesen\nProjekte=Schreiben\n@Gruppe1=Team\n"
                  "@AnzahlGruppen=1\n"
                  "[bert]\n|Alias=Buero\n"
                  "[emil]\n@Gruppe1=Team\n@Gruppe2=Leser\n@AnzahlGruppen=1\n"
                  "[Buero]\nNur Buero=Schreiben\n"
                  "[@Default]\nArchiv=Lesen\n"
                  "[ANNA]\nGeheim=Schreiben\n"
                  "[\\Wartung]\n\\emil=1\n"
                  "[\\administrative Rechte]\n\\anna=1\n\\Buero=1\n\\dora=1\n");
    }
};

// Covers the case variant ANNA, the alias bert, its target, a user named only as administrator,
// and niemand, who has no section.
const QStringList Users{"anna", "ANNA", "bert", "Buero", "dora", "emil", "zora", "niemand"};

// What `korctl lists` says for every user.
QStringList Lists(const TUserDir& dir) {
    // For each user, the exit code, stdout and stderr of korctl lists together, so the comparison
    // also covers errors.
    QStringList out;
    for (const QString& user : Users) {
        const TKorctlRun r = RunKorctlCapture({"lists", "--dir", dir.Dir(), "--user", user});
        out << QString::number(r.Code) + "\n" + r.Out + r.Err;
    }
    return out;
}

} // namespace

class TestKorctlRights : public QObject {
    Q_OBJECT
private slots:
    void rewritesInTheDialogsForm();
    void writesToAnotherFile();
    void missingOrUnreadable_data();
    void missingOrUnreadable();
    void usageErrors_data();
    void usageErrors();
};

void TestKorctlRights::rewritesInTheDialogsForm() {
    TUserDir dir;
    const QStringList before = Lists(dir);
    // Rewrites Rechte.INI in place, silently, with exit 0.
    const TKorctlRun r = RunKorctlCapture({"rights", "--dir", dir.Dir()});
    QCOMPARE(r.Code, 0);
    QVERIFY(r.Out.isEmpty());
    QVERIFY(r.Err.isEmpty());
    const QByteArray written = ReadAll(dir.Rechte());
    // Sections sorted ignoring case, CRLF line endings and a blank line between sections. ANNA is
    // merged into anna, and of her two case variants projekte=Lesen remains. zora's groups are
    // renumbered, emil's second group and the Wartung section disappear, and each user ends with
    // @AnzahlGruppen.
    QCOMPARE(
        written,
        QByteArray("[@Default]\r\nArchiv=Lesen\r\n\r\n"
                   "[@Leser]\r\nArchiv=Lesen\r\nProjekte=Lesen\r\n\r\n"
                   "[@Team]\r\nArchiv=Schreiben\r\nProjekte=Schreiben\r\n\r\n"
                   "[anna]\r\n@Gruppe1=Team\r\nB\xFC"
                   "cher=Schreiben\r\nGeheim=Schreiben\r\n"
                   "projekte=Lesen\r\n@AnzahlGruppen=1\r\n\r\n"
                   "[bert]\r\n|Alias=Buero\r\n@AnzahlGruppen=0\r\n\r\n"
                   "[Buero]\r\nNur Buero=Schreiben\r\n@AnzahlGruppen=0\r\n\r\n"
                   "[dora]\r\n@AnzahlGruppen=0\r\n\r\n"
                   "[emil]\r\n@Gruppe1=Team\r\n@AnzahlGruppen=1\r\n\r\n"
                   "[zora]\r\n@Gruppe1=Leser\r\n@Gruppe2=Team\r\nArchiv=Lesen\r\n@AnzahlGruppen=2\r\n\r\n"
                   "[\\administrative Rechte]\r\n\\anna=1\r\n\\Buero=1\r\n\\dora=1\r\n"));
    // Nobody's rights changed.
    QCOMPARE(Lists(dir), before);
    // Its own output comes back byte for byte.
    QCOMPARE(RunKorctlCapture({"rights", "--dir", dir.Dir() + "/"}).Code, 0);
    // Reading its own output again gives identical bytes.
    QCOMPARE(ReadAll(dir.Rechte()), written);
}

// With -o, Rechte.INI stays untouched; an in-place rewrite afterwards must match the -o file.
void TestKorctlRights::writesToAnotherFile() {
    TUserDir dir;
    const QByteArray original = ReadAll(dir.Rechte());
    const QString out = dir.Path() + "/Neu.INI";
    QCOMPARE(RunKorctlCapture({"rights", "-o", out, "--dir", dir.Dir()}).Code, 0);
    QCOMPARE(ReadAll(dir.Rechte()), original);
    QCOMPARE(RunKorctlCapture({"rights", "--dir", dir.Dir()}).Code, 0);
    QCOMPARE(ReadAll(out), ReadAll(dir.Rechte()));
}

void TestKorctlRights::missingOrUnreadable_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("fehlt") << false;
    QTest::newRow("ein Ordner") << true;
}

void TestKorctlRights::missingOrUnreadable() {
    QFETCH(bool, folder);
    TUserDir dir;
    // Either no file at all or a folder of the same name.
    QVERIFY(QFile::remove(dir.Rechte()));
    if (folder)
        dir.MakeDir("User/Ini/Rechte.INI");
    const QString out = dir.Path() + "/Neu.INI";
    for (const QStringList& args :
         {QStringList{"rights", "--dir", dir.Dir()}, QStringList{"rights", "--dir", dir.Dir(), "-o", out}}) {
        const TKorctlRun r = RunKorctlCapture(args);
        QCOMPARE(r.Code, 1);
        QVERIFY(r.Out.isEmpty());
        // A folder gets a "cannot be read" message; a missing file gets standard message 4 for its
        // path.
        if (folder) {
            QVERIFY2(r.Err.contains("kann nicht gelesen werden"), qPrintable(r.Err));
        } else {
            TTaskDialogContent message;
            QVERIFY(TDlgMeldungen::StandardDialog(4, dir.Rechte(), {}, {}, message));
            QCOMPARE(r.Err, message.Content + "\n");
        }
        // On failure, no output file is created and the folder is left in place.
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(QFileInfo(dir.Rechte()).isDir(), folder);
    }
}

// A repeated --dir, an empty -o target and --user are usage errors for rights.
void TestKorctlRights::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ohne Verzeichnis") << QStringList{"rights"};
    QTest::newRow("Verzeichnis fehlt") << QStringList{"rights", "--dir"};
    QTest::newRow("nur Ziel") << QStringList{"rights", "-o", "/tmp/x"};
    QTest::newRow("leeres Ziel") << QStringList{"rights", "--dir", "/tmp", "-o", ""};
    QTest::newRow("zweimal") << QStringList{"rights", "--dir", "/tmp", "--dir", "/tmp"};
    QTest::newRow("unbekannte Option") << QStringList{"rights", "--dir", "/tmp", "--user", "x"};
}

void TestKorctlRights::usageErrors() {
    QFETCH(QStringList, args);
    const TKorctlRun r = RunKorctlCapture(args);
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Out.isEmpty());
    QVERIFY2(r.Err.contains("korctl rights --dir"), qPrintable(r.Err));
}

QTEST_GUILESS_MAIN(TestKorctlRights)
#include "tst_korctl_rights.moc"
