// The image list on the desktop side: icons of file types and programs, images picked out of
// icon files, the program's own icon files, and overlays drawn over an image.

#include "TestEnv.h"

#include "icons/QtIconProvider.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace {

// An .ico file with one 32-bit image per entry of `images`.
QByteArray IcoBytes(const QList<QImage>& images) {
    QList<QByteArray> bodies;
    for (const QImage& source : images) {
        const QImage img = source.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        const int maskRow = (w + 31) / 32 * 4;
        QByteArray body;
        QDataStream s(&body, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s << quint32(40) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << quint32(0)
          << quint32(w * h * 4 + maskRow * h) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = img.pixel(x, y);
                s << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
            }
        const QByteArray mask(maskRow * h, '\0');
        s.writeRawData(mask.constData(), int(mask.size()));
        bodies << body;
    }
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        s << quint8(images[i].width()) << quint8(images[i].height()) << quint8(0) << quint8(0) << quint16(1)
          << quint16(32) << quint32(bodies[i].size()) << offset;
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray& b : bodies)
        s.writeRawData(b.constData(), int(b.size()));
    return out;
}

QImage Filled(int size, QColor color) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

QByteArray PngBytes(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(img);
    return bytes;
}

QColor Center(const QIcon& icon, int size = 16) {
    const QImage img = icon.pixmap(size, size).toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

} // namespace

// A small MIME database of our own, so that no type comes from the machine.
const QByteArray MimePackage = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                               "  <mime-type type=\"text/plain\"><glob pattern=\"*.txt\"/></mime-type>\n"
                               "  <mime-type type=\"application/pdf\"><glob pattern=\"*.pdf\"/></mime-type>\n"
                               "</mime-info>\n";

class TstIconProvider : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Env.WriteFile("usr/share/mime/packages/kor-test.xml", MimePackage); }
    void icoImageByNumber_data();
    void icoImageByNumber();
    void unloadableIconFiles_data();
    void unloadableIconFiles();
    void pngAndSvg();
    void typeKeys();
    void systemIconsAreImages();
    void programIcons();
    void ownIconFiles();
    void overlayDrawnOverImage();

private:
    TTestEnv Env;
};

void TstIconProvider::icoImageByNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("color");
    QTest::newRow("first") << 0 << QColor(Qt::red);
    QTest::newRow("second") << 1 << QColor(Qt::blue);
}

void TstIconProvider::icoImageByNumber() {
    QFETCH(int, number);
    QFETCH(QColor, color);
    const QString ico = Env.WriteFile("two.ico", IcoBytes({Filled(16, Qt::red), Filled(24, Qt::blue)}));
    TQtIconProvider p(16);
    const int index = p.AddIconFromFile(ico, number);
    QCOMPARE(index, 0);
    QCOMPARE(Center(p.Icon(index)), color);
    // Chosen icons are added anew each time.
    QCOMPARE(p.AddIconFromFile(ico, number), 1);
}

void TstIconProvider::unloadableIconFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");
    QTest::newRow("number beyond the images") << "two.ico" << 2;
    QTest::newRow("negative number") << "two.ico" << -1;
    QTest::newRow("not an image") << "broken.ico" << 0;
    QTest::newRow("missing file") << "none.ico" << 0;
    QTest::newRow("second image of a png") << "one.png" << 1;
    QTest::newRow("document") << "text.txt" << 0;
    QTest::newRow("unknown theme name") << "no-such-icon-anywhere" << 0;
}

void TstIconProvider::unloadableIconFiles() {
    QFETCH(QString, file);
    QFETCH(int, number);
    Env.WriteFile("two.ico", IcoBytes({Filled(16, Qt::red), Filled(24, Qt::blue)}));
    Env.WriteFile("broken.ico", QByteArray("\0\0\1\0garbage", 11));
    Env.WriteFile("one.png", PngBytes(Filled(16, Qt::green)));
    Env.WriteFile("text.txt", "text");
    TQtIconProvider p(16);
    const QString path = file.contains('.') ? Env.Path() + '/' + file : file;
    QCOMPARE(p.AddIconFromFile(path, number), -1);
    QCOMPARE(p.Count(), 0);
}

void TstIconProvider::pngAndSvg() {
    const QString png = Env.WriteFile("one.png", PngBytes(Filled(16, Qt::green)));
    const QString svg =
        Env.WriteFile("pic.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                 "<rect width='16' height='16' fill='#0000ff'/></svg>");
    TQtIconProvider p(24);
    QCOMPARE(Center(p.Icon(p.AddIconFromFile(png, 0))), QColor(Qt::green));
    const int s = p.AddIconFromFile(svg, 0);
    QVERIFY(s >= 0);
    QCOMPARE(Center(p.Icon(s), 24), QColor(Qt::blue));
    QCOMPARE(p.NamedIconKey(svg).isEmpty(), false);
    QCOMPARE(p.NamedIconKey(Env.Path() + "/none.svg"), QString());
}

void TstIconProvider::typeKeys() {
    const QString a = Env.WriteFile("a/x.txt", "eins");
    const QString b = Env.WriteFile("b/y.txt", "zwei");
    const QString pdf = Env.WriteFile("a/z.pdf", "%PDF-1.4\n");
    TQtIconProvider p;
    QVERIFY(!p.SystemIconKey(a).isEmpty());
    QCOMPARE(p.SystemIconKey(a), p.SystemIconKey(b));
    QVERIFY(p.SystemIconKey(a) != p.SystemIconKey(pdf));
    // A missing file of the type shows the same icon.
    QCOMPARE(p.ExtensionIconKey(".TXT"), p.SystemIconKey(a));
    QCOMPARE(p.SystemIconKey(Env.Path() + "/a/gone.txt"), QString());
    QCOMPARE(p.SystemIconKey(Env.Path() + "/a"), p.SystemIconKey(Env.Path() + "/b"));
    QVERIFY(p.SystemIconKey(Env.Path() + "/a") != p.SystemIconKey(a));
}

void TstIconProvider::systemIconsAreImages() {
    const QString a = Env.WriteFile("a/x.txt", "eins");
    TQtIconProvider p;
    const int file = p.AddSystemIcon(p.SystemIconKey(a));
    const int folder = p.AddSystemIcon(p.SystemIconKey(Env.Path() + "/a"));
    const int type = p.AddSystemIcon(p.ExtensionIconKey(".XYZ"));
    QVERIFY(file >= 0 && folder >= 0 && type >= 0);
    QVERIFY(!p.Icon(folder).isNull());
    QCOMPARE(p.AddSystemIcon("theme:no-such-icon-anywhere"), -1);
    QVERIFY(p.Icon(99).isNull());
}

void TstIconProvider::programIcons() {
    const QString prog = Env.WriteFile("bin/prog", "#!/bin/sh\n");
    QFile::setPermissions(prog, QFile::permissions(prog) | QFile::ExeOwner);
    TQtIconProvider p;
    QVERIFY(!p.SystemIconKey(prog).isEmpty());
    QVERIFY(p.AddSystemIcon(p.ProgramIconKey()) >= 0);
    // A program chosen as icon file stands for its own icon.
    QVERIFY(p.AddIconFromFile(prog, 0) >= 0);
    QCOMPARE(p.AddIconFromFile(prog, 1), -1);
}

void TstIconProvider::ownIconFiles() {
    TQtIconProvider p(24);
    const int i = p.LoadIconFile(QStringLiteral(KOR_PORTABLE_DIR "/System/Dateien/NotFound.ICO"));
    QCOMPARE(i, 0);
    const QList<QSize> sizes = p.Icon(i).availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(24, 24)));
    QCOMPARE(p.LoadIconFile(Env.Path() + "/missing.ICO"), -1);
    QCOMPARE(p.LoadIconFile(Env.WriteFile("broken.ICO", "nope")), -1);
    QCOMPARE(p.Count(), 1);
}

void TstIconProvider::overlayDrawnOverImage() {
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter(&mark).fillRect(0, 0, 8, 8, Qt::green);
    TQtIconProvider p(16);
    const int base = p.AddIconFromFile(Env.WriteFile("base.png", PngBytes(Filled(16, Qt::red))), 0);
    const int over = p.AddIconFromFile(Env.WriteFile("mark.png", PngBytes(mark)), 0);
    p.SetOverlayImage(0, over);

    const QImage drawn = p.Icon(base, 0).pixmap(16, 16).toImage();
    QCOMPARE(drawn.pixelColor(2, 2), QColor(Qt::green));
    QCOMPARE(drawn.pixelColor(12, 12), QColor(Qt::red));
    const QImage plain = p.Icon(base, -1).pixmap(16, 16).toImage();
    QCOMPARE(plain.pixelColor(2, 2), QColor(Qt::red));
    // An overlay number without image leaves the image alone.
    QCOMPARE(p.Icon(base, 2).pixmap(16, 16).toImage().pixelColor(2, 2), QColor(Qt::red));
    QVERIFY(p.Icon(-1, 0).isNull());
}

QTEST_MAIN(TstIconProvider)
#include "tst_iconprovider.moc"
