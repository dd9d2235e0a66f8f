// The settings dialog offscreen: options, external programs, the user directory, and the
// lists, groups, users and rights of an administrator.
#include "LauncherFixture.h"
#include "TestFiles.h"

#include "widgets/CollapsibleGroup.h"
#include "dialogs/FrmOption.h"
#include "dialogs/FrmOptionListen.h"
#include "settings/QZIniFile.h"
#include "settings/Themes.h"
#include "settings/UserOptions.h"
#include "settings/UserPar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

using B = TRechteBaum;

// The rights file: group Team may write Projekte, anna belongs to Team, bert to no group, and anna
// holds the administrative right.
const QByteArray Sample = "[@Team]\r\nProjekte=Schreiben\r\n\r\n"
                          "[anna]\r\n@Gruppe1=Team\r\n@AnzahlGruppen=1\r\n\r\n"
                          "[bert]\r\n@AnzahlGruppen=0\r\n\r\n"
                          "[\\administrative Rechte]\r\n\\anna=1\r\n";

// anna, administrator, with the lists Archiv and Projekte, the group Team and the user bert.
struct TFixture : TLauncherFixture {
    // The fixture owns the user settings and themes; Apply writes changes into them and reports
    // each application through Changed.
    TUserPar UserPar;
    TThemes Themes;
    TSettingsApply Apply{UserPar, Themes};
    // One element per Changed signal, so the tests can tell one combined announcement from
    // several.
    QList<TSettingsChanges> Announced;
    // Open replaces the dialog held here, destroying any earlier one.
    std::unique_ptr<TfrmOption> Dialog;

    // admin sets FWartung; without it the system groups are expected to stay hidden.
    explicit TFixture(bool admin = true) {
        // The paths must be set before the files are written and before any dialog is opened, as
        // the dialog reads them when it is built.
        SysPar.SetPathUser(Env.Path() + "/User");
        SysPar.SetUser("anna");
        SysPar.VarFileNameSysIni = Env.Path() + "/User/Ini/System.INI";
        // The two lists exist as files, so the list tree shows two top-level items.
        for (const char* list : {"Archiv", "Projekte"})
            Env.WriteFile(QString("User/Listen/Std-%1.Liste").arg(list), ListWith(list));
        Env.WriteFile("User/Ini/Rechte.INI", Sample);
        UserPar.FWartung = admin;
        // All four option groups are stored as open, so each starts open unless a test changes the
        // value.
        UserPar.FVisibleOptionGroup = og_UserAllgemein | og_UserApps | og_SysAllgemein | og_SysListen;
        Apply.SetLauncher(&Launcher());
        QObject::connect(&Apply, &TSettingsApply::Changed, [this](TSettingsChanges w) { Announced << w; });
    }
    // The optional notice is handed to the dialog as the text beside the hot-key field.
    TfrmOption& Open(const QString& hotKeyNotice = {}) {
        Dialog = std::make_unique<TfrmOption>(
            TfrmOption::TServices{SysPar, UserPar, Themes, Apply, Ui, {}, hotKeyNotice});
        Dialog->show();
        return *Dialog;
    }
    // Looks a widget up by its object name; nullptr if there is none.
    template <typename T> T* Find(const char* name) const {
        return Dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Reads the rights file as bytes, so a comparison with Sample proves it was not rewritten.
    QByteArray Rechte() const { return ReadAll(SysPar.VarFileNameRechteIni); }
    TOptionListen& Listen() const { return *Dialog->Listen(); }
};

// Drags the node onto the row of `target` in its tree, as the mouse does it.
bool DropOn(TOptionListen& listen, const TRechteKnoten& source, const TRechteKnoten& target) {
    // The tree of the target's kind is used, so a drop can only go into the tree that shows the
    // target.
    QTreeWidget* tree = listen.Tree(target.Baum);
    QTreeWidgetItem* item = listen.ItemOf(target);
    // A node with no row in the tree cannot be a drop target.
    if (!item)
        return false;
    const QPoint at = tree->visualItemRect(item).center();
    // The mime data is owned here and freed after the three events, once nothing refers to it.
    std::unique_ptr<QMimeData> mime(TOptionListen::MimeOf(source));
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &move);
    // A refused move means the tree would not accept the drop there, and the drop is not sent at
    // all.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree->viewport(), &drop);
    return drop.isAccepted();
}

} // namespace

class TestFrmOption : public QObject {
    Q_OBJECT
private slots:
    void layoutForAnAdministrator();
    void optionTickedAndOk();
    void abbruchLeavesEverything();
    void uebernehmenWritesBeforeClosing();
    void openGroupsAreStored();
    void hotKeyField();
    void externalProgramsOnAPrivateCopy();
    void newListWithWriteRightForAGroup();
    void userWithAnAlias();
    void popupOfTheTrees();
    void nonAdministratorChangesNoRights();
    void failedRightsWriteKeepsTheDialogOpen();
    void userDirectoryForTheNextStart();
};

void TestFrmOption::layoutForAnAdministrator() {
    TFixture f;
    TfrmOption& d = f.Open();
    QCOMPARE(d.windowTitle(), QString("kor Einstellungen"));
    QVERIFY(d.minimumWidth() >= 650 && d.minimumHeight() >= 480);
    QVERIFY(d.width() >= 650 && d.height() >= 480);
    QStringList groups;
    // Only the groups that are shown are collected, in the order of their indices 0 to 3.
    for (int i = 0; i < 4; ++i)
        if (d.Group(i)->isVisible())
            groups << d.Group(i)->Header()->text();
    QCOMPARE(groups, QStringList({"Allgemeine Einstellungen", "Externe Programme", "Systemeinstellungen",
                                  "Systemeinstellungen Konfiguration Listen"}));
    QCOMPARE(d.tsUserPar()->count(), 8);
    QCOMPARE(d.tsUserPar()->item(6)->text(), QString("kor bei der Anmeldung am Desktop starten"));
    QCOMPARE(f.Find<QComboBox>("tsUserDarstellung")->count(), 6);
    QCOMPARE(f.Find<QComboBox>("tsUserImageSize")->currentText(), QString("Icons kleiner"));
    QCOMPARE(f.Find<QCheckBox>("tsListenCbListDirect")->text(), QString("Rechte für anna setzen"));
    QVERIFY(f.Find<QCheckBox>("tsListenCbListDirect")->isChecked());
    QCOMPARE(f.Find<QTabBar>("frmOptionSysTCExtPgm")->count(), 3);
    QCOMPARE(f.Find<QTreeWidget>("tsListenListe")->topLevelItemCount(), 2);
    QCOMPARE(f.Find<QTreeWidget>("tsListenUser")->topLevelItem(0)->text(0), QString("anna"));
    QCOMPARE(f.Find<QComboBox>("tsListenUserWie")->count(), 3);
    // The apply button stays disabled until something changes.
    QVERIFY(!d.btnSave()->isEnabled());
    // The buttons' hints.
    QCOMPARE(d.btnOK()->toolTip(), QString("Fenster schließen und Änderungen übernehmen"));
    QCOMPARE(d.btnAbbruch()->toolTip(), QString("Fenster schließen und Änderungen verwerfen"));
    // Opening the dialog raised no message.
    QCOMPARE(f.Ui.Count(), 0);
    // OK without any change writes nothing and reloads nothing.
    d.btnOK()->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(f.Announced.isEmpty());
    QCOMPARE(f.Rechte(), Sample);
}

void TestFrmOption::optionTickedAndOk() {
    TFixture f;
    TfrmOption& d = f.Open();
    d.tsUserPar()->item(TUserOptions::AutoSaveList)->setCheckState(Qt::Checked);
    // The NoMoveQuestion option is stored inverted: ticking it clears FAskForMove.
    d.tsUserPar()->item(TUserOptions::NoMoveQuestion)->setCheckState(Qt::Checked);
    QVERIFY(d.btnSave()->isEnabled());
    d.btnOK()->click();
    QVERIFY(!d.isVisible());
    QVERIFY(f.UserPar.FAutoSaveList);
    QVERIFY(!f.UserPar.FAskForMove);
    // Ticking two options gives a single Options announcement.
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::Options});
    QCOMPARE(f.Rechte(), Sample);
}

void TestFrmOption::abbruchLeavesEverything() {
    // Cancel and Escape are both checked, each with a fresh fixture, dialog and files.
    for (bool escape : {false, true}) {
        TFixture f;
        TfrmOption& d = f.Open();
        const TUserOptions before = TUserOptions::Of(f.UserPar, f.Themes, &f.Launcher());
        d.tsUserPar()->item(TUserOptions::ShowCmd)->setCheckState(Qt::Unchecked);
        f.Find<QComboBox>("tsUserDarstellung")->setCurrentIndex(4);
        f.Find<QLineEdit>("frmOptionSysEdBez")->setText("Anders");
        // Adding a group changes the rights in memory only; the cancel must keep it out of the
        // file.
        f.Listen().NameField(B::Gruppe)->setText("Neu");
        f.Listen().AddButton(B::Gruppe)->click();
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.btnAbbruch()->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The options read back from the settings equal those taken before the changes.
        QCOMPARE(TUserOptions::Of(f.UserPar, f.Themes, &f.Launcher()), before);
        QCOMPARE(f.Rechte(), Sample);
        QVERIFY(f.Announced.isEmpty());
    }
}

void TestFrmOption::uebernehmenWritesBeforeClosing() {
    TFixture f;
    TfrmOption& d = f.Open();
    f.Find<QLineEdit>("frmOptionSysEdBez")->setText("Mein Editor");
    f.Find<QComboBox>("tsUserImageSize")->setCurrentIndex(1);
    f.Listen().NameField(B::Gruppe)->setText("Buero");
    // Return in the name field adds the group just as the add button does.
    QTest::keyClick(f.Listen().NameField(B::Gruppe), Qt::Key_Return);
    QVERIFY(d.btnSave()->isEnabled());
    // Apply writes and applies everything but keeps the dialog open, and the button is disabled
    // again.
    d.btnSave()->click();
    QVERIFY(d.isVisible());
    QVERIFY(!d.btnSave()->isEnabled());
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Editor).Name, QString("Mein Editor"));
    QCOMPARE(TQZIniFile(f.Ini, false).ReadString("Externe-Programme_EDITOR", "Name", {}),
             QString("Mein Editor"));
    // Image size index 1 is stored as 24.
    QCOMPARE(f.UserPar.FImageSize, 24);
    // The new group is written before Team, with an empty section.
    QVERIFY(f.Rechte().startsWith("[@Buero]\r\n\r\n[@Team]"));
    // One announcement, the rights with it.
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::ExternalPrograms |
                                                  TSettingsChange::ImageSize | TSettingsChange::Rights});
    // Closing afterwards applies nothing more.
    d.btnAbbruch()->click();
    // Only the Apply announcement is recorded; the cancel after it applies nothing.
    QCOMPARE(f.Announced.size(), 1);
}

void TestFrmOption::openGroupsAreStored() {
    TFixture f;
    // An empty set of open groups is the case in which the dialog opens the general group by
    // itself.
    f.UserPar.FVisibleOptionGroup = {};
    TfrmOption& d = f.Open();
    // Nothing stored open: the general group opens.
    QVERIFY(d.Group(0)->IsOpen());
    QVERIFY(!d.Group(1)->IsOpen() && !d.Group(2)->IsOpen() && !d.Group(3)->IsOpen());
    // A header click toggles its group: group 0 closes, group 3 opens.
    d.Group(0)->Header()->click();
    d.Group(3)->Header()->click();
    d.move(60, 70);
    d.btnAbbruch()->click();
    // The groups are stored on cancel as well, as a set and under their names.
    QCOMPARE(f.UserPar.FVisibleOptionGroup, TOptionGroups(og_SysListen));
    QCOMPARE(f.UserPar.GetVisibleOptionGroupNames(), QString("og_SysListen"));
    // The window position is stored too.
    QCOMPARE(f.UserPar.FWindowOption.topLeft(), d.geometry().topLeft());
    TfrmOption& again = f.Open();
    // A second dialog opens with the groups as they were stored.
    QVERIFY(!again.Group(0)->IsOpen() && again.Group(3)->IsOpen());
}

void TestFrmOption::hotKeyField() {
    TFixture f;
    f.UserPar.FHotKey = 0x4000 | 0x70; // Ctrl+F1
    TfrmOption& d = f.Open("Der globale Hotkey steht nur unter X11 zur Verfügung.");
    auto* field = f.Find<QKeySequenceEdit>("tsUserHotkey");
    auto* notice = f.Find<QLabel>("tsUserHotkeyHinweis");
    QCOMPARE(field->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QString("Der globale Hotkey steht nur unter X11 zur Verfügung."));
    // One combination, converted into the stored code.
    field->setKeySequence(
        QKeySequence(QKeyCombination(Qt::CTRL | Qt::ALT | Qt::Key_K), QKeyCombination(Qt::Key_L)));
    QCOMPARE(field->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    // A key the code cannot hold is refused and said.
    field->setKeySequence(QKeySequence(Qt::META | Qt::Key_K));
    QVERIFY(field->keySequence().isEmpty());
    QCOMPARE(notice->text(), QString("Diese Taste kann nicht als globaler Hotkey verwendet werden."));
    field->setKeySequence(QKeySequence(Qt::SHIFT | Qt::Key_F12));
    d.btnOK()->click();
    // Shift+F12 is stored as the code the test expects, and only the hot key is announced.
    QCOMPARE(f.UserPar.FHotKey, 0x2000 | 0x7B);
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::HotKey});
}

void TestFrmOption::externalProgramsOnAPrivateCopy() {
    TFixture f;
    // A copy of the launcher's editor program is kept to show the launcher is not touched before
    // OK.
    const TPgmExternArt editor = f.Launcher().Pgm(TPgmExtern::Editor);
    TfrmOption& d = f.Open();
    auto* tabs = f.Find<QTabBar>("frmOptionSysTCExtPgm");
    auto* path = f.Find<QLineEdit>("frmOptionSysEdName");
    auto* name = f.Find<QLineEdit>("frmOptionSysEdBez");
    QCOMPARE(path->text(), editor.Pfad);
    name->setText("Kate");
    tabs->setCurrentIndex(2);
    // Tabs hold separate programs: tab 2 shows the Command program, tab 0 the editor, and the
    // editor's edited name survives the switch.
    QCOMPARE(name->text(), f.Launcher().Pgm(TPgmExtern::Command).Name);
    tabs->setCurrentIndex(0);
    QCOMPARE(name->text(), QString("Kate"));
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Editor), editor);

    // "...": a chosen program replaces the path; the filter offers its kind and all files.
    path->setText("/opt/edit/kate.AppImage");
    f.Ui.AnswerFiles({"/usr/bin/kate"});
    f.Find<QToolButton>("frmOptionSysbtnName")->click();
    QCOMPARE(path->text(), QString("/usr/bin/kate"));
    // The filter offers the suffix of the current path plus all files, and the dialog opens on the
    // current path.
    QCOMPARE(f.Ui.FileDialogs().last().Filter, QString(".AppImage-Dateien (*.AppImage);;Alle Dateien (*)"));
    QCOMPARE(f.Ui.FileDialogs().last().FileName, QString("/opt/edit/kate.AppImage"));
    f.Find<QToolButton>("frmOptionSysbtnName")->click(); // cancelled: nothing changes
    QCOMPARE(path->text(), QString("/usr/bin/kate"));
    // /usr/bin/kate has no suffix, so only "Alle Dateien (*)" is offered.
    QCOMPARE(f.Ui.FileDialogs().last().Filter, QString("Alle Dateien (*)"));

    // The defaults, after the question.
    f.Ui.Answer(DlgResult::No);
    f.Find<QPushButton>("frmOptionSysbtnReload")->click();
    QCOMPARE(path->text(), QString("/usr/bin/kate"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Einstellungen zurücksetzen"));
    QCOMPARE(f.Ui.Last().Text, QString("Sollen die Einstellungen\r\nEditor\r\nzurückgesetzt werden?"));
    // The second reset click restores the editor's default path and name.
    f.Find<QPushButton>("frmOptionSysbtnReload")->click();
    QCOMPARE(path->text(), f.Launcher().PgmDefault(TPgmExtern::Editor).Pfad);
    QCOMPARE(name->text(), f.Launcher().PgmDefault(TPgmExtern::Editor).Name);
    tabs->setCurrentIndex(1);
    name->setText("Dolphin");
    d.btnOK()->click();
    // Tab 1 holds the file manager; OK applies every tab's changes together, including the
    // editor's reset to its defaults.
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::DateiManager).Name, QString("Dolphin"));
    QCOMPARE(f.Launcher().Pgm(TPgmExtern::Editor), f.Launcher().PgmDefault(TPgmExtern::Editor));
}

void TestFrmOption::newListWithWriteRightForAGroup() {
    TFixture f;
    TfrmOption& d = f.Open();
    TOptionListen& l = f.Listen();
    // The add button stays disabled while the name field is empty.
    QVERIFY(!l.AddButton(B::Liste)->isEnabled());
    // The name is trimmed and inner runs of spaces collapse: "  Neue   Liste " becomes "Neue
    // Liste", which is also the name of the list file.
    l.NameField(B::Liste)->setText("  Neue   Liste ");
    QVERIFY(l.AddButton(B::Liste)->isEnabled());
    l.AddButton(B::Liste)->click();
    // The name field is cleared after adding, and the list file is created at once rather than on
    // OK.
    QVERIFY(l.NameField(B::Liste)->text().isEmpty());
    QVERIFY(QFileInfo::exists(f.SysPar.VarPathListen + "Std-Neue Liste.Liste"));
    QVERIFY(l.ItemOf({B::Liste, "Neue Liste", 0, {}}));
    // The creator got the write right.
    QVERIFY(l.ItemOf({B::Anwender, "anna", RechteImage::Liste, "Neue Liste"}));
    // Dragged onto the group: the group may write it; a second time nothing happens.
    QVERIFY(DropOn(l, {B::Liste, "Neue Liste", 0, {}}, {B::Gruppe, "Team", 0, {}}));
    QTreeWidgetItem* right = l.ItemOf({B::Gruppe, "Team", RechteImage::Liste, "Neue Liste"});
    QVERIFY(right);
    QCOMPARE(right->text(0), QString("Neue Liste=Schreiben"));
    QVERIFY(!DropOn(l, {B::Liste, "Neue Liste", 0, {}}, {B::Gruppe, "Team", 0, {}}));
    // Nothing is dropped onto the list tree, nothing taken from the user tree.
    QVERIFY(!DropOn(l, {B::Liste, "Archiv", 0, {}}, {B::Liste, "Projekte", 0, {}}));
    QVERIFY(
        !DropOn(l, {B::Anwender, "anna", RechteImage::Liste, "Neue Liste"}, {B::Anwender, "bert", 0, {}}));
    d.btnOK()->click();
    QVERIFY(!d.isVisible());
    // Within a section the list rights are written in name order, so "Neue Liste" comes before
    // "Projekte"; in anna's section it goes before @AnzahlGruppen.
    QVERIFY(f.Rechte().startsWith("[@Team]\r\nNeue Liste=Schreiben\r\nProjekte=Schreiben\r\n\r\n"
                                  "[anna]\r\n@Gruppe1=Team\r\nNeue Liste=Schreiben\r\n@AnzahlGruppen=1\r\n"));
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::Rights});
}

void TestFrmOption::userWithAnAlias() {
    TFixture f;
    TfrmOption& d = f.Open();
    TOptionListen& l = f.Listen();
    QVERIFY(l.Select({B::Anwender, "bert", 0, {}}));
    QVERIFY(l.tsListenOnContextPopUp(B::Anwender));
    QVERIFY(l.PopUpAction(TOptionListen::PopUpRen)->isVisible());
    l.PopUpAction(TOptionListen::PopUpRen)->trigger();
    QTreeWidget* tree = l.Tree(B::Anwender);
    QLineEdit* editor = nullptr;
    // The inline editor appears in the viewport only after the rename action, so the test waits
    // for it.
    QTRY_VERIFY((editor = tree->viewport()->findChild<QLineEdit*>()) != nullptr);
    // "name=alias" sets the alias while keeping the user name.
    editor->setText("bert=Buero");
    QTest::keyClick(editor, Qt::Key_Return);
    // The rename is taken once the editor has closed.
    QTRY_COMPARE(d.Editor()->Daten().FindAnwender("bert")->Alias, QString("Buero"));
    QCOMPARE(l.ItemOf({B::Anwender, "bert", 0, {}})->text(0), QString("bert=Buero"));
    // A name that is taken goes back.
    QVERIFY(!l.tsListenEdited({B::Anwender, "bert", 0, {}}, "Anna"));
    QCOMPARE(f.Ui.Last().Instruction, QString("Doppelte Bezeichnung"));
    QCOMPARE(l.ItemOf({B::Anwender, "bert", 0, {}})->text(0), QString("bert=Buero"));
    d.btnOK()->click();
    // The alias is written as a "|Alias" line in the user's section.
    QVERIFY(f.Rechte().contains("[bert]\r\n|Alias=Buero\r\n@AnzahlGruppen=0\r\n"));
}

void TestFrmOption::popupOfTheTrees() {
    TFixture f;
    f.Open();
    TOptionListen& l = f.Listen();
    // Lists the visible popup actions: "+" marks a checked one, "-" a disabled one, and they are
    // joined with ", ".
    const auto visible = [&l] {
        QStringList out;
        for (auto item : {TOptionListen::PopUpWrite, TOptionListen::PopUpAdmin, TOptionListen::PopUpRen,
                          TOptionListen::PopUpDel}) {
            QAction* a = l.PopUpAction(item);
            if (a->isVisible())
                out << a->text() + (a->isChecked() ? "+" : "") + (a->isEnabled() ? "" : "-");
        }
        return out.join(", ");
    };
    // Without a selected node no menu.
    QVERIFY(!l.tsListenOnContextPopUp(B::Gruppe));
    QVERIFY(l.Select({B::Anwender, "anna", 0, {}}));
    QVERIFY(l.tsListenOnContextPopUp(B::Anwender));
    // anna's administrative right shows as checked, and deleting her is disabled.
    QCOMPARE(visible(), QString("Administrative Rechte+, Eintrag umbenennen, Eintrag löschen-"));
    l.Tree(B::Gruppe)->expandAll();
    QVERIFY(l.Select({B::Gruppe, "Team", RechteImage::Liste, "Projekte"}));
    QVERIFY(l.tsListenOnContextPopUp(B::Gruppe));
    QCOMPARE(visible(), QString("Schreibrechte+, Eintrag löschen"));
    // "Schreibrechte" twice: Lesen, then Schreiben again.
    l.PopUpAction(TOptionListen::PopUpWrite)->trigger();
    QCOMPARE(l.ItemOf({B::Gruppe, "Team", RechteImage::Liste, "Projekte"})->text(0),
             QString("Projekte=Lesen"));
    QVERIFY(l.tsListenOnContextPopUp(B::Gruppe));
    l.PopUpAction(TOptionListen::PopUpWrite)->trigger();
    QCOMPARE(l.ItemOf({B::Gruppe, "Team", RechteImage::Liste, "Projekte"})->text(0),
             QString("Projekte=Schreiben"));
    // Del on the tree asks and removes.
    QVERIFY(l.Select({B::Anwender, "bert", 0, {}}));
    // The Delete key has to reach the tree, which needs the dialog active and the tree focused.
    f.Dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Dialog.get()));
    l.Tree(B::Anwender)->setFocus();
    // The question is answered through Ui, and bert is removed and Apply enabled.
    QTest::keyClick(l.Tree(B::Anwender), Qt::Key_Delete);
    QCOMPARE(f.Ui.Last().Instruction, QString("Eintrag löschen"));
    QVERIFY(!l.ItemOf({B::Anwender, "bert", 0, {}}));
    QVERIFY(f.Dialog->btnSave()->isEnabled());
}

void TestFrmOption::nonAdministratorChangesNoRights() {
    TFixture f(false);
    // Without a rights file and without FWartung, the dialog must not ask about the file or create
    // it.
    QVERIFY(QFile::remove(f.SysPar.VarFileNameRechteIni));
    TfrmOption& d = f.Open();
    QVERIFY(d.Group(0)->isVisible() && d.Group(1)->isVisible());
    QVERIFY(!d.Group(2)->isVisible() && !d.Group(3)->isVisible());
    QVERIFY(!d.Editor() && !d.Listen());
    // Ui recorded no message.
    QCOMPARE(f.Ui.Count(), 0); // no message about a missing Rechte.INI
    d.tsUserPar()->item(TUserOptions::BezNoExt)->setCheckState(Qt::Unchecked);
    d.btnOK()->click();
    QVERIFY(!f.UserPar.FBezNoExt);
    // OK writes the options but no rights file.
    QVERIFY(!QFileInfo::exists(f.SysPar.VarFileNameRechteIni));
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::Options});
}

void TestFrmOption::failedRightsWriteKeepsTheDialogOpen() {
    TFixture f;
    TfrmOption& d = f.Open();
    f.Listen().NameField(B::Gruppe)->setText("Neu");
    f.Listen().AddButton(B::Gruppe)->click();
    d.tsUserPar()->item(TUserOptions::ShowRunAs)->setCheckState(Qt::Checked);
    // The file size limit is lowered to 20 bytes, so writing the rights file, longer than that,
    // fails.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 20;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process; ignored, the write
    // fails with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    d.btnOK()->click();
    // Limit and signal handler are restored right after the click, before any check that could end
    // the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(d.isVisible());
    QCOMPARE(f.Ui.Last().Instruction, QString("Rechte nicht gespeichert"));
    // The failed write leaves the rights file as it was; the changed rights stay pending.
    QCOMPARE(f.Rechte(), Sample);
    QVERIFY(d.RechteMod());
    QVERIFY(d.btnSave()->isEnabled());
    // The user settings went first and are applied; the rights are not.
    QVERIFY(f.UserPar.FShowRunAs);
    QCOMPARE(f.Announced, QList<TSettingsChanges>{TSettingsChange::Options});
    // With the limit lifted, a second OK writes the rights and closes the dialog.
    d.btnOK()->click();
    QVERIFY(!d.isVisible());
    QVERIFY(f.Rechte().startsWith("[@Neu]"));
}

void TestFrmOption::userDirectoryForTheNextStart() {
    TFixture f;
    TfrmOption& d = f.Open();
    auto* check = f.Find<QCheckBox>("tsSystemSuchCheck");
    auto* path = f.Find<QLineEdit>("tsSystemSuchpfad");
    auto* browse = f.Find<QPushButton>("tsSystemSuchpfadButton");
    QVERIFY(check->isChecked());
    QVERIFY(!path->isEnabled() && !browse->isEnabled());
    // The path field stays read-only; it is filled only through the browse button.
    QVERIFY(path->isReadOnly());
    check->click();
    QVERIFY(path->isEnabled() && browse->isEnabled());
    f.Ui.AnswerFolder(f.Env.Path() + "/Buero");
    browse->click();
    QCOMPARE(f.Ui.FolderDialogs().last().Title, QString("Standardsuchpfad auswählen"));
    // The chosen folder gets a trailing slash.
    QCOMPARE(path->text(), f.Env.Path() + "/Buero/");
    d.btnOK()->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(TQZIniFile(f.SysPar.VarFileNameSysIni, false).ReadString("Optionen", "Suchpfad", {}),
             f.Env.Path() + "/Buero/");
    // The new path is written to the system INI, and an information message is shown.
    QCOMPARE(f.Ui.Last().Type, TMsgDlgType::Information);
    // The running user directory does not change; the new path is read at the next start.
    QCOMPARE(f.SysPar.VarPathUser, f.Env.Path() + "/User/");
    QCOMPARE(f.Rechte(), Sample);
}

QTEST_MAIN(TestFrmOption)
#include "tst_frmoption.moc"
