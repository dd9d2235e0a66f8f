// "korctl merge BASE MINE THEIRS [-o OUT]": three versions of a list merged as the program
// merges them, written sorted with its writer; one line per conflict; exit 0, 1 or 2.
#include "KorctlRun.h"
#include "ListOutline.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QProcess>
#include <QtTest>

namespace {

// The base outline that ListFromOutline turns into a list file. The conflict text calls the nested
// entry Meine|Kunden|Angebot, so the indented lines sit below Kunden.
const QString Base = "Kunden|200\n  Angebot|240|{alt}\n  Brief|0|=brief.odt\nNotiz|240|{n}";

// Replaces every occurrence. The outline is taken by value, so the caller's string is unchanged.
QString With(QString outline, const QString& from, const QString& to) {
    return outline.replace(from, to);
}

// Three input versions and an output path in one temporary directory.
struct TVersions {
    // Must stay the first member: the initialisers of Basis, Mine, Theirs and Out use Env, and
    // members are built in declaration order.
    TTestEnv Env;
    QString Basis = Env.WriteFile("Std-Basis.Liste", ListFromOutline(Base));
    QString Mine, Theirs;
    // Only a path; the fixture does not create this file.
    QString Out = Env.Path() + "/Ergebnis.Liste";
    TVersions(const QString& mine, const QString& theirs)
        : Mine(Env.WriteFile("Std-Meine.Liste", ListFromOutline(mine))),
          Theirs(Env.WriteFile("Std-Andere.Liste", ListFromOutline(theirs))) {}
};

// The list file as the program writes it for an outline, sorted.
QByteArray Written(const QString& outline) {
    // Expected bytes come from korctl's own rewrite of the expected outline, so they match its
    // writer.
    TTestEnv env;
    const QString file = env.WriteFile("x.Liste", ListFromOutline(outline));
    const TKorctlRun r = RunKorctlCapture({"rewrite", file});
    // Aborts the whole test run, since every later comparison would use bad bytes.
    if (r.Code != 0)
        qFatal("rewrite failed: %s", qPrintable(r.Err));
    return ReadAll(file);
}

} // namespace

class TestKorctlMerge : public QObject {
    Q_OBJECT
private slots:
    void merges_data();
    void merges();
    void standardOutputHoldsTheWritersBytes();
    void nothingWrittenWhenAVersionFails_data();
    void nothingWrittenWhenAVersionFails();
    void usageErrors_data();
    void usageErrors();
};

void TestKorctlMerge::merges_data() {
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("errors");
    // Edits to different entries combine without conflict, giving exit 0.
    QTest::newRow("changes on both sides")
        << With(Base, "{alt}", "{mein}") << With(Base, "=brief.odt", "=b.odt")
        << With(With(Base, "{alt}", "{mein}"), "=brief.odt", "=b.odt") << 0 << QStringList();
    // Both sides changed Angebot: mine stays and theirs is added beside it as Angebot (1). Theirs
    // removed Notiz, which mine changed, so Notiz stays. Two conflicts give exit 1 and two stderr
    // lines.
    QTest::newRow("conflicts")
        << With(With(Base, "{alt}", "{mein}"), "{n}", "{meine Notiz}")
        << With(Base, "{alt}", "{dein}").remove("\nNotiz|240|{n}")
        << With(With(Base, "  Angebot|240|{alt}", "  Angebot|240|{mein}\n  Angebot (1)|240|{dein}"), "{n}",
                "{meine Notiz}")
        << 1
        << QStringList{"\"Meine|Kunden|Angebot\" wurde hier und in der anderen Fassung "
                       "verschieden geändert: Ihre Fassung bleibt, die andere steht "
                       "daneben als \"Angebot (1)\".",
                       "\"Meine|Notiz\" wurde in der anderen Fassung entfernt, hier aber "
                       "geändert oder ergänzt: Der Eintrag bleibt erhalten."};
}

void TestKorctlMerge::merges() {
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, expected);
    QFETCH(int, code);
    QFETCH(QStringList, errors);
    // Computed in a separate environment before the versions exist.
    const QByteArray written = Written(expected);

    TVersions v(mine, theirs);
    // With -o, stdout stays empty and each conflict line on stderr ends in a newline.
    const TKorctlRun toOut = RunKorctlCapture({"merge", v.Basis, v.Mine, v.Theirs, "-o", v.Out});
    QCOMPARE(toOut.Code, code);
    QCOMPARE(toOut.Out, QString());
    QCOMPARE(toOut.Err, errors.isEmpty() ? QString() : errors.join(u'\n') + u'\n');
    QCOMPARE(ReadAll(v.Out), written);
    // The inputs stay as they were.
    QCOMPARE(ReadAll(v.Mine), ListFromOutline(mine));

    // Without -o, the same bytes go to stdout and the conflict lines stay on stderr.
    const TKorctlRun toStdout = RunKorctlCapture({"merge", v.Basis, v.Mine, v.Theirs});
    QCOMPARE(toStdout.Code, code);
    QCOMPARE(toStdout.Out.toUtf8(), written);
    QCOMPARE(toStdout.Err, toOut.Err);
}

void TestKorctlMerge::standardOutputHoldsTheWritersBytes() {
    // "ä" fits Windows-1252: the writer's bytes are not UTF-8.
    TVersions v(Base, With(Base, "{alt}", "{Änderung}"));
    QProcess p;
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"merge", v.Basis, v.Mine, v.Theirs});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    // The -o run must write exactly what the plain run printed.
    QVERIFY(RunKorctlCapture({"merge", v.Basis, v.Mine, v.Theirs, "-o", v.Out}).Code == 0);
    QCOMPARE(out, ReadAll(v.Out));
    // The non-ASCII letter appears as a single byte, not as UTF-8.
    QVERIFY(out.contains("Memo    =\xC4nderung\r\n"));
}

void TestKorctlMerge::nothingWrittenWhenAVersionFails_data() {
    QTest::addColumn<int>("which"); // 0 base, 1 mine, 2 theirs
    QTest::addColumn<bool>("missing");
    // Six rows: each version either missing or extended by a broken entry.
    for (int which = 0; which < 3; ++which) {
        const char* name[] = {"base", "mine", "theirs"};
        QTest::addRow("%s missing", name[which]) << which << true;
        QTest::addRow("%s not read to its end", name[which]) << which << false;
    }
}

void TestKorctlMerge::nothingWrittenWhenAVersionFails() {
    QFETCH(int, which);
    QFETCH(bool, missing);
    TVersions v(Base, With(Base, "{alt}", "{dein}"));
    const QString file = QStringList{v.Basis, v.Mine, v.Theirs}.at(which);
    if (missing)
        QVERIFY(QFile::remove(file));
    else
        v.Env.WriteFile(QFileInfo(file).fileName(),
                        ListFromOutline(Base) + "KurzInfo=Kaputt\r\nArt     =drei\r\n*EndEntry\r\n");
    // Existing content at the output path must survive a failed merge.
    const QByteArray before = "bleibt";
    v.Env.WriteFile("Ergebnis.Liste", before);

    const TKorctlRun r = RunKorctlCapture({"merge", v.Basis, v.Mine, v.Theirs, "-o", v.Out});
    // Exit 2, and the message names the failing file.
    QCOMPARE(r.Code, 2);
    QVERIFY2(r.Err.contains(file), qPrintable(r.Err));
    QCOMPARE(ReadAll(v.Out), before);
    const TKorctlRun toStdout = RunKorctlCapture({"merge", v.Basis, v.Mine, v.Theirs});
    QCOMPARE(toStdout.Code, 2);
    QCOMPARE(toStdout.Out, QString());
}

void TestKorctlMerge::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    // Fewer than three versions is a usage error.
    QTest::newRow("two versions") << QStringList{"merge", "a", "b"};
    QTest::newRow("-o without target") << QStringList{"merge", "a", "b", "c", "-o"};
    QTest::newRow("something else than -o") << QStringList{"merge", "a", "b", "c", "-x", "d"};
}

// The usage text begins with "Aufruf:" and shows the command's synopsis.
void TestKorctlMerge::usageErrors() {
    QFETCH(QStringList, args);
    const TKorctlRun r = RunKorctlCapture(args);
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Err.startsWith("Aufruf:"));
    QVERIFY(r.Err.contains("korctl merge BASIS MEINE ANDERE [-o ZIEL]"));
}

QTEST_GUILESS_MAIN(TestKorctlMerge)
#include "tst_korctl_merge.moc"
