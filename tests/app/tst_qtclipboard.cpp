// The clipboard as the program reads it: a copied file first, then the trimmed text.
#include "dialogs/QtUiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

class TestQtClipboard : public QObject {
    Q_OBJECT
private slots:
    void pathFromEachFormat_data();
    void pathFromEachFormat();
    void writtenTextIsReadBack();
};

void TestQtClipboard::pathFromEachFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("path");
    QTest::newRow("uri list") << "text/uri-list" << QByteArray("file:///srv/a%20b.odt\r\n") << "/srv/a b.odt";
    QTest::newRow("uri list, remote first")
        << "text/uri-list" << QByteArray("https://example.org/x\r\nfile:///srv/b.odt\r\n") << "/srv/b.odt";
    QTest::newRow("file manager's copied files")
        << "x-special/gnome-copied-files" << QByteArray("copy\nfile:///srv/c.odt\nfile:///srv/d.odt")
        << "/srv/c.odt";
    QTest::newRow("cut files count as copied")
        << "x-special/gnome-copied-files" << QByteArray("cut\nfile:///srv/e.odt") << "/srv/e.odt";
    QTest::newRow("plain text, trimmed") << "text/plain" << QByteArray("  /srv/f.odt\n") << "/srv/f.odt";
}

void TestQtClipboard::pathFromEachFormat() {
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, path);
    TQtUiServices ui;
    auto* mime = new QMimeData;
    mime->setData(format, data);
    QGuiApplication::clipboard()->setMimeData(mime);
    QTRY_COMPARE(ui.ClipboardText(), path);
}

void TestQtClipboard::writtenTextIsReadBack() {
    TQtUiServices ui;
    ui.SetClipboardText("/srv/daten");
    QCOMPARE(ui.ClipboardText(), QString("/srv/daten"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("/srv/daten"));
}

QTEST_MAIN(TestQtClipboard)
#include "tst_qtclipboard.moc"
