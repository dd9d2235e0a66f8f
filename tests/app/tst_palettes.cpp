/*
 * Tests the style palettes and how TAppearance applies them. It covers the contrast formula
 * against reference ratios and checks that every style chosen by TThemes has a palette with a
 * matching dark flag. Applying a style must switch to the fusion style and install the palette,
 * including for tooltips and newly created views. Further checks cover dark and light luminance
 * bounds, minimum contrast for text and background pairs, weaker but still readable disabled text,
 * and distinct styles. Invalid style names are rejected, as are tested the light and dark
 * selection and the icon sizes. The tests share the application-wide palette, so each one that
 * reads QApplication::palette first applies the style it expects. TFakeDarkMode stands in for the
 * desktop's dark setting.
 */
#include "appearance/Appearance.h"
#include "appearance/Legibility.h"
#include "appearance/StylePalette.h"
#include "services/DarkMode.h"
#include "settings/Themes.h"
#include "settings/UserPar.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

namespace {

// Returns a fixed answer for whether the desktop is dark, so theme decisions do not depend on the
// machine running the test.
class TFakeDarkMode final : public IDarkMode {
public:
    explicit TFakeDarkMode(bool dark) : FDark(dark) {}
    bool IsWindowsDarkMode() const override { return FDark; }

private:
    bool FDark;
};

using Legibility::Contrast;
using Legibility::Luminance;

// These are the styles the tests expect to be dark; darkAndLight checks that
// TStylePalette::IsDarkStyle agrees with this list for every style.
const QStringList DarkStyles{"Windows11 Modern Dark", "Carbon", "Cobalt XEMedia"};

} // namespace

class TestPalettes : public QObject {
    Q_OBJECT
private slots:
    void contrastRatio_data();
    void contrastRatio();
    void everyDecidedStyleHasPalette();
    void applies_data();
    void applies();
    void darkAndLight_data();
    void darkAndLight();
    void contrast_data();
    void contrast();
    void disabledTextIsWeakerButLegible_data();
    void disabledTextIsWeakerButLegible();
    void stylesDifferFromEachOther();
    void unknownStyleKeepsLook();
    void applyThemeMode();
    void setDarstellung_data();
    void setDarstellung();
    void imageSize_data();
    void imageSize();
};

void TestPalettes::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Reference values of the accessibility guidelines.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same colour") << QColor(0x336699) << QColor(0x336699) << 1.0;
    QTest::newRow("#767676 on white, just enough for text") << QColor(0x767676) << QColor(Qt::white) << 4.54;
    // The arguments are deliberately swapped here, so Contrast must give the same ratio in either
    // order; 4.54 and 4.48 sit on either side of the 4.5 threshold used in contrast().
    QTest::newRow("#777777 on white, just too weak") << QColor(Qt::white) << QColor(0x777777) << 4.48;
    QTest::newRow("light grey on white") << QColor(0xEEEEEE) << QColor(Qt::white) << 1.16;
}

void TestPalettes::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The reference ratios are rounded to two decimals, hence the tolerance of 0.01.
    QVERIFY2(qAbs(Contrast(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast(a, b))));
}

void TestPalettes::everyDecidedStyleHasPalette() {
    // Each theme choice is decided for both a light and a dark desktop, so every style that Decide
    // can return must have a palette.
    const TThemes themes;
    for (const QString& choice : themes.Themes())
        for (const bool desktopDark : {false, true}) {
            const TThemeDecision d = themes.Decide(choice, TFakeDarkMode(desktopDark));
            QVERIFY2(TStylePalette::Has(d.Style), qPrintable(d.Style));
            // The dark flag the notes editor gets must match what is on screen.
            QCOMPARE(TStylePalette::IsDarkStyle(d.Style), d.IsDark);
        }
    // Both lists are sorted so only the set of names must match, not their order.
    QStringList a = themes.StyleNames(), b = TStylePalette::StyleNames();
    a.sort();
    b.sort();
    QCOMPARE(a, b);
}

void TestPalettes::applies_data() {
    QTest::addColumn<QString>("style");
    for (const QString& s : TStylePalette::StyleNames())
        QTest::newRow(qPrintable(s)) << s;
}

void TestPalettes::applies() {
    QFETCH(QString, style);
    QVERIFY(TAppearance::ApplyStyle(style));
    QCOMPARE(TAppearance::CurrentStyle(), style);
    // Whatever palette is chosen, the widget style underneath is always fusion.
    QCOMPARE(QApplication::style()->name(), QString("fusion"));
    const QPalette expected = TStylePalette::Palette(style);
    // The tooltip palette is kept separately from the application palette, so this check shows
    // that ApplyStyle sets it too.
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), expected.color(QPalette::ToolTipBase));

    // A view created afterwards paints its empty area in the style's base colour.
    QTreeView view;
    QStandardItemModel model;
    view.setModel(&model);
    view.resize(120, 80);
    QCOMPARE(view.palette().color(QPalette::Base), expected.color(QPalette::Base));
    QCOMPARE(view.palette().color(QPalette::Disabled, QPalette::Text),
             expected.color(QPalette::Disabled, QPalette::Text));
    // The model is empty, so the centre pixel of the grabbed viewport shows the unpainted
    // background, which must be the palette's Base colour.
    const QImage image = view.viewport()->grab().toImage();
    QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)), expected.color(QPalette::Base));
}

void TestPalettes::darkAndLight_data() {
    // Reuses the data from applies, giving one row per style name.
    applies_data();
}

void TestPalettes::darkAndLight() {
    QFETCH(QString, style);
    QVERIFY(TAppearance::ApplyStyle(style));
    const QPalette p = QApplication::palette();
    const bool dark = DarkStyles.contains(style);
    QCOMPARE(TStylePalette::IsDarkStyle(style), dark);
    for (const QPalette::ColorRole background : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        const double l = Luminance(p.color(background));
        // Dark styles need backgrounds with luminance below 0.1, and light styles need them above
        // 0.5.
        QVERIFY2(dark ? l < 0.1 : l > 0.5, qPrintable(p.color(background).name()));
    }
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const double l = Luminance(p.color(text));
        QVERIFY2(dark ? l > 0.6 : l < 0.1, qPrintable(p.color(text).name()));
    }
}

void TestPalettes::contrast_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    const struct {
        const char* Name;
        QPalette::ColorRole Fg, Bg;
    } pairs[] = {
        {"WindowText/Window", QPalette::WindowText, QPalette::Window},
        {"Text/Base", QPalette::Text, QPalette::Base},
        {"Text/AlternateBase", QPalette::Text, QPalette::AlternateBase},
        {"ButtonText/Button", QPalette::ButtonText, QPalette::Button},
        {"HighlightedText/Highlight", QPalette::HighlightedText, QPalette::Highlight},
        {"ToolTipText/ToolTipBase", QPalette::ToolTipText, QPalette::ToolTipBase},
        {"Link/Base", QPalette::Link, QPalette::Base},
        {"LinkVisited/Base", QPalette::LinkVisited, QPalette::Base},
        {"Link/Window", QPalette::Link, QPalette::Window},
        {"PlaceholderText/Base", QPalette::PlaceholderText, QPalette::Base},
    };
    // Builds one row for every style, each of the two groups and every pair, named for example
    // "Carbon active Text/Base". The Disabled group is left out here and checked in
    // disabledTextIsWeakerButLegible.
    for (const QString& s : TStylePalette::StyleNames())
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            for (const auto& pair : pairs)
                QTest::addRow("%s %s %s", qPrintable(s), g == QPalette::Active ? "active" : "inactive",
                              pair.Name)
                    << s << int(g) << int(pair.Fg) << int(pair.Bg);
}

void TestPalettes::contrast() {
    QFETCH(QString, style);
    QFETCH(int, group);
    QFETCH(int, foreground);
    QFETCH(int, background);
    const QPalette p = TStylePalette::Palette(style);
    // The data columns hold plain ints, so the group and roles are cast back to the Qt enums.
    const QColor fg = p.color(QPalette::ColorGroup(group), QPalette::ColorRole(foreground));
    const QColor bg = p.color(QPalette::ColorGroup(group), QPalette::ColorRole(background));
    const double ratio = Contrast(fg, bg);
    // A ratio of 4.5 is the minimum; #767676 on white (4.54) would pass and #777777 (4.48) would
    // fail.
    QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 on %2: %3").arg(fg.name(), bg.name()).arg(ratio)));
}

void TestPalettes::disabledTextIsWeakerButLegible_data() {
    applies_data();
}

void TestPalettes::disabledTextIsWeakerButLegible() {
    QFETCH(QString, style);
    const QPalette p = TStylePalette::Palette(style);
    const struct {
        QPalette::ColorRole Fg, Bg;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button}};
    for (const auto& pair : pairs) {
        const double enabled =
            Contrast(p.color(QPalette::Active, pair.Fg), p.color(QPalette::Active, pair.Bg));
        const double disabled =
            Contrast(p.color(QPalette::Disabled, pair.Fg), p.color(QPalette::Disabled, pair.Bg));
        // Disabled text must keep a ratio of at least 3 but stay under 80% of the enabled ratio;
        // for example, with an enabled ratio of 10 the disabled ratio must lie between 3 and 8.
        QVERIFY2(disabled >= 3.0, qPrintable(QString::number(disabled)));
        QVERIFY2(disabled < enabled * 0.8, qPrintable(QString("%1 vs %2").arg(disabled).arg(enabled)));
    }
}

void TestPalettes::stylesDifferFromEachOther() {
    const QStringList names = TStylePalette::StyleNames();
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j) {
            const QPalette a = TStylePalette::Palette(names[i]), b = TStylePalette::Palette(names[j]);
            const QString pair = names[i] + " / " + names[j];
            // Every pair of styles must differ in both the Window colour and the Highlight colour.
            QVERIFY2(a.color(QPalette::Window) != b.color(QPalette::Window), qPrintable(pair));
            QVERIFY2(a.color(QPalette::Highlight) != b.color(QPalette::Highlight), qPrintable(pair));
        }
}

void TestPalettes::unknownStyleKeepsLook() {
    QVERIFY(TAppearance::ApplyStyle("Carbon"));
    const QColor window = QApplication::palette().color(QPalette::Window);
    // An unknown name, a name spelled with different case and an empty name are all refused. The
    // style and palette applied before stay in place.
    QVERIFY(!TAppearance::ApplyStyle("Smaragd"));
    QVERIFY(!TAppearance::ApplyStyle("carbon"));
    QVERIFY(!TAppearance::ApplyStyle(""));
    QCOMPARE(TAppearance::CurrentStyle(), QString("Carbon"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);
}

void TestPalettes::applyThemeMode() {
    // The first argument chooses between the dark style and the light style given after it.
    QVERIFY(TAppearance::ApplyThemeMode(true, "Cobalt XEMedia", "Aqua Light Slate"));
    QCOMPARE(TAppearance::CurrentStyle(), QString("Cobalt XEMedia"));
    QVERIFY(TAppearance::ApplyThemeMode(false, "Cobalt XEMedia", "Aqua Light Slate"));
    QCOMPARE(TAppearance::CurrentStyle(), QString("Aqua Light Slate"));
}

void TestPalettes::setDarstellung_data() {
    QTest::addColumn<QString>("darstellung");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    QTest::newRow("follow dark desktop") << "Windowseinstellung" << true << "Windows11 Modern Dark" << true;
    QTest::newRow("follow light desktop") << "Windowseinstellung" << false << "Windows" << false;
    QTest::newRow("hell on dark desktop") << "hell" << true << "Windows" << false;
    QTest::newRow("carbon") << "Carbon" << false << "Carbon" << true;
    QTest::newRow("aqua") << "Aqua Light Slate" << true << "Aqua Light Slate" << false;
}

void TestPalettes::setDarstellung() {
    QFETCH(QString, darstellung);
    QFETCH(bool, desktopDark);
    QFETCH(QString, style);
    QFETCH(bool, dark);
    // The style of the opposite darkness is applied first and FIsDarkMode is preset to the
    // opposite value. This shows that SetDarstellung both switches the palette and writes the flag
    // back.
    TAppearance::ApplyStyle(dark ? "Aqua Light Slate" : "Carbon");
    const TThemes themes;
    TUserPar user;
    user.FDarstellung = darstellung;
    user.FIsDarkMode = !dark;
    QCOMPARE(TAppearance::SetDarstellung(themes, user, TFakeDarkMode(desktopDark)), dark);
    QCOMPARE(user.FIsDarkMode, dark);
    QCOMPARE(TAppearance::CurrentStyle(), style);
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             TStylePalette::Palette(style).color(QPalette::Window));
}

void TestPalettes::imageSize_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("size");
    QTest::newRow("small") << 16 << 16;
    QTest::newRow("large") << 24 << 24;
    // A stored size of 20, which is neither 16 nor 24, results in 16-pixel icons.
    QTest::newRow("other") << 20 << 16;
}

void TestPalettes::imageSize() {
    QFETCH(int, stored);
    QFETCH(int, size);
    QTreeView view;
    QToolBar toolBar;
    TAppearance::ApplyImageSize(&view, stored);
    TAppearance::ApplyImageSize(&toolBar, stored);
    QCOMPARE(view.iconSize(), QSize(size, size));
    QCOMPARE(toolBar.iconSize(), QSize(size, size));
}

QTEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
