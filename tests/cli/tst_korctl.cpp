#include "TestEnv.h"
#include "TestFiles.h"

#include "KorctlRun.h"

#include <QProcess>
#include <QtTest>

namespace {

const QByteArray Sample = "*EndEntry-----------------------\r\n"
                          "KurzInfo=Zeta\r\n"
                          "Art     =200\r\n"
                          "*EndEntry-----------------------\r\n"
                          " KurzInfo=Datei 2\r\n"
                          " Art     =0\r\n"
                          " Name    =b.txt\r\n"
                          " Pfad    =/tmp/\r\n"
                          " *EndEntry-----------------------\r\n"
                          " KurzInfo=Datei 10\r\n"
                          " Art     =0\r\n"
                          " Name    =a.txt\r\n"
                          " Pfad    =/tmp/\r\n"
                          " *EndEntry-----------------------\r\n"
                          "KurzInfo=Alpha\r\n"
                          "Art     =240\r\n"
                          "Memo    =Notiz\r\n"
                          "*EndEntry-----------------------\r\n";

using TRun = TKorctlRun;

TRun Run(const QStringList& args) {
    return RunKorctlCapture(args);
}

} // namespace

class TestKorctl : public QObject {
    Q_OBJECT
private slots:
    void showPrintsTheSortedTree();
    void check();
    void rewriteInPlaceAndToTarget();
    void rewriteSortsAndNormalises();
    void usageErrors_data();
    void usageErrors();
    void realExecutable();
};

void TestKorctl::showPrintsTheSortedTree() {
    TTestEnv env;
    const QString file = env.WriteFile("Std-Meine Liste.Liste", Sample);
    const TRun r = Run({"show", file});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out,
             QString("Meine Liste (255)\n  Zeta (200)\n    Datei 2 (0)\n    Datei 10 (0)\n  Alpha (240)\n"));
    QVERIFY(r.Err.isEmpty());
    QCOMPARE(Run({"show", env.WriteFile("anna.Liste", Sample)}).Out.section('\n', 0, 0),
             QString("anna (255)"));
}

void TestKorctl::check() {
    TTestEnv env;
    const TRun ok = Run({"check", env.WriteFile("Std-a.Liste", Sample)});
    QCOMPARE(ok.Code, 0);
    QVERIFY(ok.Out.isEmpty() && ok.Err.isEmpty());
    const QString bad = env.WriteFile("Std-b.Liste", "KurzInfo=x\r\nArt     =drei\r\n*EndEntry\r\n");
    const TRun r = Run({"check", bad});
    QCOMPARE(r.Code, 1);
    QVERIFY(r.Out.isEmpty());
    QVERIFY(r.Err.contains(bad));
    QVERIFY(r.Err.contains("Zeile 2"));
}

void TestKorctl::rewriteInPlaceAndToTarget() {
    TTestEnv env;
    const QString file = env.WriteFile("Std-a.Liste", Sample);
    const QString target = env.Path() + "/kopie.Liste";
    QCOMPARE(Run({"rewrite", file, "-o", target}).Code, 0);
    QCOMPARE(ReadAll(target), Sample);
    QCOMPARE(Run({"rewrite", file}).Code, 0);
    QCOMPARE(ReadAll(file), Sample);
    // A file that breaks off is never written.
    const QByteArray broken = "KurzInfo=x\r\nArt     =drei\r\n*EndEntry\r\n";
    const QString bad = env.WriteFile("Std-b.Liste", broken);
    const TRun r = Run({"rewrite", bad});
    QCOMPARE(r.Code, 1);
    QVERIFY(r.Err.contains("Zeile 2"));
    QCOMPARE(ReadAll(bad), broken);
}

void TestKorctl::rewriteSortsAndNormalises() {
    TTestEnv env;
    const QString file =
        env.WriteFile("Std-a.Liste", "KurzInfo=b\nArt     =0\nName    =b\nPfad    =/x/\nHilfe   =weg\n"
                                     "*EndEntry\nKurzInfo=a\nArt     =240\n*EndEntry");
    QCOMPARE(Run({"rewrite", file}).Code, 0);
    QCOMPARE(ReadAll(file), QByteArray("*EndEntry-----------------------\r\n"
                                       "KurzInfo=a\r\nArt     =240\r\n*EndEntry-----------------------\r\n"
                                       "KurzInfo=b\r\nArt     =0\r\nName    =b\r\nPfad    =/x/\r\n"
                                       "*EndEntry-----------------------\r\n"));
}

void TestKorctl::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no arguments") << QStringList{} << "Aufruf:";
    QTest::newRow("unknown command") << QStringList{"zeige", "x"} << "Aufruf:";
    QTest::newRow("missing file argument") << QStringList{"show"} << "Aufruf:";
    QTest::newRow("too many arguments") << QStringList{"check", "a", "b"} << "Aufruf:";
    QTest::newRow("-o without target") << QStringList{"rewrite", "a", "-o"} << "Aufruf:";
    QTest::newRow("missing file") << QStringList{"show", "/nirgends/Std-x.Liste"} << "existiert nicht";
    QTest::newRow("folder instead of file") << QStringList{"check", "/tmp"} << "kann nicht gelesen werden";
}

void TestKorctl::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const TRun r = Run(args);
    QCOMPARE(r.Code, 2);
    QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
}

void TestKorctl::realExecutable() {
    TTestEnv env;
    const QString file = env.WriteFile("Std-a.Liste", Sample);
    QProcess p;
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"show", file});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().startsWith("a (255)\n  Zeta (200)\n"));
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"check", env.Path() + "/fehlt.Liste"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestKorctl)
#include "tst_korctl.moc"
