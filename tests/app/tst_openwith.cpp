/*
 * Tests the open-with chooser: its title, caption, list rows and button texts, and choosing an
 * application through TQtUiServices::ChooseApplication by OK, by double click, through the
 * other-program entry, or by cancelling. ChooseApplication runs the dialog modally and blocks, so
 * WhenShown queues the test's action to run once the modal event loop starts. It finds the dialog
 * as the active modal widget. If the action left the dialog open, it closes it so the blocking
 * call returns.
 */
#include "TestEnv.h"

#include "dialogs/OpenWithDialog.h"
#include "dialogs/QtUiServices.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Every entry gets the same icon; only the default flag changes how the entry is listed, as the
// "(Standard)" suffix in listsTheApplications shows.
TDesktopApp App(const QString& name, const QString& program, bool isDefault = false) {
    TDesktopApp a;
    a.Name = name;
    a.Program = program;
    a.Icon = "text-x-generic";
    a.Default = isDefault;
    return a;
}

// Runs `action` on the chooser once it runs modally.
void WhenShown(std::function<void(TOpenWithDialog&)> action) {
    // A zero timer fires only after control reaches an event loop, here the dialog's modal loop,
    // so WhenShown must be called before the blocking ChooseApplication.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<TOpenWithDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTest::qFail("no chooser is shown", __FILE__, __LINE__);
            return;
        }
        action(*dialog);
        // Closing with an arbitrary result code on the next loop pass ends the modal loop, so an
        // action that neither accepts nor rejects cannot leave the test hanging.
        if (dialog->isVisible())
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(-99); });
    });
}

QStringList Texts(const QListWidget& list) {
    QStringList t;
    for (int i = 0; i < list.count(); ++i)
        t << list.item(i)->text();
    return t;
}

} // namespace

class TstOpenWith : public QObject {
    Q_OBJECT
private slots:
    void listsTheApplications();
    void choosesAnApplication_data();
    void choosesAnApplication();
    void otherProgram();
    void otherProgramCancelledStaysOpen();
    void cancel();

private:
    TTestEnv FEnv;
    // The first entry is the default, which is why the list marks row 0 and selects it initially.
    const QList<TDesktopApp> FApps{App("Texteditor", "texteditor", true), App("Kate", "kate")};
};

void TstOpenWith::listsTheApplications() {
    TOpenWithDialog dialog("/home/anna/a b.txt", FApps);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Öffnen mit"));
    QVERIFY(dialog.Caption()->text().contains("/home/anna/a b.txt"));
    // The other-program entry always follows the applications, so its row is count() - 1, which is
    // 2 here.
    QCOMPARE(Texts(*dialog.List()), (QStringList{"Texteditor (Standard)", "Kate", "Anderes Programm…"}));
    QCOMPARE(dialog.List()->currentRow(), 0);
    QCOMPARE(dialog.ButtonBox()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.ButtonBox()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));

    // Without any application only the program file choice remains.
    TOpenWithDialog empty("/home/anna/a", {});
    QCOMPARE(Texts(*empty.List()), QStringList{"Anderes Programm…"});
}

void TstOpenWith::choosesAnApplication_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("default with OK") << 0 << false;
    QTest::newRow("second with OK") << 1 << false;
    // The double-click case emits itemActivated directly instead of simulating mouse events on the
    // list item.
    QTest::newRow("second by double click") << 1 << true;
}

void TstOpenWith::choosesAnApplication() {
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    TQtUiServices ui;
    WhenShown([row, doubleClick](TOpenWithDialog& d) {
        d.List()->setCurrentRow(row);
        if (doubleClick) {
            emit d.List()->itemActivated(d.List()->item(row));
        } else {
            QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }
    });
    TDesktopApp chosen;
    QVERIFY(ui.ChooseApplication("/home/anna/a.txt", FApps, chosen));
    QCOMPARE(chosen, FApps.at(row));
}

void TstOpenWith::otherProgram() {
    TQtUiServices ui;
    WhenShown([](TOpenWithDialog& d) {
        // The picker is replaced so no real file dialog opens; the chosen name is taken from the
        // last path component, "prog", even though the path contains a space.
        d.SetProgramPicker([](QWidget*) { return QStringLiteral("/opt/mein programm/bin/prog"); });
        d.List()->setCurrentRow(d.List()->count() - 1);
        d.accept();
    });
    TDesktopApp chosen;
    QVERIFY(ui.ChooseApplication("/home/anna/a.txt", FApps, chosen));
    QCOMPARE(chosen.Program, QStringLiteral("/opt/mein programm/bin/prog"));
    QCOMPARE(chosen.Name, QStringLiteral("prog"));
    // A program chosen this way gets no extra arguments: without a file the list is empty, and
    // with a file it holds only that file.
    QVERIFY(chosen.Arguments().isEmpty());
    QCOMPARE(chosen.Arguments("/home/anna/a.txt"), QStringList{"/home/anna/a.txt"});
}

void TstOpenWith::otherProgramCancelledStaysOpen() {
    TOpenWithDialog dialog("/home/anna/a.txt", FApps);
    int picks = 0;
    dialog.SetProgramPicker([&picks](QWidget*) {
        ++picks;
        return QString();
    });
    dialog.show();
    dialog.List()->setCurrentRow(2);
    // Accepting on the other-program row calls the picker once. Because it returns an empty
    // string, the dialog stays visible with result 0 and nothing chosen.
    dialog.accept();
    QCOMPARE(picks, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.Chosen().IsEmpty());
    // The dialog is still open, so it must be closed explicitly.
    dialog.reject();
}

void TstOpenWith::cancel() {
    TQtUiServices ui;
    WhenShown([](TOpenWithDialog& d) {
        QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // A preset value lets the test confirm that cancelling leaves the out-parameter untouched.
    TDesktopApp chosen = App("unverändert", "x");
    QVERIFY(!ui.ChooseApplication("/home/anna/a.txt", FApps, chosen));
    QCOMPARE(chosen.Name, QStringLiteral("unverändert"));
}

QTEST_MAIN(TstOpenWith)
#include "tst_openwith.moc"
