// "korctl edit": one change of a list file, as the program's editing makes it.
#include "TestEnv.h"

#include "KorctlRun.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

const QByteArray Sample = "*EndEntry-----------------------\r\n"
                          "KurzInfo=Kunden\r\n"
                          "Art     =200\r\n"
                          "*EndEntry-----------------------\r\n"
                          " KurzInfo=Angebot\r\n"
                          " Art     =240\r\n"
                          " Memo    ={\\rtf1 Notiz}\r\n"
                          " *EndEntry-----------------------\r\n"
                          "KurzInfo=Archiv\r\n"
                          "Art     =200\r\n"
                          "*EndEntry-----------------------\r\n";

QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tree as "korctl show" prints it.
QString Show(const QString& file) {
    return RunKorctlCapture({"show", file}).Out;
}

struct TList {
    TTestEnv Env;
    QString File = Env.WriteFile("Std-Test.Liste", Sample);
    TKorctlRun Edit(const QStringList& args) const {
        return RunKorctlCapture(QStringList{"edit", File} + args);
    }
};

} // namespace

class TestKorctlEdit : public QObject {
    Q_OBJECT
private slots:
    void addEachKind_data();
    void addEachKind();
    void addedEntriesAreWrittenSorted();
    void renameAndDelete();
    void unchangedRenameWritesNothing();
    void refusalsLeaveTheFile_data();
    void refusalsLeaveTheFile();
    void usageErrors_data();
    void usageErrors();
    void unwritableFileIsRefused();
    void moveAndCopy_data();
    void moveAndCopy();
    void moveAndCopyRefusals_data();
    void moveAndCopyRefusals();
};

void TestKorctlEdit::addEachKind_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("source"); // "@" + name: a file or folder made in the test folder
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("line"); // the new entry as "show" prints it
    QTest::newRow("document") << "Test|Kunden" << 0 << "@brief.odt"
                              << "Test|Kunden|brief"
                              << "brief (0)";
    QTest::newRow("next to a note") << "Test|Kunden|Angebot" << 0 << "@brief.odt"
                                    << "Test|Kunden|brief"
                                    << "brief (0)";
    QTest::newRow("directory") << "Test" << 201 << "@Ablage/"
                               << "Test|Ablage"
                               << "Ablage (201)";
    QTest::newRow("file manager") << "Test" << 101 << "@Ablage/"
                                  << "Test|Ablage"
                                  << "Ablage (101)";
    QTest::newRow("shell") << "Test" << 100 << "@Ablage/"
                           << "Test|Ablage"
                           << "Ablage (100)";
    QTest::newRow("group") << "Test|Archiv" << 200 << ""
                           << "Test|Archiv|Gruppe"
                           << "Gruppe (200)";
    QTest::newRow("second group") << "Test" << 200 << ""
                                  << "Test|Gruppe"
                                  << "Gruppe (200)";
    QTest::newRow("note") << "Test" << 240 << ""
                          << "Test|Notiz"
                          << "Notiz (240)";
    QTest::newRow("link with address") << "Test" << 150 << "https://example.org/"
                                       << "Test|Internetlink"
                                       << "Internetlink (150)";
    QTest::newRow("link without address") << "Test" << 150 << ""
                                          << "Test|Internetlink"
                                          << "Internetlink (150)";
}

void TestKorctlEdit::addEachKind() {
    QFETCH(QString, parent);
    QFETCH(int, kind);
    QFETCH(QString, source);
    QFETCH(QString, added);
    QFETCH(QString, line);
    TList list;
    QStringList args{"add", parent, QString::number(kind)};
    if (source.startsWith('@')) {
        const QString name = source.mid(1);
        args << (name.endsWith('/') ? list.Env.MakeDir(name.chopped(1)) : list.Env.WriteFile(name, "x"));
    } else if (!source.isEmpty()) {
        args << source;
    }
    const TKorctlRun r = list.Edit(args);
    QCOMPARE(r.Err, QString());
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, added + "\n");
    QVERIFY2(Show(list.File).contains(line), qPrintable(Show(list.File)));
    // The new kinds are also read back as that kind with that label.
    QVERIFY(RunKorctlCapture({"check", list.File}).Code == 0);
}

void TestKorctlEdit::addedEntriesAreWrittenSorted() {
    TList list;
    QCOMPARE(list.Edit({"add", "Test|Kunden", "240"}).Code, 0);
    QCOMPARE(list.Edit({"add", "Test|Kunden", "240"}).Out, QString("Test|Kunden|Notiz (1)\n"));
    QCOMPARE(list.Edit({"add", "Test", "200"}).Code, 0);
    QCOMPARE(Show(list.File), QString("Test (255)\n"
                                      "  Archiv (200)\n"
                                      "  Gruppe (200)\n"
                                      "  Kunden (200)\n"
                                      "    Angebot (240)\n"
                                      "    Notiz (240)\n"
                                      "    Notiz (1) (240)\n"));
    // What is written is what the writer writes for the tree: rewriting changes nothing.
    const QByteArray bytes = Read(list.File);
    QCOMPARE(RunKorctlCapture({"rewrite", list.File}).Code, 0);
    QCOMPARE(Read(list.File), bytes);
}

void TestKorctlEdit::renameAndDelete() {
    TList list;
    TKorctlRun r = list.Edit({"rename", "Test|Kunden|Angebot", "Angebot | 2027"});
    QCOMPARE(r.Code, 0);
    QVERIFY(r.Out.isEmpty());
    QVERIFY(Show(list.File).contains("    Angebot   2027 (240)\n"));
    // The note stays with the renamed entry.
    QVERIFY(Read(list.File).contains(
        " KurzInfo=Angebot   2027\r\n Art     =240\r\n Memo    ={\\rtf1 Notiz}\r\n"));
    r = list.Edit({"delete", "Test|Kunden"});
    QCOMPARE(r.Code, 0);
    QCOMPARE(Show(list.File), QString("Test (255)\n  Archiv (200)\n"));
}

void TestKorctlEdit::unchangedRenameWritesNothing() {
    TList list;
    const TKorctlRun r = list.Edit({"rename", "Test|Kunden", "Kunden"});
    QCOMPARE(r.Code, 0);
    QVERIFY(r.Err.isEmpty());
    QCOMPARE(Read(list.File), Sample); // not even sorted or normalised
}

void TestKorctlEdit::refusalsLeaveTheFile_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken label") << QStringList{"rename", "Test|Kunden", "Archiv"}
                                 << "Die Bezeichnung Archiv ist schon vergeben!";
    QTest::newRow("empty label") << QStringList{"rename", "Test|Kunden", "  "}
                                 << "Die Bezeichnung kann nicht gelöscht werden!";
    QTest::newRow("unknown entry") << QStringList{"rename", "Test|Lieferanten", "X"} << "Test|Lieferanten";
    QTest::newRow("unknown parent") << QStringList{"add", "Test|Lieferanten", "200"} << "Test|Lieferanten";
    QTest::newRow("rename the list") << QStringList{"rename", "Test", "Neu"} << "\"Test\"";
    QTest::newRow("delete the list") << QStringList{"delete", "Test"} << "\"Test\"";
    QTest::newRow("delete unknown") << QStringList{"delete", "Test|Weg"} << "Test|Weg";
    QTest::newRow("missing file") << QStringList{"add", "Test", "0", "/nirgends/brief.odt"}
                                  << "/nirgends/brief.odt";
    QTest::newRow("missing folder") << QStringList{"add", "Test", "201", "/nirgends/Ablage"}
                                    << "/nirgends/Ablage";
    QTest::newRow("extension without program")
        << QStringList{"add", "Test", "2", "gibtsnicht-xyz"} << "gibtsnicht-xyz";
}

void TestKorctlEdit::refusalsLeaveTheFile() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TList list;
    const TKorctlRun r = list.Edit(args);
    QCOMPARE(r.Code, 1);
    QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
    QVERIFY(r.Out.isEmpty());
    QCOMPARE(Read(list.File), Sample);
}

void TestKorctlEdit::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"move", "Test", "Test|Kunden"};
    QTest::newRow("unknown kind") << QStringList{"add", "Test", "7"};
    QTest::newRow("kind not a number") << QStringList{"add", "Test", "Gruppe"};
    QTest::newRow("file kind without source") << QStringList{"add", "Test", "0"};
    QTest::newRow("group with source") << QStringList{"add", "Test", "200", "x"};
    QTest::newRow("rename without label") << QStringList{"rename", "Test|Kunden"};
    QTest::newRow("delete with extra") << QStringList{"delete", "Test|Kunden", "x"};
    QTest::newRow("move without target") << QStringList{"move", "Test|Kunden", "Std-Test.Liste"};
}

void TestKorctlEdit::usageErrors() {
    QFETCH(QStringList, args);
    TList list;
    const TKorctlRun r = list.Edit(args);
    QCOMPARE(r.Code, 2);
    QVERIFY(r.Err.contains("korctl edit DATEI"));
    QCOMPARE(Read(list.File), Sample);
}

// A write that fails half-way (here: the file size limit is hit) leaves the old list.
void TestKorctlEdit::unwritableFileIsRefused() {
    TList list;
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const TKorctlRun r = list.Edit({"add", "Test", "240"});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(r.Code, 1);
    QVERIFY2(r.Err.contains(list.File), qPrintable(r.Err));
    QVERIFY(r.Out.isEmpty());
    QCOMPARE(Read(list.File), Sample);
}

const QByteArray Target = "*EndEntry-----------------------\r\n"
                          "KurzInfo=Ablage\r\n"
                          "Art     =200\r\n"
                          "*EndEntry-----------------------\r\n";

void TestKorctlEdit::moveAndCopy_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // "same", "same, other spelling" or "other"
    QTest::addColumn<QString>("targetPath");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("source"); // the source list afterwards as "show" prints it
    QTest::newRow("move inside the list")
        << "move"
        << "same"
        << "Test|Archiv"
        << "Test|Archiv|Angebot"
        << "Test (255)\n  Archiv (200)\n    Angebot (240)\n  Kunden (200)\n";
    QTest::newRow("move, the list spelt otherwise")
        << "move"
        << "same, other spelling"
        << "Test"
        << "Test|Angebot"
        << "Test (255)\n  Archiv (200)\n  Kunden (200)\n  Angebot (240)\n";
    QTest::newRow("copy inside the list") << "copy"
                                          << "same"
                                          << "Test|Archiv"
                                          << "Test|Archiv|Angebot"
                                          << "Test (255)\n  Archiv (200)\n    Angebot (240)\n"
                                             "  Kunden (200)\n    Angebot (240)\n";
    QTest::newRow("move to another list") << "move"
                                          << "other"
                                          << "Ziel|Ablage"
                                          << "Ziel|Ablage|Angebot"
                                          << "Test (255)\n  Archiv (200)\n  Kunden (200)\n";
    QTest::newRow("copy to another list") << "copy"
                                          << "other"
                                          << "Ziel"
                                          << "Ziel|Angebot"
                                          << "";
}

void TestKorctlEdit::moveAndCopy() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, targetPath);
    QFETCH(QString, printed);
    QFETCH(QString, source);
    TList list;
    const QString other = list.Env.WriteFile("Std-Ziel.Liste", Target);
    const QString targetFile = target == "other"                  ? other
                               : target == "same, other spelling" ? list.Env.Path() + "/./Std-Test.Liste"
                                                                  : list.File;
    const TKorctlRun r = list.Edit({command, "Test|Kunden|Angebot", targetFile, targetPath});
    QCOMPARE(r.Err, QString());
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, printed + "\n");
    if (source.isEmpty())
        QCOMPARE(Read(list.File), Sample); // a copy leaves its source as it was
    else
        QCOMPARE(Show(list.File), source);
    if (target == "other") {
        QVERIFY(Show(other).contains("Angebot (240)"));
        // The note went with it.
        QVERIFY(Read(other).contains("Memo    ={\\rtf1 Notiz}"));
    } else {
        QCOMPARE(Read(other), Target);
    }
}

void TestKorctlEdit::moveAndCopyRefusals_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("targetPath");
    QTest::addColumn<QString>("message");
    QTest::newRow("into its own subtree") << "move"
                                          << "Test|Kunden"
                                          << "Test|Kunden|Angebot"
                                          << "in ihm selbst";
    QTest::newRow("onto itself") << "copy"
                                 << "Test|Kunden"
                                 << "Test|Kunden"
                                 << "der Eintrag selbst";
    QTest::newRow("onto its parent") << "move"
                                     << "Test|Kunden|Angebot"
                                     << "Test|Kunden"
                                     << "schon dort";
    QTest::newRow("the list root") << "move"
                                   << "Test"
                                   << "Test|Archiv"
                                   << "eine Liste selbst";
    QTest::newRow("unknown entry") << "copy"
                                   << "Test|Weg"
                                   << "Test|Archiv"
                                   << "Test|Weg";
    QTest::newRow("unknown target") << "copy"
                                    << "Test|Kunden"
                                    << "Test|Weg"
                                    << "Test|Weg";
}

void TestKorctlEdit::moveAndCopyRefusals() {
    QFETCH(QString, command);
    QFETCH(QString, node);
    QFETCH(QString, targetPath);
    QFETCH(QString, message);
    TList list;
    const TKorctlRun r = list.Edit({command, node, list.File, targetPath});
    QCOMPARE(r.Code, 1);
    QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
    QVERIFY(r.Out.isEmpty());
    QCOMPARE(Read(list.File), Sample);
}

QTEST_MAIN(TestKorctlEdit)
#include "tst_korctl_edit.moc"
