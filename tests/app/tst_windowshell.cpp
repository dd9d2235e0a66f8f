#include "PortableTree.h"

#include "main/Tfrmkor.h"
#include "shell/HelpContext.h"
#include "shell/HotKeyCode.h"
#include "shell/SingleInstance.h"
#include "shell/StatusBar.h"
#include "shell/TrayIcon.h"
#include "system/LinuxPlatform.h"

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

namespace {

// Closes the about dialog once it shows, keeping what it showed.
struct TAboutReader {
    TAboutReader() {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                Labels << l->text();
            if (auto* picture = dialog->findChild<QLabel*>("Picture"))
                HasPicture = !picture->pixmap().isNull();
            if (auto* text = dialog->findChild<QTextBrowser*>("UpdateText"))
                UpdateText = text->toPlainText();
            dialog->accept();
        });
        Timer.start(20);
    }
    QTimer Timer;
    QStringList Labels;
    QString UpdateText;
    bool HasPicture = false;
};

} // namespace

class TestWindowShell : public QObject {
    Q_OBJECT
private slots:
    void hotKeyCodes_data();
    void hotKeyCodes();
    void clockText();
    void layoutAndMenus();
    void storedTreeHeight();
    void busyState();
    void minimiseAndCloseToTray();
    void closeWithoutTrayRunsTheCloseQuery();
    void trayMenu();
    void hotKeyToggles();
    void helpContexts();
    void aboutDialog();
    void secondInstanceRaisesTheFirst();
    void secondProcessEnds();
};

void TestWindowShell::hotKeyCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("keySym");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QKeyCombination>("qtKey"); // what the settings dialog's field shows
    // Modifiers: 1 Shift, 4 Control, 8 Alt.
    QTest::newRow("Ctrl+Alt+K") << (0x4000 | 0x8000 | 'K') << uint('k') << (4 | 8)
                                << QKeyCombination(Qt::CTRL | Qt::ALT | Qt::Key_K);
    QTest::newRow("Shift+F12") << (0x2000 | 0x7B) << uint(0xffc9) << 1
                               << QKeyCombination(Qt::SHIFT | Qt::Key_F12);
    QTest::newRow("Ctrl+5") << (0x4000 | '5') << uint('5') << 4 << QKeyCombination(Qt::CTRL | Qt::Key_5);
    QTest::newRow("Alt+Space") << (0x8000 | 0x20) << uint(0x20) << 8
                               << QKeyCombination(Qt::ALT | Qt::Key_Space);
    QTest::newRow("numpad 3") << 0x63 << uint(0xffb3) << 0 << QKeyCombination(Qt::KeypadModifier, Qt::Key_3);
    QTest::newRow("numpad plus") << (0x4000 | 0x6B) << uint(0xffab) << 4
                                 << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus);
    QTest::newRow("Delete") << 0x2E << uint(0xffff) << 0 << QKeyCombination(Qt::Key_Delete);
    QTest::newRow("unknown key") << (0x4000 | 0xE5) << 0u << 0 << QKeyCombination();
    QTest::newRow("none") << 0 << 0u << 0 << QKeyCombination();
}

void TestWindowShell::hotKeyCodes() {
    QFETCH(int, code);
    QFETCH(uint, keySym);
    QFETCH(int, modifiers);
    QFETCH(QKeyCombination, qtKey);
    const THotKeyCode key = THotKeyCode::FromShortCut(code);
    QCOMPARE(key.KeySym, keySym);
    QCOMPARE(int(key.Modifiers), modifiers);
    // The field shows the code as a key and gives back the same code.
    QCOMPARE(THotKeyCode::KeyOf(code), qtKey);
    QCOMPARE(THotKeyCode::ShortCutOf(qtKey), keySym ? code : 0);
    // The Windows key has no place in the code.
    QCOMPARE(THotKeyCode::ShortCutOf(QKeyCombination(Qt::META | Qt::Key_K)), 0);
}

void TestWindowShell::clockText() {
    QCOMPARE(TkorStatusBar::ClockTextAt(QTime(9, 5, 59)), QString("09:05        "));
    QCOMPARE(TkorStatusBar::ClockTextAt(QTime(23, 59)), QString("23:59        "));
    TkorStatusBar bar;
    QCOMPARE(bar.ClockText(), TkorStatusBar::ClockTextAt(QTime::currentTime()));
}

void TestWindowShell::layoutAndMenus() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList titles;
    for (QAction* a : window.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, QStringList({"&Datei", "&Anzeige", "&?", "Favoriten"}));
    QVERIFY(!window.MainMenuFavoriten()->isVisible()); // no favourites yet
    QCOMPARE(window.TreeView()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(window.Splitter()->widget(0), window.TreeView());
    QCOMPARE(window.Splitter()->widget(1)->objectName(), QString("PanelNotiz"));
    QVERIFY(window.findChild<QWidget*>("PanelSearch"));
    QCOMPARE(window.StatusBar()->StatusText(), QString());
    window.close();
}

void TestWindowShell::storedTreeHeight() {
    TPortableTree inst;
    const QString ini = "User/Ini-User/" + TLinuxPlatform().LoginName() + ".INI";
    inst.Put(ini, "[Fenster]\r\nLeft=10\r\nTop=10\r\nWidth=500\r\nHeight=600\r\nMemoHeight=200\r\n");
    {
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.TreeView()->height(), 200);
        QSplitter* splitter = window.Splitter();
        splitter->setSizes({150, splitter->height() - splitter->handleWidth() - 150});
        QVERIFY(window.close());
    }
    QSettings stored(inst.Dir() + ini, QSettings::IniFormat);
    QCOMPARE(stored.value("Fenster/MemoHeight").toInt(), 150);
}

void TestWindowShell::busyState() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.TreeView()->setFocus();
    QTRY_VERIFY(window.TreeView()->hasFocus());
    window.SetBusy(true);
    QVERIFY(window.ShellStart());
    QVERIFY(!window.centralWidget()->isEnabled());
    QVERIFY(!window.menuBar()->isEnabled());
    // A message shown while busy can be answered.
    QDialog message(&window);
    QVERIFY(message.isEnabled());
    QCOMPARE(window.StatusBar()->StatusText(), QString("In Arbeit ..."));
    QVERIFY(!window.TrayIcon()->MenuAttached());
    window.SetBusy(true); // does not nest
    window.SetBusy(false);
    QVERIFY(!window.ShellStart());
    QVERIFY(window.centralWidget()->isEnabled());
    QCOMPARE(window.StatusBar()->StatusText(), QString());
    QVERIFY(window.TrayIcon()->MenuAttached());
    QVERIFY(!QApplication::overrideCursor());
    // The keyboard goes on where it was (Enter on an entry, then the arrow keys).
    QVERIFY(window.TreeView()->hasFocus());
    window.close();
}

void TestWindowShell::minimiseAndCloseToTray() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    window.TrayIcon()->AssumeAvailable(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy closed(&window, &Tfrmkor::Closed);

    // Minimising hides regardless of the option.
    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!window.isVisible());
    window.ShowMainWindow();
    QVERIFY(window.isVisible());
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));

    // The close button hides when "Minimize to TNA" is on.
    window.Session().UserPar.FMiniToTray = true;
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(closed.count(), 0);

    // "Beenden" still ends the program.
    window.ShowMainWindow();
    window.MenuDateiBeendenClick();
    QCOMPARE(closed.count(), 1);
}

void TestWindowShell::closeWithoutTrayRunsTheCloseQuery() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QSignalSpy closed(&window, &Tfrmkor::Closed);
    // Without a notification area the window could not come back: closing closes.
    window.Session().UserPar.FMiniToTray = true;
    QVERIFY(window.close());
    QCOMPARE(closed.count(), 1);
}

void TestWindowShell::trayMenu() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    TkorTrayIcon* tray = window.TrayIcon();
    QStringList items;
    for (QAction* a : tray->TrayMenuPopup()->actions())
        items << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(items, QStringList({"-", "kor Information", "Anzeigen", "Beenden"}));
    tray->SetTrayMenuItemsVisible(false);
    for (QAction* a : tray->TrayMenuPopup()->actions())
        QVERIFY(!a->isVisible());
    // The menu brings its fixed items back whenever it closes.
    emit tray->TrayMenuPopup()->aboutToHide();
    for (QAction* a : tray->TrayMenuPopup()->actions())
        QVERIFY(a->isVisible());

    // A left click on the icon shows the window.
    window.hide();
    emit window.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(window.isVisible());

    window.hide();
    tray->PopupShow()->trigger();
    QVERIFY(window.isVisible());

    window.hide();
    TAboutReader about;
    tray->PopupInfo()->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(about.Labels.contains("kor 3"));

    QSignalSpy closed(&window, &Tfrmkor::Closed);
    window.Session().UserPar.FMiniToTray = true;
    tray->AssumeAvailable(true);
    tray->PopupBeenden()->trigger();
    QCOMPARE(closed.count(), 1);
}

void TestWindowShell::hotKeyToggles() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    window.hide();
    window.HotKeyHotKey();
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.HotKeyHotKey();
    QVERIFY(!window.isVisible());
    window.close();
}

void TestWindowShell::helpContexts() {
    TPortableTree inst;
    Tfrmkor window(inst.Exe());
    QList<QUrl> opened;
    window.SetUrlOpener([&](const QUrl& url) { opened << url; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    window.TreeView()->setFocus();
    QTest::keyClick(window.TreeView(), Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last().fragment(), QString("10"));
    QCOMPARE(opened.last().toLocalFile(), window.Session().SystemPar.VarFileNameHelp);

    // F1 inside an open menu of the menu bar.
    QMenu* datei = window.menuBar()->actions().first()->menu();
    datei->popup(window.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(datei));
    QTest::keyClick(datei, Qt::Key_F1);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last().fragment(), QString("12"));
    datei->close();

    QCOMPARE(HelpContextOf(window.TrayIcon()->TrayMenuPopup()), 16);
    QCOMPARE(HelpUrl("/x/kor.html", 11).toString(), QString("file:///x/kor.html#11"));

    // "Inhalt" opens the page at the main window's topic.
    QMenu* hilfe = window.menuBar()->actions().at(2)->menu();
    hilfe->actions().first()->trigger();
    QCOMPARE(opened.last().fragment(), QString("10"));
    window.close();
}

void TestWindowShell::aboutDialog() {
    TPortableTree inst;
    inst.Put("System/Texte/Update.rtf", "{\\rtf1\\ansi Neu in dieser Version: M\\'e4rz\\par}");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(inst.Dir() + "System/Bilder/korlogo.bmp"));
    Tfrmkor window(inst.Exe());
    TAboutReader about;
    window.MainMenuHilfeInformationClick();
    QVERIFY(about.Labels.contains("kor 3"));
    QVERIFY(about.Labels.contains(window.Session().SystemPar.VarPgmVersion));
    QVERIFY(about.HasPicture);
    QCOMPARE(about.UpdateText.trimmed(), QString("Neu in dieser Version: März"));
    window.close();
}

void TestWindowShell::secondInstanceRaisesTheFirst() {
    TPortableTree inst;
    qputenv("XDG_RUNTIME_DIR", inst.Path().toUtf8());
    TSingleInstance first;
    QVERIFY(!first.ElOneInstanceExists());
    QVERIFY(first.Listen());
    Tfrmkor window(inst.Exe());
    connect(&first, &TSingleInstance::RaiseRequested, &window, &Tfrmkor::ShowMainWindow);
    QVERIFY(!window.isVisible());

    TSingleInstance second;
    QVERIFY(second.ElOneInstanceExists());
    QTRY_VERIFY(window.isVisible());
    window.close();
}

void TestWindowShell::secondProcessEnds() {
    TTestEnv env;
    qputenv("XDG_RUNTIME_DIR", env.Path().toUtf8());
    TSingleInstance first;
    QVERIFY(first.Listen());
    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);

    // The real program, started a second time, asks the first to show itself and ends.
    QProcess second;
    second.start(QStringLiteral(KOR_PORTABLE_DIR "/kor"));
    QVERIFY(second.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 120000);
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(120000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
}

QTEST_MAIN(TestWindowShell)
#include "tst_windowshell.moc"
