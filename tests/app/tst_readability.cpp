// What a user meets first: note text, the selected row and the notes toolbar's icons stand
// out in every appearance, with the icon theme installed and without any, and the standard
// font of a new user is black whatever look was on screen while the program started.

#include "Pixels.h"
#include "PortableTree.h"

#include "appearance/Appearance.h"
#include "icons/IconTheme.h"
#include "main/Tfrmkor.h"
#include "notes/NotesPane.h"
#include "notes/PluginRichEditPopUp.h"
#include "notes/StdMemo.h"
#include "settings/QZIniFile.h"
#include "tree/TreeModel.h"

#include <QIcon>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

namespace {

const QString NoteText = QStringLiteral("Hallo Welt HHHH llll");

// A portable installation with a writable list "Projekte" holding the note "Angebot", and the
// user's settings file with the given appearance and standard font colour (none: not stored).
struct TInstallation : TPortableTree {
    explicit TInstallation(const QString& darstellung, const QString& color = {}) {
        GrantLists({"Projekte=Schreiben"});
        Put("User/Listen/Std-Projekte.Liste",
            "*EndEntry\r\nKurzInfo=Angebot\r\nArt     =240\r\n*EndEntry\r\n");
        QString ini = "[Allgemein]\r\nDarstellung=" + darstellung + "\r\n";
        if (!color.isEmpty())
            ini += "[StandardFont]\r\nName=Tahoma\r\nColor=" + color + "\r\nHeight=-13\r\n";
        Put("User/Ini-User/" + TLinuxPlatform().LoginName() + ".INI", ini.toUtf8());
    }
    QString UserIni() const { return UserDir() + "Ini-User/" + TLinuxPlatform().LoginName() + ".INI"; }
};

// The look the main routine puts on before the window exists.
struct TStartUpLook {
    TStartUpLook() { TAppearance::ApplyStyle("Carbon"); }
};

// The program started as its main routine does, with the note selected.
struct TStarted : TStartUpLook {
    Tfrmkor Window;
    QModelIndex Note;

    explicit TStarted(const TInstallation& inst) : Window(inst.Exe()) {
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        for (int i = 0; i < Window.Model()->rowCount(); ++i) {
            const QModelIndex list = Window.Model()->index(i, 0);
            if (list.data().toString() == "Projekte")
                Note = Window.Model()->index(0, 0, list);
        }
        QVERIFY(Note.isValid());
        Window.TreeView()->setCurrentIndex(Note);
    }
    TStdMemo* Memo() const { return Window.Notes()->StdMemo(); }
    void FocusNote() {
        Memo()->setFocus();
        QTRY_VERIFY(Memo()->hasFocus());
    }
};

// Every appearance a user can choose, light ones first.
const char* const Looks[] = {"hell", "Aqua Light Slate", "Windows11 Modern Dark", "Carbon", "Cobalt XEMedia"};

// No icon theme at all: what a session without a desktop offers.
void NoIconTheme() {
    QIcon::setFallbackThemeName(QString());
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
}

} // namespace

class TestReadability : public QObject {
    Q_OBJECT
private slots:
    void noteTextStandsOut_data();
    void noteTextStandsOut();
    void newUserGetsBlackStandardFont();
    void selectedRowStandsOut_data();
    void selectedRowStandsOut();
    void editToolbarIconsStandOut_data();
    void editToolbarIconsStandOut();
};

void TestReadability::noteTextStandsOut_data() {
    QTest::addColumn<QString>("darstellung");
    QTest::addColumn<QString>("color"); // stored standard font colour; empty: a new user
    for (const char* d : Looks)
        QTest::newRow(d) << QString(d) << QString();
    QTest::newRow("black in a dark look") << "Carbon"
                                          << "0";
    QTest::newRow("white from a dark look, now light") << "hell"
                                                       << "16777215";
    // What a former start-up wrote: the start-up look's light grey.
    QTest::newRow("light grey in a light look") << "hell"
                                                << "15658734";
    QTest::newRow("light grey in Aqua") << "Aqua Light Slate"
                                        << "15658734";
}

void TestReadability::noteTextStandsOut() {
    QFETCH(QString, darstellung);
    QFETCH(QString, color);
    const TInstallation inst(darstellung, color);
    TStarted app(inst);
    app.FocusNote();
    QTest::keyClicks(app.Memo(), NoteText);
    QCOMPARE(app.Memo()->toPlainText(), NoteText);
    // The caret must not count as text.
    app.Window.TreeView()->setFocus();
    QTRY_VERIFY(!app.Memo()->hasFocus());

    const QImage shot = app.Memo()->viewport()->grab().toImage();
    const QColor background = Pixels::Background(shot, shot.rect());
    QCOMPARE(background, app.Memo()->palette().color(QPalette::Base));
    const double contrast = Pixels::StrongestContrast(shot, shot.rect(), background);
    QVERIFY2(contrast >= Legibility::TextContrast,
             qPrintable(QString("text on %1: %2").arg(background.name()).arg(contrast)));
}

void TestReadability::newUserGetsBlackStandardFont() {
    TPortableTree inst;
    for (int start = 1; start <= 2; ++start) {
        TAppearance::ApplyStyle("Carbon");
        Tfrmkor window(inst.Exe());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A new user's look is the plain light one: black text.
        QCOMPARE(window.Notes()->StdMemo()->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(window.close());
        const TQZIniFile ini(inst.UserDir() + "Ini-User/" + TLinuxPlatform().LoginName() + ".INI", false);
        QVERIFY2(ini.SectionExists("StandardFont"), qPrintable(QString("start %1").arg(start)));
        QCOMPARE(ini.ReadInteger("StandardFont", "Color", -1), 0);
    }
}

void TestReadability::selectedRowStandsOut_data() {
    QTest::addColumn<QString>("darstellung");
    QTest::addColumn<QString>("focus"); // where the user works: "tree", "note", "other window"
    for (const char* d : Looks)
        for (const char* focus : {"tree", "note", "other window"})
            QTest::addRow("%s, %s", d, focus) << QString(d) << QString(focus);
}

void TestReadability::selectedRowStandsOut() {
    QFETCH(QString, darstellung);
    QFETCH(QString, focus);
    const TInstallation inst(darstellung);
    TStarted app(inst);
    QTreeView* view = app.Window.TreeView();
    QWidget other;
    if (focus == "tree") {
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
    } else if (focus == "note") {
        app.FocusNote();
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!app.Window.isActiveWindow());
    }
    QVERIFY(view->selectionModel()->isSelected(app.Note));

    const QImage shot = view->viewport()->grab().toImage();
    // The label, right of the node's picture.
    const QRect row = view->visualRect(app.Note);
    const QRect label = row.adjusted(view->iconSize().width() + 6, 0, 0, 0);
    const QColor background = Pixels::Background(shot, row);
    // The selection's colour, shaded by the style.
    QVERIFY(Legibility::Contrast(background, view->palette().color(QPalette::Highlight)) < 1.3);
    const double contrast = Pixels::StrongestContrast(shot, label, background);
    QVERIFY2(contrast >= Legibility::TextContrast,
             qPrintable(QString("selected text on %1: %2").arg(background.name()).arg(contrast)));
}

void TestReadability::editToolbarIconsStandOut_data() {
    QTest::addColumn<QString>("darstellung");
    QTest::addColumn<bool>("installedTheme");
    for (const bool theme : {false, true})
        for (const char* d : Looks)
            QTest::addRow("%s, %s", d, theme ? "installed icon theme" : "no icon theme")
                << QString(d) << theme;
}

void TestReadability::editToolbarIconsStandOut() {
    QFETCH(QString, darstellung);
    QFETCH(bool, installedTheme);
    NoIconTheme();
    if (installedTheme)
        TIconTheme::Install();
    const TInstallation inst(darstellung);
    TStarted app(inst);
    app.FocusNote();
    QToolBar* toolbar = app.Window.Notes()->RichEdToolbar();
    QVERIFY(toolbar->isVisible());
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QWidget* button = toolbar->widgetForAction(action);
        const QImage shot = button->grab().toImage();
        const QColor background = Pixels::Background(shot, shot.rect());
        // A few pixels' worth of strokes clearly apart from the toolbar, as a thin "•" has.
        const int strokes =
            Pixels::CountStandingOut(shot, shot.rect(), background, Legibility::GraphicContrast);
        QVERIFY2(strokes >= 8, qPrintable(QString("%1 on %2: %3 pixels stand out")
                                              .arg(action->objectName(), background.name())
                                              .arg(strokes)));
    }
    // Copy, paste and print are pictures of their own, not the empty box of a missing glyph.
    const auto picture = [&](const char* name) {
        return app.Window.Notes()->PopUp()->Action(name)->icon().pixmap(toolbar->iconSize()).toImage();
    };
    const QImage copy = picture("CopyButton"), paste = picture("PasteButton"),
                 print = picture("RichEdPopUpMenPrint");
    QVERIFY(copy != paste);
    QVERIFY(copy != print);
    QVERIFY(paste != print);
    NoIconTheme();
}

QTEST_MAIN(TestReadability)
#include "tst_readability.moc"
