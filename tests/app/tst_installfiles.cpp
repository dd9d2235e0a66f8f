// The files the build puts into the portable tree beside the program: icons, about logo,
// update text and help page.

#include "FakePlatform.h"
#include "FakeUi.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include "settings/KorSystemPar.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QtTest>

namespace {

QString Portable(const QString& relative) {
    return QStringLiteral(KOR_PORTABLE_DIR "/") + relative;
}

// Image sizes of a multi-image file, in file order.
QList<QSize> ImageSizes(const QString& fileName) {
    QImageReader reader(fileName);
    QList<QSize> sizes;
    for (int i = 0; i < reader.imageCount(); ++i)
        if (reader.jumpToImage(i))
            sizes.append(reader.read().size());
    return sizes;
}

QImage ImageOfSize(const QString& fileName, int size) {
    QImageReader reader(fileName);
    for (int i = 0; i < reader.imageCount(); ++i)
        if (reader.jumpToImage(i)) {
            const QImage img = reader.read();
            if (img.size() == QSize(size, size))
                return img.convertToFormat(QImage::Format_ARGB32);
        }
    return {};
}

bool AnyOpaquePixel(const QImage& img, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(img.pixel(x, y)) > 200)
                return true;
    return false;
}

bool AnyVisiblePixel(const QImage& img, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class TestInstallFiles : public QObject {
    Q_OBJECT
private slots:
    void iconFile_data();
    void iconFile();
    void overlayLeavesTheIconVisible_data();
    void overlayLeavesTheIconVisible();
    void logo();
    void updateText();
    void helpPage_data();
    void helpPage();
    void helpPageIsSelfContained();
    void treePassesInstallationCheck();
};

void TestInstallFiles::iconFile_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : TkorSystemPar::RequiredIconFiles())
        QTest::newRow(qPrintable(name)) << name;
}

void TestInstallFiles::iconFile() {
    QFETCH(QString, name);
    const QString file = Portable(QStringLiteral("System/Dateien/") + name);
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

    QCOMPARE(QImageReader(file).format(), QByteArray("ico"));
    const QList<QSize> sizes = ImageSizes(file);
    QVERIFY2(sizes.contains(QSize(16, 16)), "no 16 pixel image");
    QVERIFY2(sizes.contains(QSize(24, 24)), "no 24 pixel image");
    for (int size : {16, 24}) {
        const QImage img = ImageOfSize(file, size);
        QVERIFY2(AnyOpaquePixel(img, img.rect()), qPrintable(QStringLiteral("empty at %1 px").arg(size)));
    }

    const QIcon icon(file);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(24, 24)));
    QCOMPARE(icon.pixmap(24).size(), QSize(24, 24));
}

// An overlay is drawn over another icon: it may only cover a corner, the rest stays clear.
void TestInstallFiles::overlayLeavesTheIconVisible_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("NotFound_Overlay") << QStringLiteral("NotFound_Overlay.ICO");
    QTest::newRow("NotFoundIcon_Overlay") << QStringLiteral("NotFoundIcon_Overlay.ICO");
    QTest::newRow("Filter_Overlay") << QStringLiteral("Filter_Overlay.ICO");
}

void TestInstallFiles::overlayLeavesTheIconVisible() {
    QFETCH(QString, name);
    for (int size : {16, 24}) {
        const QImage img = ImageOfSize(Portable(QStringLiteral("System/Dateien/") + name), size);
        QVERIFY(!img.isNull());
        const int clear = size * 2 / 5;
        QVERIFY2(!AnyVisiblePixel(img, QRect(0, 0, size, clear)), "top part is covered");
        QVERIFY2(!AnyVisiblePixel(img, QRect(0, 0, clear, size)), "left part is covered");
    }
}

void TestInstallFiles::logo() {
    const QString file = Portable(QStringLiteral("System/Bilder/korlogo.bmp"));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QVERIFY(img.width() > img.height());
    // A logo, not a blank area: the picture holds more than one colour.
    QVERIFY(img.pixel(0, 0) != img.pixel(img.width() / 2, img.height() / 2) ||
            img.pixel(0, 0) != img.pixel(img.width() - 1, img.height() - 1));
}

void TestInstallFiles::updateText() {
    const QByteArray rtf = ReadAll(Portable(QStringLiteral("System/Texte/Update.rtf")));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("\\ansicpg1252"));
    QVERIFY(rtf.contains("kor 3"));

    // Plain 7-bit text: umlauts are \'xx escapes, and groups are balanced.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        QVERIFY2(uchar(c) < 0x80, qPrintable(QStringLiteral("8-bit byte at %1").arg(i)));
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}')
            QVERIFY2(--depth >= 0, qPrintable(QStringLiteral("stray } at %1").arg(i)));
    }
    QCOMPARE(depth, 0);
    QVERIFY(rtf.contains("\\'fc")); // ü, as the German text has it
}

void TestInstallFiles::helpPage_data() {
    QTest::addColumn<QString>("context");
    QTest::newRow("main window") << QStringLiteral("10");
    QTest::newRow("context menu") << QStringLiteral("11");
    QTest::newRow("menu bar") << QStringLiteral("12");
    QTest::newRow("tray menu") << QStringLiteral("16");
    QTest::newRow("properties") << QStringLiteral("17");
}

void TestInstallFiles::helpPage() {
    QFETCH(QString, context);
    const QString html = QString::fromUtf8(ReadAll(Portable(QStringLiteral("System/Hilfe/kor.html"))));
    QCOMPARE(html.count(QStringLiteral("id=\"%1\"").arg(context)), 1);
}

void TestInstallFiles::helpPageIsSelfContained() {
    const QString html = QString::fromUtf8(ReadAll(Portable(QStringLiteral("System/Hilfe/kor.html"))));
    QVERIFY(html.contains(QStringLiteral("<html lang=\"de\">")));
    for (const char* external : {"src=", "<link", "url(", "@import", "http:", "https:"})
        QVERIFY2(!html.contains(QLatin1String(external), Qt::CaseInsensitive), external);
}

// The program's own start-up check accepts the tree the build produced.
void TestInstallFiles::treePassesInstallationCheck() {
    TTestEnv env;
    TFakeUi ui;
    TFakePlatform platform;
    const QString user = env.MakeDir(QStringLiteral("User")) + u'/';
    const TProgramLocation location{Portable(QStringLiteral("kor")), Portable(QString()), user};
    TkorSystemPar sp;
    sp.Create(location, user, ui, platform);
    QVERIFY2(!sp.VarAbort, ui.Count() ? qPrintable(ui.Last().Text) : "aborted without message");
    QCOMPARE(ui.Count(), 0);
}

QTEST_MAIN(TestInstallFiles)
#include "tst_installfiles.moc"
