// "Verknüpftes Programm auswählen": the extension, its program, command and parameters.
#include "FakePlatform.h"

#include "dialogs/FrmExtAsk.h"
#include "shell/HelpContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Each test builds its own TfrmExtAsk on the shared FAssoc, so no typed text or button state
// carries from one test to the next; only the association table is common to all of them.
class TestFrmExtAsk : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void onlyTheTextAfterTheLastDot_data();
    void onlyTheTextAfterTheLastDot();
    void okOnlyWithAProgram();
    void askForExtAnswers();

private:
    TFakeAssociations FAssoc;

public:
    // "odt" is the only extension in the table, mapped to the program /usr/bin/writer with the
    // parameters --norestore; any other extension, such as "unbekannt", finds nothing.
    TestFrmExtAsk() { FAssoc.Table.insert("odt", {"/usr/bin/writer", "--norestore"}); }
};

void TestFrmExtAsk::layout() {
    TfrmExtAsk form(FAssoc);
    QCOMPARE(form.windowTitle(), QString("Verknüpftes Programm auswählen"));
    QVERIFY(form.minimumWidth() >= 450 && form.minimumHeight() >= 200);
    QCOMPARE(HelpContextOf(&form), 11);
    QStringList captions;
    for (const QLabel* l : form.findChildren<QLabel*>())
        captions << l->text();
    for (const char* caption :
         {"Dateiendung eingeben:", "Verknüpftes Programm:", "Registryeintrag:", "Startparameter:"})
        QVERIFY2(captions.contains(caption), caption);
    QCOMPARE(form.BtnOk()->text(), QString("OK"));
    QVERIFY(form.BtnOk()->isDefault());
    QCOMPARE(form.CancelBtn()->text(), QString("Abbrechen"));
    QVERIFY(!form.edtExt()->isReadOnly());
    for (QLineEdit* field : {form.lblPgm(), form.lblReg(), form.lblPara()}) {
        QVERIFY(field->isReadOnly());
        QVERIFY(field->text().isEmpty());
    }
    QVERIFY(!form.BtnOk()->isEnabled());
}

void TestFrmExtAsk::onlyTheTextAfterTheLastDot_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("bare") << "odt";
    QTest::newRow("with dot") << ".odt";
    // Only the part after the last dot counts, so "brief.v2.odt" leaves "odt" and not "v2.odt";
    // all three rows must end in the same look-up.
    QTest::newRow("file name") << "brief.v2.odt";
}

void TestFrmExtAsk::onlyTheTextAfterTheLastDot() {
    QFETCH(QString, typed);
    TfrmExtAsk form(FAssoc);
    form.show();
    // The form is shown and the text typed key by key, and the field itself ends up holding only
    // "odt", not the typed text.
    QTest::keyClicks(form.edtExt(), typed);
    QCOMPARE(form.edtExt()->text(), QString("odt"));
    QCOMPARE(form.lblPgm()->text(), QString("/usr/bin/writer"));
    // Only the start of the registry line is checked: the program and its parameters joined by one
    // space.
    QVERIFY(form.lblReg()->text().startsWith("/usr/bin/writer --norestore"));
    QCOMPARE(form.lblPara()->text(), QString("--norestore"));
    QVERIFY(form.BtnOk()->isEnabled());
}

void TestFrmExtAsk::okOnlyWithAProgram() {
    TfrmExtAsk form(FAssoc);
    // setText on a form that was never shown already runs the look-up, so plain text changes
    // switch OK on and off, not only key presses.
    form.edtExt()->setText("odt");
    QVERIFY(form.BtnOk()->isEnabled());
    form.edtExt()->setText("unbekannt");
    QVERIFY(!form.BtnOk()->isEnabled());
    QVERIFY(form.lblPgm()->text().isEmpty());
    QVERIFY(form.lblPara()->text().isEmpty());
    form.edtExt()->setText("");
    QVERIFY(!form.BtnOk()->isEnabled());
}

void TestFrmExtAsk::askForExtAnswers() {
    // Confirmed: the three values.
    QTimer::singleShot(0, this, [] {
        auto* form = qobject_cast<TfrmExtAsk*>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->edtExt()->setText("x.odt");
        form->BtnOk()->click();
    });
    QString ext = "alt", pgm = "p", para = "q";
    // On OK the three incoming values are overwritten: "x.odt" is cut to "odt", and the program
    // and parameters come from the table.
    QVERIFY(TfrmExtAsk::AskForExt(FAssoc, nullptr, -1, ext, pgm, para));
    QCOMPARE(ext, QString("odt"));
    QCOMPARE(pgm, QString("/usr/bin/writer"));
    QCOMPARE(para, QString("--norestore"));

    // Cancelled: nothing changes; the proposed extension was looked up when shown.
    QTimer::singleShot(0, this, [] {
        auto* form = qobject_cast<TfrmExtAsk*>(QApplication::activeModalWidget());
        QVERIFY(form);
        QCOMPARE(form->lblPgm()->text(), QString("/usr/bin/writer"));
        form->CancelBtn()->click();
    });
    // The previous answer "odt" goes in as the proposal; cancelling returns false and leaves the
    // values as they were.
    QVERIFY(!TfrmExtAsk::AskForExt(FAssoc, nullptr, -1, ext, pgm, para));
    QCOMPARE(ext, QString("odt"));
    QCOMPARE(pgm, QString("/usr/bin/writer"));
}

QTEST_MAIN(TestFrmExtAsk)
#include "tst_frmextask.moc"
