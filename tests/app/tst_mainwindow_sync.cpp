// The window on a shared folder: a list another program saved is read again in place, rights
// changed on disk are read again on activation, and a save over another's version asks.
#include "DialogAnswerer.h"
#include "ListOutline.h"
#include "PortableTree.h"
#include "TestFiles.h"

#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "notes/NotesPane.h"
#include "notes/StdMemo.h"
#include "shell/StatusBar.h"
#include "tree/TreeModel.h"

#include <QTreeView>
#include <QtTest>

namespace {

const QString Start = "Kunden|200\n  Angebot|240|{{\\rtf1\\ansi Alte Notiz\\par}}\n  Brief|240\nNotiz|240";

struct TInstallation : TPortableTree {
    QString List = Put("User/Listen/Std-Projekte.Liste", ListFromOutline(Start));
    TInstallation() { GrantLists({"Projekte=Schreiben"}); }
};

TTreeNode* Find(Tfrmkor& window, const QString& korPath) {
    TTreeNode* found = nullptr;
    window.StdTree().Tree().ForEach([&](TTreeNode& n) {
        if (n.Entry() && n.Entry()->korPath() == korPath)
            found = &n;
    });
    return found;
}

QModelIndex IndexOf(Tfrmkor& window, const QString& korPath) {
    return window.Model()->IndexOf(Find(window, korPath));
}

// Another program saves the list: a new file renamed over the old one.
void SaveElsewhere(const TInstallation& inst, const QString& outline) {
    inst.Put("User/Listen/.neu", ListFromOutline(outline));
    QVERIFY(QFile::remove(inst.List));
    QVERIFY(QFile::rename(inst.Dir() + "User/Listen/.neu", inst.List));
}

void Activate(Tfrmkor& window) {
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&window, &activation);
}

} // namespace

class TestMainWindowSync : public QObject {
    Q_OBJECT
private slots:
    void unmodifiedListFollowsItsFile();
    void rightsChangedOnDiskAreReadOnActivation();
    void saveOverAnotherVersionAsksFirst();
};

void TestMainWindowSync::unmodifiedListFollowsItsFile() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeView* view = window.TreeView();
    view->expand(IndexOf(window, "Projekte"));
    view->expand(IndexOf(window, "Projekte|Kunden"));
    view->setCurrentIndex(IndexOf(window, "Projekte|Kunden|Angebot"));
    TStdMemo* memo = window.Notes()->StdMemo();
    QCOMPARE(memo->toPlainText(), QString("Alte Notiz"));
    TTreeNode* angebot = Find(window, "Projekte|Kunden|Angebot");
    // The look on activation is done before the file changes: only the watch can tell.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();

    SaveElsewhere(
        inst,
        "Kunden|200\n  Angebot|240|{{\\rtf1\\ansi Neue Notiz\\par}}\n  Brief|240\n  Neu|240\nNotiz|240");

    // The watched file tells; nothing is asked.
    QTRY_COMPARE(window.StatusBar()->StatusText(), QString("Liste Projekte wurde aktualisiert"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(Find(window, "Projekte|Kunden|Neu"));
    QVERIFY(!Find(window, "Projekte")->Entry()->Liste()->FModifiziert);
    // The selection, the open rows and the note being read stay, the note with its new text.
    QCOMPARE(Find(window, "Projekte|Kunden|Angebot"), angebot);
    QCOMPARE(TTreeModel::NodeOf(view->currentIndex()), angebot);
    QVERIFY(view->isExpanded(IndexOf(window, "Projekte|Kunden")));
    QCOMPARE(memo->toPlainText(), QString("Neue Notiz"));
    window.close();
}

void TestMainWindowSync::rightsChangedOnDiskAreReadOnActivation() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!Find(window, "Archiv"));

    inst.Put("User/Listen/Std-Archiv.Liste", ListFromOutline("Alt|240"));
    inst.GrantLists({"Projekte=Lesen", "Archiv=Schreiben"});
    Activate(window);
    QTRY_VERIFY(Find(window, "Archiv|Alt"));
    QVERIFY(!Find(window, "Projekte")->Entry()->Liste()->FSchreiben);
    QVERIFY(window.StatusBar()->StatusText().startsWith("Die Rechte wurden neu eingelesen"));

    // Read once: the next activation finds nothing new.
    window.StatusBar()->SetStatusText({});
    Activate(window);
    QTest::qWait(0);
    QCOMPARE(window.StatusBar()->StatusText(), QString());
    window.close();
}

void TestMainWindowSync::saveOverAnotherVersionAsksFirst() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Session().UserPar.FAutoSaveList = true;
    Find(window, "Projekte|Notiz")->Entry()->SetLines({"von hier"});
    SaveElsewhere(inst, Start + "\nVon dort|240");

    TDialogAnswerer answerer({"Zusammenführen", "OK"});
    window.MainMenuListenSaveClick();
    QCOMPARE(answerer.Answered, 2);
    QVERIFY2(answerer.Seen.first().contains("Die Liste \"Projekte\" wurde inzwischen geändert"),
             qPrintable(answerer.Seen.join(" / ")));
    QVERIFY(answerer.Seen.last().contains("zusammengeführt"));
    const QByteArray saved = ReadAll(inst.List);
    QVERIFY(saved.contains("KurzInfo=Von dort") && saved.contains("Memo    =von hier"));
    QVERIFY(Find(window, "Projekte|Von dort"));
    window.close();
}

QTEST_MAIN(TestMainWindowSync)
#include "tst_mainwindow_sync.moc"
