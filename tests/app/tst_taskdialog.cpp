/*
 * Drives TTaskDialog modals built by TDlgMeldungen, TMeldung and TQtUiServices and checks their
 * texts, buttons, results and placement. Every test arms WhenShown before the call that runs a
 * dialog modally; the queued lambda fires inside that modal loop, inspects the active TTaskDialog
 * and clicks or types to end it, and the test then compares the returned code. The dialogs() rows
 * pair each kind of call with the expected instruction, content, button captions and result. FUi
 * is shared by all test functions; messageBoxOnThePanel sets and clears its main window itself.
 */
#include "TestEnv.h"

#include "dialogs/DlgMeldungen.h"
#include "dialogs/Meldungen.h"
#include "dialogs/QtUiServices.h"
#include "dialogs/TaskDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the task dialog that is about to run modally.
void WhenShown(std::function<void(TTaskDialog&)> action) {
    // A zero timer fires once control reaches an event loop, here the modal loop started after
    // WhenShown returns, so WhenShown must be called before the blocking call.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<TTaskDialog*>(modal);
        // A wrong modal is closed so its loop returns and the test fails instead of hanging.
        if (!dialog) {
            QTest::qFail("no task dialog is shown", __FILE__, __LINE__);
            if (modal)
                modal->close();
            return;
        }
        // The caller's locals captured by reference in action stay alive, because the caller is
        // still blocked in the modal call.
        action(*dialog);
        // Whatever the action did, the dialog must not stay open.
        if (dialog->isVisible())
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(-99); });
    });
}

void Click(TTaskDialog& dialog, const QString& caption) {
    // Captions must match exactly; when none does, a failure is recorded and WhenShown's fallback
    // closes the dialog.
    for (QPushButton* b : dialog.Buttons())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QTest::qFail(qPrintable("no button " + caption), __FILE__, __LINE__);
}

// Captions keep the order of Buttons(), so comparisons check the button order too.
QStringList Captions(const TTaskDialog& dialog) {
    QStringList captions;
    for (const QPushButton* b : dialog.Buttons())
        captions << b->text();
    return captions;
}

// Selects which entry point dialogs() calls for a row.
enum class TShow { Standard, Confirm, Question, Input };

} // namespace

// Lets TShow serve as a QTest data column.
Q_DECLARE_METATYPE(TShow)

class TstTaskDialog : public QObject {
    Q_OBJECT
private slots:
    void dialogs_data();
    void dialogs();
    void escapeCancels();
    void enterTakesTheDefault();
    void textIsNotMarkup();
    void messageBoxOnThePanel();
    void mainWindowLeft();

private:
    TTestEnv FEnv;
    TQtUiServices FUi;
};

// art goes to StandardDialog or Confirm, value is the inserted name or the edit's caption, click
// is the button pressed, and result is the expected return code.
void TstTaskDialog::dialogs_data() {
    QTest::addColumn<TShow>("show");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("result");

    // The value appears inside the content, between line breaks.
    QTest::newRow("error Abbruch") << TShow::Standard << 4 << "/home/a.txt"
                                   << "Abbruch"
                                   << "Datei nicht gefunden"
                                   << "Die Datei \n/home/a.txt\n konnte nicht gefunden werden."
                                   << QStringList{"Abbruch"} << 2;
    QTest::newRow("confirm Ja") << TShow::Confirm << 303 << "Anna"
                                << "Ja"
                                << "Eintrag löschen"
                                << "Soll der Eintrag\nAnna\ngelöscht werden?" << QStringList{"Ja", "Nein"}
                                << 6;
    QTest::newRow("confirm Nein") << TShow::Confirm << 303 << "Anna"
                                  << "Nein"
                                  << "Eintrag löschen"
                                  << "Soll der Eintrag\nAnna\ngelöscht werden?" << QStringList{"Ja", "Nein"}
                                  << 7;
    // In this row the whole text is the instruction and the content stays empty.
    QTest::newRow("question Nein")
        << TShow::Question << 0 << "Projekte"
        << "Nein"
        << "Die Dokumentliste\nProjekte\nwurde modifiziert.\n\nSoll diese gespeichert "
           "werden?"
        << "" << QStringList{"Ja", "Nein"} << 7;
    // Input rows have no instruction or content; value only labels the edit.
    QTest::newRow("input OK") << TShow::Input << 0 << "Suchbegriff"
                              << "OK"
                              << ""
                              << "" << QStringList{"OK", "Abbruch"} << 1;
    QTest::newRow("input Abbruch") << TShow::Input << 0 << "Suchbegriff"
                                   << "Abbruch"
                                   << ""
                                   << "" << QStringList{"OK", "Abbruch"} << 2;
}

void TstTaskDialog::dialogs() {
    QFETCH(TShow, show);
    QFETCH(int, art);
    QFETCH(QString, value);
    QFETCH(QString, click);
    QFETCH(QString, instruction);
    QFETCH(QString, content);
    QFETCH(QStringList, buttons);
    QFETCH(int, result);

    TDlgMeldungen dlg(FUi);
    dlg.SetTitle("kor 3");

    // Set inside the lambda so the test can tell its checks really ran.
    bool checked = false;
    WhenShown([&](TTaskDialog& d) {
        QCOMPARE(d.windowTitle(), QString("kor 3"));
        QCOMPARE(d.InstructionLabel()->text(), instruction);
        // isVisibleTo(&d) measures visibility relative to the dialog, so an empty instruction must
        // hide its label even before the dialog is on screen.
        QCOMPARE(d.InstructionLabel()->isVisibleTo(&d), !instruction.isEmpty());
        QVERIFY(d.InstructionLabel()->font().bold());
        QVERIFY(!d.ContentLabel()->font().bold());
        QCOMPARE(d.ContentLabel()->text(), content);
        QCOMPARE(Captions(d), buttons);
        if (show == TShow::Input) {
            QVERIFY(d.Edit());
            QCOMPARE(d.Edit()->text(), QString());
            QCOMPARE(d.EditCaptionLabel()->text(), value);
            // The typed text reaches `eingabe` only when the row expects result 1; otherwise
            // "vorher" stays, as the check after InputValue shows.
            QTest::keyClicks(d.Edit(), "zwei Worte");
        } else {
            QVERIFY(!d.Edit());
        }
        checked = true;
        Click(d, click);
    });

    int got = -1;
    QString eingabe = "vorher";
    switch (show) {
    case TShow::Standard: {
        // StandardMeldung reports nothing back; show its dialog directly to see the result.
        TTaskDialogContent task;
        // StandardDialog fills `task` and must report success; the title is set afterwards because
        // this path bypasses dlg.SetTitle.
        QVERIFY(TDlgMeldungen::StandardDialog(art, value, {}, {}, task));
        task.Title = "kor 3";
        got = FUi.ShowTaskDialog(task);
        break;
    }
    case TShow::Confirm:
        got = dlg.Confirm(art, value);
        break;
    case TShow::Question:
        got = dlg.JSDialogConfirm(TDlgMeldungen::SaveListQuestion(value));
        break;
    case TShow::Input:
        got = dlg.InputValue(value, eingabe);
        QCOMPARE(eingabe, result == 1 ? QString("zwei Worte") : QString("vorher"));
        break;
    }
    QVERIFY(checked);
    QCOMPARE(got, result);
}

void TstTaskDialog::escapeCancels() {
    TDlgMeldungen dlg(FUi);
    // Escape on the dialog ends Confirm with Cancel.
    WhenShown([](TTaskDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    QCOMPARE(dlg.Confirm(304, "Programme"), DlgResult::Cancel);

    QString eingabe = "vorher";
    // Escape inside the edit also cancels, and the typed "x" is discarded.
    WhenShown([](TTaskDialog& d) {
        QTest::keyClicks(d.Edit(), "x");
        QTest::keyClick(d.Edit(), Qt::Key_Escape);
    });
    QCOMPARE(dlg.InputValue("Wert", eingabe), DlgResult::Cancel);
    QCOMPARE(eingabe, QString("vorher"));
}

void TstTaskDialog::enterTakesTheDefault() {
    TDlgMeldungen dlg(FUi);
    // Return takes the default button, which for JSDialogConfirm gives Yes.
    WhenShown([](TTaskDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
    QCOMPARE(dlg.JSDialogConfirm("Frage?"), DlgResult::Yes);

    QString eingabe;
    // Return inside the edit accepts with Ok and hands back the typed text.
    WhenShown([](TTaskDialog& d) {
        QTest::keyClicks(d.Edit(), "abc");
        QTest::keyClick(d.Edit(), Qt::Key_Return);
    });
    QCOMPARE(dlg.InputValue("Wert", eingabe), DlgResult::Ok);
    QCOMPARE(eingabe, QString("abc"));
}

// Both labels use PlainText, so tags and entities show literally; the carriage return in the
// content comes out as a line feed.
void TstTaskDialog::textIsNotMarkup() {
    TTaskDialogContent task;
    task.Instruction = "<b>fett</b>";
    task.Content = "a &amp; <i>b</i>\rc";
    TTaskDialog d(task);
    QCOMPARE(d.InstructionLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(d.ContentLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(d.ContentLabel()->text(), QString("a &amp; <i>b</i>\nc"));
}

void TstTaskDialog::messageBoxOnThePanel() {
    // Read before the dialog so the expected position uses the same screen layout.
    const TScreenLayout screen = TQtUiServices::CurrentScreenLayout();
    QVERIFY(screen.DesktopWidth > 0);

    bool checked = false;
    WhenShown([&](TTaskDialog& d) {
        QCOMPARE(d.windowTitle(), QString("kor"));
        QCOMPARE(d.ContentLabel()->text(), QString("Keine Tabelle ausgewählt!\n"));
        QCOMPARE(d.InstructionLabel()->isVisibleTo(&d), false);
        QCOMPARE(Captions(d), QStringList{"OK"});
        // The last two arguments match main.move(10, 0), the window set as main window below.
        const TFormPos expected = ::CenterFormOnPanel(screen, d.width(), d.height(), 10, 0);
        QCOMPARE(d.pos(), QPoint(expected.Left, expected.Top));
        checked = true;
        Click(d, "OK");
    });
    QWidget main;
    main.move(10, 0);
    FUi.SetMainWindow(&main);
    // Error returns false here; the dialog shows the title "kor" and one OK button.
    QVERIFY(!TMeldung(FUi, "kor").Error(2));
    // Cleared before `main` is destroyed at the end of the function.
    FUi.SetMainWindow(nullptr);
    QVERIFY(checked);

    WhenShown([](TTaskDialog& d) {
        QCOMPARE(Captions(d), (QStringList{"Ja", "Nein", "Abbrechen"}));
        Click(d, "Nein");
    });
    // The buttons are given as flags; the captions come out as Ja, Nein, Abbrechen whatever order
    // the flags are written in.
    QCOMPARE(FUi.ShowMessageDialog("kor 3", "Frage", TMsgDlgType::Question, -1,
                                   TMsgDlgBtn::Cancel | TMsgDlgBtn::No | TMsgDlgBtn::Yes),
             DlgResult::No);
}

void TstTaskDialog::mainWindowLeft() {
    TQtUiServices ui;
    // With no main window set, MainWindowLeft gives -1.
    QCOMPARE(ui.MainWindowLeft(), -1);
    {
        QWidget main;
        main.move(300, 40);
        ui.SetMainWindow(&main);
        QCOMPARE(ui.MainWindowLeft(), 300);
    }
    // After the widget's scope ends, ui must no longer report its position.
    QCOMPARE(ui.MainWindowLeft(), -1); // the window is gone
}

QTEST_MAIN(TstTaskDialog)
#include "tst_taskdialog.moc"
