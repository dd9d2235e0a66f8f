/*
 * Checks the WindowFit helpers that bring a stored window back onto a screen. ChooseWorkArea picks
 * a work area from the available screens, and FitWindowBounds corrects the stored size and
 * position against that one area. FitMemoHeight bounds a stored memo height by the page height.
 * All cases are pure value checks with no widgets, so they run without a GUI.
 */
#include "settings/WindowFit.h"

#include <QtTest>

#include <limits>

namespace {

// Turns a QRect into the x, y, width and height of the TStoredBounds that the WindowFit functions
// take.
WindowFit::TStoredBounds Bounds(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void fitWindow_data();
    void fitWindow();
    void valuesNearTheIntegerLimits();
    void chooseWorkArea_data();
    void chooseWorkArea();
    void fitMemoHeight_data();
    void fitMemoHeight();
};

// A width or height below 200, zero and negative included, becomes 450 or 650, while 200 stays. A
// window past the right or bottom edge is moved so that its edge meets the area's edge, e.g. x
// 1800 with width 800 becomes 1920 − 800 = 1120. A position left of or above the area becomes that
// edge plus one (−50 → 1, 32 → 33), while a position right on the edge stays. A window larger than
// the area takes the area's size at left + 1, top + 1.
void TestWindowFit::fitWindow_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("expected");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("inside stays") << QRect(100, 100, 800, 600) << screen << QRect(100, 100, 800, 600);
    QTest::newRow("fresh file") << QRect(100, 100, 0, 0) << screen << QRect(100, 100, 450, 650);
    QTest::newRow("width 150 becomes 450")
        << QRect(100, 100, 150, 600) << screen << QRect(100, 100, 450, 600);
    QTest::newRow("height 199 becomes 650")
        << QRect(100, 100, 800, 199) << screen << QRect(100, 100, 800, 650);
    QTest::newRow("width 200 stays") << QRect(100, 100, 200, 200) << screen << QRect(100, 100, 200, 200);
    QTest::newRow("past the right edge")
        << QRect(1800, 100, 800, 600) << screen << QRect(1120, 100, 800, 600);
    QTest::newRow("past the bottom edge") << QRect(100, 900, 800, 600) << screen << QRect(100, 440, 800, 600);
    QTest::newRow("far beyond both edges")
        << QRect(9000, 9000, 800, 600) << screen << QRect(1120, 440, 800, 600);
    QTest::newRow("negative position") << QRect(-50, -20, 800, 600) << screen << QRect(1, 1, 800, 600);
    QTest::newRow("position 0 stays") << QRect(0, 0, 800, 600) << screen << QRect(0, 0, 800, 600);
    QTest::newRow("larger than the work area")
        << QRect(-100, -100, 3000, 2000) << screen << QRect(1, 1, 1920, 1040);
    QTest::newRow("larger, at the origin") << QRect(0, 0, 2000, 1100) << screen << QRect(1, 1, 1920, 1040);
    QTest::newRow("exactly the work area") << QRect(0, 0, 1920, 1040) << screen << QRect(0, 0, 1920, 1040);
    QTest::newRow("negative size") << QRect(100, 100, -5, -5) << screen << QRect(100, 100, 450, 650);
    QTest::newRow("below a top panel")
        << QRect(100, 0, 800, 600) << QRect(0, 32, 1920, 1048) << QRect(100, 33, 800, 600);
    QTest::newRow("panel on the left")
        << QRect(10, 100, 800, 600) << QRect(64, 0, 1856, 1080) << QRect(65, 100, 800, 600);
    QTest::newRow("second screen on the right")
        << QRect(2000, 100, 800, 600) << QRect(1920, 0, 1280, 1024) << QRect(2000, 100, 800, 600);
    QTest::newRow("past the second screen's edge")
        << QRect(3000, 100, 800, 600) << QRect(1920, 0, 1280, 1024) << QRect(2400, 100, 800, 600);
    QTest::newRow("screen left of the primary")
        << QRect(-1000, 100, 800, 600) << QRect(-1280, 0, 1280, 1024) << QRect(-1000, 100, 800, 600);
    // With a null work area only the minimum size is applied, and the position stays.
    QTest::newRow("no work area: minimum size only")
        << QRect(5000, 5000, 100, 100) << QRect() << QRect(5000, 5000, 450, 650);
    // The minimum size is applied first: 150×150 grows to 450×650, which exceeds the 400×300 area,
    // so it is cut to the area's size and placed at 1, 1.
    QTest::newRow("small screen") << QRect(100, 100, 150, 150) << QRect(0, 0, 400, 300)
                                  << QRect(1, 1, 400, 300);
}

void TestWindowFit::fitWindow() {
    QFETCH(QRect, stored);
    QFETCH(QRect, workArea);
    QFETCH(QRect, expected);
    QCOMPARE(WindowFit::FitWindowBounds(Bounds(stored), workArea), expected);
}

// Bounds near the int limits, including x + width sums that reach past the int range, must still
// pick the primary screen and come out on it.
void TestWindowFit::valuesNearTheIntegerLimits() {
    const qint64 big = 2147483000, small = -2147483000;
    const QRect screen(0, 0, 1920, 1040);
    const QList<QRect> two{screen, QRect(1920, 0, 1280, 1024)};
    for (const WindowFit::TStoredBounds stored :
         {WindowFit::TStoredBounds{big, big, big, big}, WindowFit::TStoredBounds{small, small, big, big},
          WindowFit::TStoredBounds{big, small, 800, 600}}) {
        const QRect area = WindowFit::ChooseWorkArea(stored, two);
        QCOMPARE(area, screen);
        const QRect fitted = WindowFit::FitWindowBounds(stored, area);
        // On the screen, at most the one pixel gap past its edge.
        QVERIFY(fitted.x() >= 0 && fitted.y() >= 0 && fitted.right() <= 1920 && fitted.bottom() <= 1040);
        // Without screens the window stays a rectangle whose edges can be told.
        const QRect loose = WindowFit::FitWindowBounds(stored, QRect());
        QVERIFY(loose.isValid());
        QVERIFY(qint64(loose.x()) + loose.width() <= std::numeric_limits<int>::max());
    }
}

// ChooseWorkArea returns the listed area that overlaps the stored window most. For example, x 1800
// with width 800 covers 120 pixels of the first screen and 680 of the second, so the second wins,
// while x 1500 covers 420 against 380. With no overlap it falls back to the first listed area, and
// with no areas it returns a null QRect.
void TestWindowFit::chooseWorkArea_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<int>("expected"); // index, -1: none
    const QList<QRect> two{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    QTest::newRow("no screens") << QRect(0, 0, 800, 600) << QList<QRect>() << -1;
    QTest::newRow("on the primary") << QRect(100, 100, 800, 600) << two << 0;
    QTest::newRow("on the second") << QRect(2000, 100, 800, 600) << two << 1;
    QTest::newRow("mostly on the second") << QRect(1800, 100, 800, 600) << two << 1;
    QTest::newRow("mostly on the primary") << QRect(1500, 100, 800, 600) << two << 0;
    QTest::newRow("on a screen no longer there") << QRect(5000, 100, 800, 600) << two << 0;
    QTest::newRow("left of everything") << QRect(-3000, 100, 800, 600) << two << 0;
    QTest::newRow("second screen listed first")
        << QRect(100, 100, 800, 600) << QList<QRect>{two[1], two[0]} << 1;
}

void TestWindowFit::chooseWorkArea() {
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, areas);
    QFETCH(int, expected);
    // expected −1 maps to a null QRect, any other value to the area at that index.
    QCOMPARE(WindowFit::ChooseWorkArea(Bounds(stored), areas), expected < 0 ? QRect() : areas[expected]);
}

// A stored 0 becomes page − 50 (700 → 650); other values are held between 50 and page − 28 (690 →
// 672, 10 → 50). On a small page the upper bound wins: 60 − 28 = 32 although the lower bound is
// 50. A page of 0 gives 0.
void TestWindowFit::fitMemoHeight_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("expected");
    QTest::newRow("0: page minus 50") << 0 << 700 << 650;
    QTest::newRow("kept") << 300 << 700 << 300;
    QTest::newRow("at least 50") << 10 << 700 << 50;
    QTest::newRow("negative") << -5 << 700 << 50;
    QTest::newRow("at most page minus 28") << 690 << 700 << 672;
    QTest::newRow("small page") << 0 << 60 << 32;
    QTest::newRow("no page yet") << 0 << 0 << 0;
}

void TestWindowFit::fitMemoHeight() {
    QFETCH(int, stored);
    QFETCH(int, page);
    QFETCH(int, expected);
    QCOMPARE(WindowFit::FitMemoHeight(stored, page), expected);
}

QTEST_GUILESS_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
