#include "TestEnv.h"

#include "KorctlRun.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

using TRun = TKorctlRun;

TRun Run(const QStringList& args) {
    return RunKorctlCapture(args);
}

} // namespace

// GIO reads the XDG folders once per process: the fixture is built before the first lookup.
class TestKorctlAssoc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsTheThreeAnswers();
    void printsEmptyAnswersWithoutAssociation();
    void usage();
    void linkedProgramsOfAListUseTheLookup();
    void realExecutable();

private:
    QString Expected() const;

    std::unique_ptr<TTestEnv> FEnv;
    QString FViewer;
};

void TestKorctlAssoc::initTestCase() {
    FEnv = std::make_unique<TTestEnv>();
    FEnv->WriteFile("usr/share/mime/packages/kor-test.xml",
                    R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-kor-ctl"><glob pattern="*.korctl"/></mime-type>
</mime-info>
)");
    const int rc = QProcess::execute("update-mime-database", {FEnv->Path() + "/usr/share/mime"});
    QVERIFY2(rc == 0, "update-mime-database (package shared-mime-info) failed or is missing");

    FViewer = FEnv->WriteFile("my apps/viewer", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(FViewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FEnv->WriteFile(
        "usr/share/applications/kor-viewer.desktop",
        ("[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + FViewer + "\" --ansicht %f\n").toUtf8());
    FEnv->WriteFile("home/.config/mimeapps.list",
                    "[Default Applications]\napplication/x-kor-ctl=kor-viewer.desktop\n");
}

QString TestKorctlAssoc::Expected() const {
    return "Programm: " + FViewer + "\nBefehl: \"" + FViewer + "\" --ansicht %f\nParameter:  --ansicht \n";
}

void TestKorctlAssoc::printsTheThreeAnswers() {
    for (const QString ext : {"korctl", ".KORCTL", "bericht.korctl"}) {
        const TRun r = Run({"assoc", ext});
        QCOMPARE(r.Code, 0);
        QCOMPARE(r.Out, Expected());
        QVERIFY(r.Err.isEmpty());
    }
}

void TestKorctlAssoc::printsEmptyAnswersWithoutAssociation() {
    const TRun r = Run({"assoc", "korunbekannt"});
    QCOMPARE(r.Code, 0);
    QCOMPARE(r.Out, QString("Programm: \nBefehl: \nParameter: \n"));
}

void TestKorctlAssoc::usage() {
    for (const QStringList& args : {QStringList{"assoc"}, QStringList{"assoc", "a", "b"}}) {
        const TRun r = Run(args);
        QCOMPARE(r.Code, 2);
        QVERIFY2(r.Err.contains("korctl assoc ENDUNG"), qPrintable(r.Err));
    }
}

void TestKorctlAssoc::linkedProgramsOfAListUseTheLookup() {
    const QString file =
        FEnv->WriteFile("Std-a.Liste", "KurzInfo=Ansicht\r\nArt     =2\r\nName    =korctl\r\n"
                                       "*EndEntry-----------------------\r\n");
    const QString target = FEnv->Path() + "/neu.Liste";
    QCOMPARE(Run({"rewrite", file, "-o", target}).Code, 0);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The start parameters come from the association when the list is read.
    QVERIFY(f.readAll().contains("Name    =korctl\r\nStartPar= --ansicht \r\n"));
}

void TestKorctlAssoc::realExecutable() {
    QProcess p;
    p.start(QStringLiteral(KOR_PORTABLE_DIR "/korctl"), {"assoc", "DOC.korctl"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), Expected());
}

QTEST_GUILESS_MAIN(TestKorctlAssoc)
#include "tst_korctl_assoc.moc"
