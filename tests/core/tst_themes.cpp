#include "services/DarkMode.h"
#include "settings/Themes.h"
#include "settings/UserPar.h"

#include <QtTest>

namespace {

class TFakeDarkMode final : public IDarkMode {
public:
    explicit TFakeDarkMode(bool dark) : FDark(dark) {}
    bool IsWindowsDarkMode() const override { return FDark; }

private:
    bool FDark;
};

} // namespace

class TestThemes : public QObject {
    Q_OBJECT
private slots:
    void themesInOrder();
    void getThemesIndex_data();
    void getThemesIndex();
    void checkTheme_data();
    void checkTheme();
    void getTheme_data();
    void getTheme();
    void decide_data();
    void decide();
    void setDarstellungStoresDarkFlag();
    void styleNames();
    void notesTextColor_data();
    void notesTextColor();
    void checkImageSize_data();
    void checkImageSize();
};

void TestThemes::themesInOrder() {
    const TThemes t;
    QCOMPARE(t.Themes(), QStringList({"Windowseinstellung", "hell", "Aqua Light Slate",
                                      "Windows11 Modern Dark", "Carbon", "Cobalt XEMedia"}));
    QCOMPARE(t.DefaultDarkTheme(), QString("Windows11 Modern Dark"));
}

void TestThemes::getThemesIndex_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << "Windowseinstellung" << 0;
    QTest::newRow("hell") << "hell" << 1;
    QTest::newRow("aqua") << "Aqua Light Slate" << 2;
    QTest::newRow("win11") << "Windows11 Modern Dark" << 3;
    QTest::newRow("carbon") << "Carbon" << 4;
    QTest::newRow("cobalt") << "Cobalt XEMedia" << 5;
    QTest::newRow("lower case") << "carbon" << 4;
    QTest::newRow("upper case") << "COBALT XEMEDIA" << 5;
    QTest::newRow("unknown") << "Smaragd" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("old default") << "Windows" << 0;
    QTest::newRow("blank around") << " Carbon" << 0;
}

void TestThemes::getThemesIndex() {
    QFETCH(QString, theme);
    QFETCH(int, index);
    QCOMPARE(TThemes().GetThemesIndex(theme), index);
}

void TestThemes::checkTheme_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("choice");
    QTest::newRow("exact") << "Aqua Light Slate"
                           << "Aqua Light Slate";
    QTest::newRow("hand-edited lower case") << "carbon"
                                            << "Carbon";
    QTest::newRow("mixed case") << "HELL"
                                << "hell";
    QTest::newRow("empty") << ""
                           << "Windowseinstellung";
    QTest::newRow("old default Windows") << "Windows"
                                         << "Windowseinstellung";
    QTest::newRow("unknown") << "Smaragd"
                             << "Windowseinstellung";
}

void TestThemes::checkTheme() {
    QFETCH(QString, stored);
    QFETCH(QString, choice);
    QCOMPARE(TThemes().CheckTheme(stored), choice);
}

void TestThemes::getTheme_data() {
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("themeDark");
    QTest::addColumn<QString>("themeLight");
    const QString w11 = "Windows11 Modern Dark";
    for (const bool desk : {false, true}) {
        const QByteArray d = desk ? " / desktop dark" : " / desktop light";
        QTest::newRow("Windowseinstellung" + d) << desk << "Windowseinstellung" << desk << w11 << "Windows";
        QTest::newRow("hell" + d) << desk << "hell" << false << w11 << "Windows";
        QTest::newRow("Aqua" + d) << desk << "Aqua Light Slate" << false << w11 << "Aqua Light Slate";
        QTest::newRow("Win11" + d) << desk << w11 << true << w11 << "Windows";
        QTest::newRow("Carbon" + d) << desk << "Carbon" << true << "Carbon"
                                    << "Windows";
        QTest::newRow("Cobalt" + d) << desk << "Cobalt XEMedia" << true << "Cobalt XEMedia"
                                    << "Windows";
        // The choice is compared exactly here; normalising is the caller's job.
        QTest::newRow("lower case" + d) << desk << "carbon" << true << "carbon"
                                        << "Windows";
        QTest::newRow("empty" + d) << desk << "" << true << ""
                                   << "Windows";
    }
}

void TestThemes::getTheme() {
    QFETCH(bool, desktopDark);
    QFETCH(QString, choice);
    QFETCH(bool, dark);
    QFETCH(QString, themeDark);
    QFETCH(QString, themeLight);
    QString outDark = "x", outLight = "y";
    QCOMPARE(TThemes().GetTheme(desktopDark, choice, outDark, outLight), dark);
    QCOMPARE(outDark, themeDark);
    QCOMPARE(outLight, themeLight);
    QCOMPARE(TThemes::ThemeModeStyle(dark, outDark, outLight), dark ? themeDark : themeLight);
}

void TestThemes::decide_data() {
    QTest::addColumn<QString>("darstellung");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark");
    const QString w11 = "Windows11 Modern Dark";
    QTest::newRow("follow, desktop dark") << "Windowseinstellung" << true << w11 << true;
    QTest::newRow("follow, desktop light") << "Windowseinstellung" << false << "Windows" << false;
    QTest::newRow("hell, desktop dark") << "hell" << true << "Windows" << false;
    QTest::newRow("hell, desktop light") << "hell" << false << "Windows" << false;
    QTest::newRow("aqua, desktop dark") << "Aqua Light Slate" << true << "Aqua Light Slate" << false;
    QTest::newRow("win11, desktop light") << w11 << false << w11 << true;
    QTest::newRow("carbon, desktop light") << "Carbon" << false << "Carbon" << true;
    QTest::newRow("carbon, desktop dark") << "Carbon" << true << "Carbon" << true;
    QTest::newRow("cobalt, desktop light") << "Cobalt XEMedia" << false << "Cobalt XEMedia" << true;
    QTest::newRow("hand-edited carbon") << "carbon" << false << "Carbon" << true;
    // A text that names no style must not give a dark flag over an unchanged light look.
    QTest::newRow("empty, desktop dark") << "" << true << w11 << true;
    QTest::newRow("empty, desktop light") << "" << false << "Windows" << false;
    QTest::newRow("unknown, desktop light") << "Smaragd" << false << "Windows" << false;
}

void TestThemes::decide() {
    QFETCH(QString, darstellung);
    QFETCH(bool, desktopDark);
    QFETCH(QString, style);
    QFETCH(bool, dark);
    const TFakeDarkMode desktop(desktopDark);
    const TThemeDecision d = TThemes().Decide(darstellung, desktop);
    QCOMPARE(d.Style, style);
    QCOMPARE(d.IsDark, dark);
}

void TestThemes::setDarstellungStoresDarkFlag() {
    const TThemes t;
    TUserPar user;
    user.FDarstellung = "Windowseinstellung";
    QCOMPARE(t.SetDarstellung(user, TFakeDarkMode(true)), (TThemeDecision{"Windows11 Modern Dark", true}));
    QVERIFY(user.FIsDarkMode);
    QCOMPARE(t.SetDarstellung(user, TFakeDarkMode(false)), (TThemeDecision{"Windows", false}));
    QVERIFY(!user.FIsDarkMode);
    user.FDarstellung = "Carbon";
    t.SetDarstellung(user, TFakeDarkMode(false));
    QVERIFY(user.FIsDarkMode);
    QCOMPARE(user.FDarstellung, QString("Carbon"));
}

void TestThemes::styleNames() {
    const TThemes t;
    QStringList produced;
    for (const QString& choice : t.Themes())
        for (const bool desk : {false, true}) {
            const QString style = t.Decide(choice, TFakeDarkMode(desk)).Style;
            if (!produced.contains(style))
                produced.append(style);
        }
    QStringList names = t.StyleNames();
    names.sort();
    produced.sort();
    QCOMPARE(names, produced);
}

void TestThemes::notesTextColor_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("color");
    QTest::addColumn<uint>("result");
    QTest::newRow("dark, black") << true << 0x000000u << 0xFFFFFFu;
    QTest::newRow("dark, white") << true << 0xFFFFFFu << 0xFFFFFFu;
    QTest::newRow("dark, red") << true << 0xFF0000u << 0xFF0000u;
    QTest::newRow("light, white") << false << 0xFFFFFFu << 0x000000u;
    QTest::newRow("light, black") << false << 0x000000u << 0x000000u;
    QTest::newRow("light, blue") << false << 0x0000FFu << 0x0000FFu;
}

void TestThemes::notesTextColor() {
    QFETCH(bool, dark);
    QFETCH(uint, color);
    QFETCH(uint, result);
    QCOMPARE(uint(TThemes::NotesTextColor(dark, color)), result);
}

void TestThemes::checkImageSize_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("20") << 20 << 16;
    QTest::newRow("0") << 0 << 16;
    QTest::newRow("32") << 32 << 16;
}

void TestThemes::checkImageSize() {
    QFETCH(int, stored);
    QFETCH(int, size);
    QCOMPARE(TThemes::CheckImageSize(stored), size);
}

QTEST_GUILESS_MAIN(TestThemes)
#include "tst_themes.moc"
