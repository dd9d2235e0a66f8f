#include "FakePlatform.h"
#include "FakeUi.h"
#include "PortableTree.h"
#include "TestFiles.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/StdEntry.h"
#include "settings/KorSystemPar.h"
#include "settings/QZIniFile.h"
#include "settings/Settings.h"
#include "settings/UserPar.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadBytes(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program with a complete installation: system parameters, user settings and the settings
// file routine, as the main window holds them.
struct TSession {
    TkorSystemPar SystemPar;
    TUserPar UserPar;
    TKorSettings Settings{SystemPar, UserPar};

    TSession(const TPortableTree& tree, TFakeUi& ui, const TFakePlatform& platform) {
        SystemPar.Create(TProgramLocation::Portable(tree.Exe()), QString(), ui, platform);
    }
    QString Ini() const { return SystemPar.VarFileNameIni; }
};

// The launcher's part of both passes: its table of three external programs.
void WriteExternalPrograms(TQZIniFile& ini) {
    for (const char* slot : {"EDITOR", "DATEIMANAGER", "COMMAND"}) {
        const QString section = QStringLiteral("Externe-Programme_") + QLatin1String(slot);
        ini.WriteString(section, "Pfad", "/usr/bin/");
        ini.WriteString(section, "Name", QLatin1String(slot).toString().toLower());
        ini.WriteString(section, "Praefix", "");
        ini.WriteString(section, "Suffix", "");
    }
}

QStringList Dump(const TUserPar& u) {
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    const auto r = [](const QRect& x) {
        return QStringLiteral("%1,%2,%3,%4").arg(x.x()).arg(x.y()).arg(x.width()).arg(x.height());
    };
    return {"AutoStart=" + b(u.AutoStart()),
            "AskForMove=" + b(u.FAskForMove),
            "ShowCmd=" + b(u.FShowCmd),
            "ShowRunAs=" + b(u.FShowRunAs),
            "NotRegisterFiles=" + b(u.FNotRegisterFiles),
            "MiniToTray=" + b(u.FMiniToTray),
            "BezNoExt=" + b(u.FBezNoExt),
            "AutoSaveList=" + b(u.FAutoSaveList),
            "Simsalabim=" + b(u.FSimsalabim),
            "OpenFavoritExclusive=" + b(u.FOpenFavoritExclusive),
            "ShowSearch=" + b(u.FShowSearch),
            "IniVersion=" + QString::number(u.FIniVersion),
            "DocumentPfad=" + u.FDocumentPfad,
            "DocumentName=" + u.FDocumentName,
            "WindowOption=" + r(u.FWindowOption),
            "WindowProperty=" + r(u.FWindowProperty),
            "EditorExt=" + u.GetEditorExtStr(),
            "HotKey=" + QString::number(u.FHotKey),
            "Darstellung=" + u.FDarstellung,
            "OpenGroups=" + u.GetVisibleOptionGroupNames()};
}

QStringList Dump(const TSettingsValues& v) {
    const auto r = [](const QRect& x) {
        return QStringLiteral("%1,%2,%3,%4").arg(x.x()).arg(x.y()).arg(x.width()).arg(x.height());
    };
    QStringList out;
    for (const TToolbarPosition& t : v.Toolbars)
        out << QStringLiteral("Toolbar=%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                   .arg(t.Name)
                   .arg(t.Visible)
                   .arg(t.DockedTo, t.LastDock)
                   .arg(t.DockRow)
                   .arg(t.DockPos)
                   .arg(t.FloatLeft)
                   .arg(t.FloatTop)
                   .arg(t.DisplayMode)
                   .arg(t.DPI)
                   .arg(t.FloatRightX);
    out << "Bounds=" + r(v.WindowBounds) << "Memo=" + QString::number(v.MemoHeight)
        << QStringLiteral("OpenDialog=%1x%2").arg(v.OpenDialogSize.width()).arg(v.OpenDialogSize.height())
        << QStringLiteral("NotesToolbar=%1").arg(v.NotesToolbarVisible)
        << QStringLiteral("SearchInTexts=%1").arg(v.SearchInTexts) << "History=" + v.SearchHistory.join(';')
        << "LastSelect=" + v.LastSelect << "Favoriten=" + v.Favoriten.join(';');
    for (const TListShow& l : v.ListenShow)
        out << QStringLiteral("ListenShow=%1:%2").arg(l.Name).arg(l.Shown);
    out << QStringLiteral("Font=%1 %2 %3 %4")
               .arg(v.StandardFont.Name)
               .arg(v.StandardFont.Color)
               .arg(v.StandardFont.Height)
               .arg(v.StandardFont.Style.toInt());
    return out;
}

void ChangeEverything(TSession& s) {
    TUserPar& u = s.UserPar;
    u.SetAutoStart(true);
    u.FAskForMove = false;
    u.FShowCmd = false;
    u.FShowRunAs = true;
    u.FNotRegisterFiles = true;
    u.FMiniToTray = true;
    u.FBezNoExt = false;
    u.FAutoSaveList = true;
    u.FSimsalabim = true;
    u.FOpenFavoritExclusive = true;
    u.FShowSearch = true;
    u.FImageSize = 24;
    u.FDocumentPfad = "/home/anna/Dokumente/";
    u.FDocumentName = "Brief.odt";
    u.FWindowOption = QRect(11, 12, 613, 514);
    u.FWindowProperty = QRect(21, 22, 623, 524);
    u.SetEditorExtList({"*.TXT", "*.", "README"});
    u.FHotKey = 0x4000 | 'K';
    u.FDarstellung = "Carbon";
    u.FVisibleOptionGroup = og_SysListen | og_UserApps;

    TSettingsValues& v = s.Settings.Values;
    TToolbarPosition t;
    t.Name = "TBToolbarFavorite";
    t.Visible = false;
    t.DockedTo = "+";
    t.LastDock = "TopDock";
    t.DockRow = 2;
    t.DockPos = 37;
    t.FloatLeft = 300;
    t.FloatTop = 400;
    t.DisplayMode = 1;
    t.DPI = 144;
    t.FloatRightX = 9;
    v.Toolbars = {t};
    v.WindowBounds = QRect(300, 200, 800, 600);
    v.MemoHeight = 333;
    v.OpenDialogSize = QSize(640, 480);
    v.NotesToolbarVisible = false;
    v.SearchInTexts = false;
    v.SearchHistory = {"brief", "Rechnung 2024"};
    v.LastSelect = "L|Gruppe|Notiz";
    v.Favoriten = {"L|Gruppe", "#Separator#", "L|Gruppe|Notiz"};
    v.ListenShow = {{"Büro", false}, {"anna", true}};
    v.StandardFont = {"DejaVu Sans", 0xFF, -13, fsBold | fsItalic};
}

// Runs with the file size limited, so that writing fails half-way.
template <typename F> auto WithFileSizeLimit(rlim_t bytes, F f) {
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = bytes;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = f();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    return result;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void freshStart();
    void roundTrip_data();
    void roundTrip();
    void readPassWritesOnlyTheExternalPrograms();
    void layoutUpgrade_data();
    void layoutUpgrade();
    void failedUpgradeKeepsOldFile();
    void shutdownReportsFailure();
    void windowPlacedOnReadPass();
    void searchHistory_data();
    void searchHistory();
    void searchHistoryWrite();
    void lastSelectRestored();
    void listsAndFavouritesRewritten();
    void toolbarSections_data();
    void toolbarSections();
    void standardFont_data();
    void standardFont();
};

void TestSettings::freshStart() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    QRect bounds;
    int memo = -1;
    s.Settings.Hooks.Window.WorkAreas = [] { return QList<QRect>{QRect(0, 0, 1920, 1040)}; };
    s.Settings.Hooks.Window.TreePageHeight = [] { return 700; };
    s.Settings.Hooks.Window.Bounds.Set = [&](const QRect& r) { bounds = r; };
    s.Settings.Hooks.Window.MemoHeight.Set = [&](int h) { memo = h; };
    s.Settings.Hooks.ExternalPrograms = WriteExternalPrograms;

    const TSettingsResult r = s.Settings.ReadWriteSettings(false);
    QVERIFY2(r.Ok(), qPrintable(r.Errors.join('\n')));
    QCOMPARE(bounds, QRect(100, 100, 450, 650));
    QCOMPARE(memo, 650);
    QVERIFY(s.UserPar.EditorExtList().isEmpty());
    QVERIFY(s.UserPar.FDarstellung.isEmpty());
    // After the first start the file holds the external programs, and only them.
    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadSections(), QStringList({"Externe-Programme_EDITOR", "Externe-Programme_DATEIMANAGER",
                                              "Externe-Programme_COMMAND"}));
    QCOMPARE(ini.ReadString("Externe-Programme_COMMAND", "Name", ""), QString("command"));
}

void TestSettings::roundTrip_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("defaults") << false;
    QTest::newRow("every value changed") << true;
}

void TestSettings::roundTrip() {
    QFETCH(bool, changed);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    QStringList user;
    QStringList values;
    QString ini;
    {
        TSession a(tree, ui, platform);
        a.Settings.Hooks.ExternalPrograms = WriteExternalPrograms;
        QVERIFY(a.Settings.ReadWriteSettings(false).Ok());
        if (changed)
            ChangeEverything(a);
        const TSettingsResult r = a.Settings.ReadWriteSettings(true);
        QVERIFY2(r.Ok(), qPrintable(r.Errors.join('\n')));
        user = Dump(a.UserPar);
        values = Dump(a.Settings.Values);
        ini = a.Ini();
    }
    const TQZIniFile file(ini, false);
    QCOMPARE(file.ReadInteger("Allgemein", "Ini-Version", 0), 14);
    QCOMPARE(file.ReadInteger("Allgemein", "ImageSize", 0), changed ? 24 : 16);
    QCOMPARE(file.ValueExists("Allgemein", "Simsalabim"), changed);
    QVERIFY(file.SectionExists("Externe-Programme_EDITOR"));

    TSession b(tree, ui, platform);
    const TSettingsResult r = b.Settings.ReadWriteSettings(false);
    QVERIFY2(r.Ok(), qPrintable(r.Errors.join('\n')));
    QCOMPARE(Dump(b.UserPar), user);
    QCOMPARE(Dump(b.Settings.Values), values);
}

void TestSettings::readPassWritesOnlyTheExternalPrograms() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI",
             Crlf({"; von Hand", "[Allgemein]", "Ini-Version=14", "Hotkey=17", "[Eigenes]", "x=1"}));
    s.Settings.Hooks.ExternalPrograms = WriteExternalPrograms;
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadSections().mid(0, 3), QStringList({"Allgemein", "Eigenes", "Externe-Programme_EDITOR"}));
    QCOMPARE(ini.ReadSection("Allgemein"), QStringList({"Ini-Version", "Hotkey"}));
    QVERIFY(ReadBytes(s.Ini()).startsWith("; von Hand\r\n"));

    // No folder: nothing is written and nothing is reported.
    QVERIFY(QDir(tree.UserDir() + "Ini-User").removeRecursively());
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QVERIFY(!QFileInfo::exists(s.Ini()));
}

void TestSettings::layoutUpgrade_data() {
    QTest::addColumn<bool>("withLauncher");
    QTest::addColumn<QString>("simsalabim");
    QTest::newRow("table carried over, Simsalabim 1") << false << "1";
    QTest::newRow("table from the launcher, Simsalabim 1") << true << "1";
    QTest::newRow("Simsalabim 0 disappears") << false << "0";
}

void TestSettings::layoutUpgrade() {
    QFETCH(bool, withLauncher);
    QFETCH(QString, simsalabim);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI", Crlf({"[ToolBar-TBToolbarFavorite]",
                                             "Rev=2000",
                                             "Visible=1",
                                             "DockedTo=TopDock",
                                             "DockRow=1",
                                             "[Allgemein]",
                                             "Ini-Version=3",
                                             "Simsalabim=" + simsalabim,
                                             "Hotkey=16459",
                                             "Veraltet=1",
                                             "[Programme]",
                                             "EditorExtList=.txt|.log",
                                             "[Fenster]",
                                             "Left=10",
                                             "Top=20",
                                             "Width=800",
                                             "Height=600",
                                             "Maximized=1",
                                             "[Suchtexte]",
                                             "Anzahl=2",
                                             "0=alpha",
                                             "1=beta",
                                             "[Favoriten]",
                                             "Anzahl=1",
                                             "0=L|G",
                                             "[ListenShow]",
                                             "Privat=0",
                                             "anna=1",
                                             "[Externe-Programme_EDITOR]",
                                             "Pfad=/opt/edit/",
                                             "Name=kate",
                                             "Praefix=",
                                             "Suffix=",
                                             "[Alte Sektion]",
                                             "x=1"}));
    if (withLauncher)
        s.Settings.Hooks.ExternalPrograms = WriteExternalPrograms;

    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(s.UserPar.EditorExtList(), QStringList({"*.LOG", "*.TXT"}));
    const TSettingsResult r = s.Settings.ReadWriteSettings(true);
    QVERIFY2(r.Ok(), qPrintable(r.Errors.join('\n')));

    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadSections().first(), QString("ToolBar-TBToolbarFavorite"));
    QCOMPARE(ini.ReadString("ToolBar-TBToolbarFavorite", "DockedTo", ""), QString("TopDock"));
    QCOMPARE(ini.ReadInteger("Allgemein", "Ini-Version", 0), 14);
    QCOMPARE(ini.ReadInteger("Allgemein", "Hotkey", 0), 16459);
    QCOMPARE(ini.ReadString("Allgemein", "Simsalabim", "<fehlt>"),
             QString(simsalabim == "1" ? "1" : "<fehlt>"));
    QCOMPARE(ini.ReadString("Programme", "EditorExtList", ""), QString("*.LOG|*.TXT"));
    QCOMPARE(ini.ReadSectionValues("Fenster"),
             QStringList({"Left=10", "Top=20", "Width=800", "Height=600", "MemoHeight=0"}));
    QCOMPARE(ini.ReadSectionValues("Suchtexte"), QStringList({"Anzahl=2", "0=alpha", "1=beta"}));
    QCOMPARE(ini.ReadSectionValues("Favoriten"), QStringList({"Anzahl=1", "0=L|G"}));
    QCOMPARE(ini.ReadSectionValues("ListenShow"), QStringList({"Privat=0", "anna=1"}));
    QCOMPARE(ini.ReadString("Externe-Programme_EDITOR", "Name", ""),
             QString(withLauncher ? "editor" : "kate"));
    QVERIFY(!ini.ValueExists("Allgemein", "Veraltet"));
    QVERIFY(!ini.SectionExists("Alte Sektion"));

    // Later shutdowns keep a hand-set Simsalabim.
    QVERIFY(s.Settings.ReadWriteSettings(true).Ok());
    QCOMPARE(TQZIniFile(s.Ini(), false).ReadString("Allgemein", "Simsalabim", "<fehlt>"),
             QString(simsalabim == "1" ? "1" : "<fehlt>"));
}

void TestSettings::failedUpgradeKeepsOldFile() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    const QByteArray old = Crlf({"[Allgemein]", "Ini-Version=3", "[Alt]", "x=1"});
    tree.Put("User/Ini-User/anna.INI", old);
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());

    const TSettingsResult r = WithFileSizeLimit(200, [&] { return s.Settings.ReadWriteSettings(true); });
    QVERIFY(!r.Ok());
    QVERIFY2(r.Errors.first().contains("anna.INI"), qPrintable(r.Errors.first()));
    QCOMPARE(ReadBytes(s.Ini()), old);
    QCOMPARE(QDir(tree.UserDir() + "Ini-User").entryList(QDir::Files), QStringList({"anna.INI"}));

    // The next try, with room to write, upgrades the file.
    QVERIFY(s.Settings.ReadWriteSettings(true).Ok());
    QCOMPARE(TQZIniFile(s.Ini(), false).ReadInteger("Allgemein", "Ini-Version", 0), 14);
}

void TestSettings::shutdownReportsFailure() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    // A file where the settings folder belongs: the folder cannot be made.
    QVERIFY(QDir(tree.UserDir() + "Ini-User").removeRecursively());
    tree.Put("User/Ini-User");
    TDlgMeldungen dlg(ui);
    dlg.SetTitle("kor 3");
    ui.Clear();
    const TSettingsResult r = s.Settings.SaveOnShutdown(&dlg);
    QVERIFY(!r.Ok());
    QCOMPARE(ui.Count(), 1);
    QCOMPARE(ui.Last().Title, QString("kor 3"));
    QCOMPARE(ui.Last().Instruction, QString("Einstellungen nicht gespeichert"));
    QVERIFY(ui.Last().Text.startsWith("Die Einstellungen konnten nicht gespeichert werden:\r\n"));
    QVERIFY(ui.Last().Text.contains("anna.INI"));
}

void TestSettings::windowPlacedOnReadPass() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI",
             Crlf({"[Fenster]", "Left=5000", "Top=100", "Width=150", "Height=600", "MemoHeight=900",
                   "[Fenster-OpenDialog]", "Width=100", "Height=450"}));
    QStringList events;
    TWindowHooks& w = s.Settings.Hooks.Window;
    w.WorkAreas = [] { return QList<QRect>{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)}; };
    w.ProcessMessages = [&] { events << "messages"; };
    w.Bounds.Set = [&](const QRect& r) {
        events << QStringLiteral("bounds %1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    w.TreePageHeight = [&] { return events.contains("bounds 1470,100,450,600") ? 500 : 0; };
    w.MemoHeight.Set = [&](int h) { events << QStringLiteral("memo %1").arg(h); };
    QSize dialog;
    s.Settings.Hooks.OpenDialogSize.Set = [&](const QSize& size) { dialog = size; };
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    // Beyond every screen: back onto the primary one, fully visible.
    QCOMPARE(events, QStringList({"messages", "bounds 1470,100,450,600", "memo 472", "messages"}));
    QCOMPARE(dialog, QSize(300, 450));
}

void TestSettings::searchHistory_data() {
    QTest::addColumn<QStringList>("section");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two texts") << QStringList{"Anzahl=2", "0=a", "1=b"} << QStringList{"a", "b"};
    QTest::newRow("stray key beyond Anzahl")
        << QStringList{"Anzahl=2", "0=a", "1=b", "5=x"} << QStringList{"a", "b"};
    QTest::newRow("missing key") << QStringList{"Anzahl=3", "0=a", "2=c"} << QStringList{"a", "c"};
    QTest::newRow("empty text") << QStringList{"Anzahl=2", "0=", "1=b"} << QStringList{"b"};
    QTest::newRow("key order, not file order")
        << QStringList{"Anzahl=2", "1=b", "0=a"} << QStringList{"a", "b"};
    QTest::newRow("no Anzahl") << QStringList{"0=a"} << QStringList{};
    QTest::newRow("negative Anzahl") << QStringList{"Anzahl=-1", "0=a"} << QStringList{};
    QTest::newRow("Anzahl not a number") << QStringList{"Anzahl=zwei", "0=a"} << QStringList{};
    QTest::newRow("huge Anzahl") << QStringList{"Anzahl=2147483647", "0=a", "1=b"} << QStringList{"a", "b"};
    QTest::newRow("other spellings of numbers")
        << QStringList{"Anzahl=3", "00=x", "+1=y", " 2 = c"} << QStringList{"c"};
    QStringList twelve{"Anzahl=12"};
    QStringList ten;
    for (int i = 0; i < 12; ++i) {
        twelve << QStringLiteral("%1=t%1").arg(i);
        if (i < 10)
            ten << QStringLiteral("t%1").arg(i);
    }
    QTest::newRow("at most ten") << twelve << ten;
}

void TestSettings::searchHistory() {
    QFETCH(QStringList, section);
    QFETCH(QStringList, expected);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI", Crlf(QStringList{"[Suchtexte]"} + section));
    QStringList combo{"alt"};
    s.Settings.Hooks.SearchHistory.Set = [&](const QStringList& items) { combo = items; };
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(combo, expected);
}

void TestSettings::searchHistoryWrite() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI",
             Crlf({"[Allgemein]", "Ini-Version=14", "[Suchtexte]", "Anzahl=4", "0=a", "1=b", "2=c", "3=d"}));
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    s.Settings.Hooks.SearchHistory.Get = [] { return QStringList{"neu", "a"}; };
    QVERIFY(s.Settings.ReadWriteSettings(true).Ok());
    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadInteger("Suchtexte", "Anzahl", -1), 2);
    QCOMPARE(ini.ReadString("Suchtexte", "3", ""), QString("d")); // stays behind, not counted

    TSession next(tree, ui, platform);
    QVERIFY(next.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(next.Settings.Values.SearchHistory, QStringList({"neu", "a"}));
}

void TestSettings::lastSelectRestored() {
    TTestEnv env;
    const QString file = env.Path() + "/anna.INI";
    const auto build = [&](TTreeFixture& f) {
        f.SystemPar.VarFileNameIni = file;
        f.SystemPar.VarIniVersion = 14;
        TTreeNode* root = f.AddList("L");
        TTreeNode* g = f.Tree.AddEntry(root, "Gruppe", "", false, artGruppe);
        f.Tree.AddEntry(g, "Notiz", "", false, artNotiz);
        f.Tree.AddEntry(root, "Andere", "", false, artGruppe);
    };
    {
        TTreeFixture f;
        build(f);
        f.Nodes().SetSelected(f.Find("L|Gruppe|Notiz"));
        TKorSettings s(f.SystemPar, f.UserPar);
        s.BindTree(f.Tree);
        QVERIFY(s.ReadWriteSettings(true).Ok());
        QCOMPARE(TQZIniFile(file, false).ReadString("Dateiauswahl", "Letzter Aufruf", ""),
                 QString("L|Gruppe|Notiz"));
    }
    TTreeFixture f;
    build(f);
    f.Nodes().SetSelected(f.Find("L|Andere"));
    TKorSettings s(f.SystemPar, f.UserPar);
    s.BindTree(f.Tree);
    QStringList events;
    s.Hooks.SelectionChanged = [&] { events << "handler for " + f.Nodes().Selected()->Text(); };
    QVERIFY(s.ReadWriteSettings(false).Ok());
    QCOMPARE(events, QStringList{"handler for Andere"});
    QCOMPARE(f.Nodes().Selected(), f.Find("L|Gruppe|Notiz"));
}

void TestSettings::listsAndFavouritesRewritten() {
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI", Crlf({"[Allgemein]", "Ini-Version=14", "[Favoriten]", "Anzahl=3",
                                             "0=x", "1=y", "2=z", "[ListenShow]", "Weg=0"}));
    QStringList favourites;
    s.Settings.Hooks.Favoriten.Set = [&](const QStringList& lines) { favourites = lines; };
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(favourites, QStringList({"x", "y", "z"}));

    s.Settings.Hooks.Favoriten.Get = [] { return QStringList{"L|A", "#Separator#"}; };
    s.Settings.Hooks.ListenShow = [] { return QList<TListShow>{{"A", true}, {"B", false}, {"anna", true}}; };
    QVERIFY(s.Settings.ReadWriteSettings(true).Ok());
    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadSectionValues("Favoriten"), QStringList({"Anzahl=2", "0=L|A", "1=#Separator#"}));
    QCOMPARE(ini.ReadSectionValues("ListenShow"), QStringList({"anna=1", "B=0", "A=1"}));
}

void TestSettings::toolbarSections_data() {
    QTest::addColumn<QStringList>("section");
    QTest::addColumn<bool>("valid");
    QTest::newRow("Rev 2000") << QStringList{"Rev=2000", "Visible=0", "DockedTo=+", "FloatLeft=40"} << true;
    QTest::newRow("other Rev") << QStringList{"Rev=1999", "Visible=0", "DockedTo=+", "FloatLeft=40"} << false;
    QTest::newRow("no Rev") << QStringList{"Visible=0", "DockedTo=+", "FloatLeft=40"} << false;
}

void TestSettings::toolbarSections() {
    QFETCH(QStringList, section);
    QFETCH(bool, valid);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    tree.Put("User/Ini-User/anna.INI", Crlf(QStringList{"[ToolBar-TBToolbarSearch]"} + section +
                                            QStringList{"[Allgemein]", "Ini-Version=14"}));
    QList<TToolbarPosition> applied{TToolbarPosition{}};
    s.Settings.Hooks.Toolbars.Set = [&](const QList<TToolbarPosition>& positions) { applied = positions; };
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(applied.size(), valid ? 1 : 0);
    if (valid) {
        QCOMPARE(applied[0].Name, QString("TBToolbarSearch"));
        QVERIFY(!applied[0].Visible);
        QCOMPARE(applied[0].DockedTo, QString("+"));
        QCOMPARE(applied[0].FloatLeft, 40);
    }

    TToolbarPosition menu;
    menu.Name = "TBToolbarMenu";
    menu.DockedTo = "TopDock";
    s.Settings.Hooks.Toolbars.Get = [&] { return QList<TToolbarPosition>{menu}; };
    QVERIFY(s.Settings.ReadWriteSettings(true).Ok());
    const TQZIniFile ini(s.Ini(), false);
    QCOMPARE(ini.ReadSection("ToolBar-TBToolbarMenu"),
             QStringList({"Rev", "Visible", "DockedTo", "LastDock", "DockRow", "DockPos", "FloatLeft",
                          "FloatTop", "DisplayMode", "DPI", "FloatRightX"}));
    QCOMPARE(ini.ReadInteger("ToolBar-TBToolbarMenu", "Rev", 0), 2000);
}

void TestSettings::standardFont_data() {
    QTest::addColumn<QStringList>("section"); // empty: no section
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("style");
    QTest::newRow("no section") << QStringList() << false << "" << 0 << 0 << 0;
    QTest::newRow("all keys") << QStringList{"Name=Liberation Sans", "Color=255", "Height=-16", "Style=5"}
                              << true << "Liberation Sans" << 255 << -16 << 5;
    QTest::newRow("missing keys take the defaults, style the editor's")
        << QStringList{"Color=65280"} << true << "MS Sans Serif" << 65280 << -11 << int(fsItalic);
    QTest::newRow("bad style") << QStringList{"Style=fett"} << true << "MS Sans Serif" << 0 << -11
                               << int(fsItalic);
}

void TestSettings::standardFont() {
    QFETCH(QStringList, section);
    QFETCH(bool, applied);
    QFETCH(QString, name);
    QFETCH(int, color);
    QFETCH(int, height);
    QFETCH(int, style);
    TPortableTree tree;
    TFakeUi ui;
    TFakePlatform platform;
    TSession s(tree, ui, platform);
    QStringList lines{"[Allgemein]", "Ini-Version=14"};
    if (!section.isEmpty())
        lines += QStringList{"[StandardFont]"} + section;
    tree.Put("User/Ini-User/anna.INI", Crlf(lines));
    s.Settings.Hooks.NotesEditorFont = [] { return TStandardFont{"DejaVu Sans", 0x112233, -15, fsItalic}; };
    bool set = false;
    TStandardFont font;
    s.Settings.Hooks.StandardFont.Set = [&](const TStandardFont& f) {
        set = true;
        font = f;
    };
    QVERIFY(s.Settings.ReadWriteSettings(false).Ok());
    QCOMPARE(set, applied);
    if (applied) {
        QCOMPARE(font.Name, name);
        QCOMPARE(font.Color, color);
        QCOMPARE(font.Height, height);
        QCOMPARE(font.Style.toInt(), style);
    }
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
