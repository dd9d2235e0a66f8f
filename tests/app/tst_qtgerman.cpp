// Qt's own dialogs and key names read German once the program has loaded Qt's translation.

#include "appearance/QtGerman.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

class TestQtGerman : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyNames_data();
    void keyNames();
    void standardButtons_data();
    void standardButtons();
    void fileDialog();
};

void TestQtGerman::initTestCase() {
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm";
    if (!QFileInfo::exists(qm))
        QSKIP(qPrintable(qm + " is missing: the setup script installs it (qt6-translations-l10n)"));
    QVERIFY(TQtGerman::Install(*qApp));
}

void TestQtGerman::keyNames_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("save") << QKeySequence(Qt::CTRL | Qt::Key_S) << "Strg+S";
    QTest::newRow("delete") << QKeySequence(Qt::Key_Delete) << "Entf";
    QTest::newRow("rename") << QKeySequence(Qt::Key_F2) << "F2";
    QTest::newRow("shift insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << "Umschalt+Einfg";
}

void TestQtGerman::keyNames() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, text);
    QCOMPARE(key.toString(QKeySequence::NativeText), text);
}

void TestQtGerman::standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << "Abbrechen";
    QTest::newRow("open") << int(QDialogButtonBox::Open) << "Öffnen";
}

void TestQtGerman::standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
    QCOMPARE(box.button(QDialogButtonBox::StandardButton(button))->text(), text);
}

void TestQtGerman::fileDialog() {
    // Qt's own dialog, as without a desktop portal.
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QLabel* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    QVERIFY(lookIn);
    QCOMPARE(lookIn->text(), QString("Suchen in:"));
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    QVERIFY2(buttons.contains("Abbrechen"), qPrintable(buttons.join(", ")));
}

QTEST_MAIN(TestQtGerman)
#include "tst_qtgerman.moc"
