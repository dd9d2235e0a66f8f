// "Information zum Eintrag" in the window: F9 on each kind, OK into the saved list file, the
// refusals, and the icon chooser on a real icon file and a theme.
#include "DialogAnswerer.h"
#include "PortableTree.h"
#include "WindowNodes.h"

#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "commands/ListPopUpMain.h"
#include "dialogs/FrmInfo.h"
#include "dialogs/IconChooser.h"
#include "dialogs/TaskDialog.h"
#include "entries/StdEntry.h"
#include "main/Tfrmkor.h"
#include "notes/NotesPane.h"
#include "notes/StdMemo.h"
#include "settings/UserPar.h"
#include "tree/TreeModel.h"
#include "widgets/CollapsibleGroup.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QIcon>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace WindowNodes;

namespace {

// "Projekte" (writable) with one entry of most kinds; "Archiv" read-only.
struct TInstallation : TPortableTree {
    // a.txt is written first so that the directory the entries point to exists and holds a file
    // that an entry can be renamed to.
    TInstallation() {
        WriteFile("Daten/a.txt", "x");
        GrantLists({"Projekte=Schreiben", "Archiv=Lesen"});
        // The list files store absolute paths, so the temporary tree's own path is spliced into
        // the Brief and Daten entries.
        const QByteArray data = Path().toUtf8() + "/Daten";
        // Lines end in CRLF, and each entry is closed by a "*EndEntry" line; a list is addressed
        // in the window by its name, as in "Projekte|Brief".
        Put("User/Listen/Std-Projekte.Liste",
            "*EndEntry\r\nKurzInfo=Brief\r\nArt     =0\r\nName    =brief.txt\r\nPfad    =" + data +
                "/\r\n"
                "*EndEntry\r\nKurzInfo=Werkzeug\r\nArt     =3\r\nName    =werkzeug\r\nPfad    =/opt/w/\r\n"
                "*EndEntry\r\nKurzInfo=Kunden\r\nArt     =200\r\n"
                "*EndEntry\r\nKurzInfo=Notiz\r\nArt     =240\r\n"
                "*EndEntry\r\nKurzInfo=Web\r\nArt     =150\r\nName    =https://example.org/\r\n"
                "*EndEntry\r\nKurzInfo=Daten\r\nArt     =201\r\nPfad    =" +
                data + "\r\nFileFilt=0100\r\n*EndEntry\r\n");
        // Archiv holds a single entry and is granted only "Lesen", unlike the writable Projekte.
        Put("User/Listen/Std-Archiv.Liste", "*EndEntry\r\nKurzInfo=Alt\r\nArt     =240\r\n*EndEntry\r\n");
    }
    // Reads the list file back from disk after a save; a file that cannot be opened yields an
    // empty array, so a later contains() check fails rather than crashes.
    QByteArray Saved(const QString& list) const {
        QFile f(UserDir() + "Listen/Std-" + list + ".Liste");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Both the current index and the focus are set, because F9 is sent to the tree view and acts on
// its current node.
void Select(Tfrmkor& window, const QString& korPath) {
    const QModelIndex index = Show(window, korPath);
    // An invalid index means the path did not resolve; the path is printed with the failure.
    QVERIFY2(index.isValid(), qPrintable(korPath));
    window.TreeView()->setCurrentIndex(index);
    window.TreeView()->setFocus();
}

// Runs `act` on the first modal dialog of type T that shows while `open` runs.
template <class T> bool WithModal(const std::function<void()>& open, const std::function<void(T&)>& act) {
    // seen makes act run at most once, even though the timer keeps firing after act while the
    // dialog, or a nested one, stays open.
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // Ticks before the dialog appears, while a dialog of another type is on top, or after the
        // first match are ignored.
        if (seen || !dialog || !dialog->isVisible())
            return;
        seen = true;
        act(*dialog);
    });
    // The timer is a local, so polling stops when the function returns.
    timer.start(20);
    // open() is expected to block in the dialog's own event loop, and the timer keeps firing
    // there, which is how act reaches the dialog. If no matching visible modal appears before
    // open() returns, act never runs and false comes back.
    open();
    return seen;
}

// F9 on the selected node, as the user presses it.
void PressF9(Tfrmkor& window) {
    QTreeView* view = window.TreeView();
    const QPoint at = view->visualRect(view->currentIndex()).center();
    // The context menu is popped up at the node's centre and closed again before the key press, so
    // F9 is pressed on the same node the menu was opened for.
    window.ContextMenu()->Popup(at, true, view->viewport()->mapToGlobal(at));
    window.ContextMenu()->Menu()->close();
    QTest::keyClick(view, Qt::Key_F9);
}

// Ctrl+S with the save question answered.
bool SaveLists(Tfrmkor& window) {
    window.activateWindow();
    // Returns false, without sending the key, if the window cannot be made active in time.
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    // The answerer clicks "Ja" on the save question; its Answered count tells whether the question
    // appeared at all.
    TDialogAnswerer yes({"Ja"});
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    return yes.Answered > 0;
}

// A .ico file with one image of each size, as icon editors write them.
QByteArray MultiImageIco(const QList<int>& sizes) {
    QList<QByteArray> singles;
    for (int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        // The colour depends on the size, so every image in the file differs.
        image.fill(QColor(size, 0, 255 - size));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        // An empty result tells the caller that the "ico" writer is missing or failed.
        if (!writer.write(image))
            return {};
        singles << buffer.data();
    }
    // Each single file: 6 bytes header, one 16-byte directory entry, then its data.
    QByteArray header(6, '\0');
    // Standard ICO header: two reserved bytes, type 1 for an icon, then the image count in the low
    // byte of a 16-bit field, so at most 255 images fit.
    header[2] = 1;
    header[4] = char(singles.size());
    QByteArray directory, data;
    // The image data starts after the header and all directory entries: with three images that is
    // 6 + 16 * 3 = 54.
    quint32 offset = 6 + 16 * quint32(singles.size());
    for (const QByteArray& single : singles) {
        // Each single file's own directory entry is reused; only its data offset has to change.
        QByteArray entry = single.mid(6, 16);
        // The data of a single file starts at 22, after its 6-byte header and one 16-byte entry.
        const QByteArray image = single.mid(22);
        // For the sizes 16, 32 and 48 the first image lies at 54, and each later one lies 54 bytes
        // plus the data already appended.
        const quint32 at = offset + quint32(data.size());
        // The offset takes bytes 12 to 15 of the entry and is stored little-endian, as the ICO
        // format requires.
        for (int i = 0; i < 4; ++i)
            entry[12 + i] = char((at >> (8 * i)) & 0xff);
        directory += entry;
        data += image;
    }
    return header + directory + data;
}

} // namespace

class TestFrmInfo : public QObject {
    Q_OBJECT
private slots:
    void eachKindGetsItsGroups_data();
    void eachKindGetsItsGroups();
    void okStoresIntoTheSavedList();
    void masksAndOptionsOfADirectory();
    void takenLabelKeepsTheDialogOpen();
    void unsavedNoteOfThePaneIsTheDialogs();
    void readOnlyListOffersNoOk();
    void cancelKeepsTheEntryButStoresTheBounds();
    void newInternetLinkOpensTheDialog();
    void iconChooserOnAMultiImageIco();
    void iconChooserOnAThemeName();
};

void TestFrmInfo::eachKindGetsItsGroups_data() {
    QTest::addColumn<QString>("korPath");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("nameCaption");
    // Columns: the path of the node, whether the file, start-parameter and file-selection groups
    // are visible, and the caption of the name field.
    QTest::newRow("document") << "Projekte|Brief" << true << false << false << "Dateiname";
    QTest::newRow("program") << "Projekte|Werkzeug" << true << true << false << "Dateiname";
    QTest::newRow("group") << "Projekte|Kunden" << false << false << false << "Dateiname";
    QTest::newRow("note") << "Projekte|Notiz" << false << false << false << "Dateiname";
    QTest::newRow("link") << "Projekte|Web" << true << false << false << "Internetseite";
    QTest::newRow("directory") << "Projekte|Daten" << true << false << true << "Dateiname";
    // The row with only a list name opens the dialog on the list node itself.
    QTest::newRow("list") << "Projekte" << true << false << false << "Dateiname";
}

void TestFrmInfo::eachKindGetsItsGroups() {
    QFETCH(QString, korPath);
    QFETCH(bool, file);
    QFETCH(bool, start);
    QFETCH(bool, select);
    QFETCH(QString, nameCaption);
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, korPath);
    QString title, shownLabel;
    bool fileGroup = false, startGroup = false, selectGroup = false, notesOpen = true;
    QString caption;
    // The values are copied out inside act and compared after the dialog has closed, because a
    // failing QCOMPARE inside the lambda would leave only the lambda.
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    title = form.windowTitle();
                                    shownLabel = form.edBez()->text();
                                    fileGroup = form.RzGroupFilename()->isVisible();
                                    startGroup = form.RzGroupStartPar()->isVisible();
                                    selectGroup = form.RzGroupDateiauswahl()->isVisible();
                                    notesOpen = form.RzGroupNotizen()->IsOpen();
                                    caption = form.lblName()->text();
                                    // Cancelling returns the dialog's event loop, so PressF9 and
                                    // WithModal can return.
                                    form.frmInfoAbbruch()->click();
                                }));
    QCOMPARE(title, QString("Information zum Eintrag"));
    // The label field shows the last part of the path: "Projekte|Brief" shows "Brief".
    QCOMPARE(shownLabel, korPath.section('|', -1));
    QCOMPARE(fileGroup, file);
    QCOMPARE(startGroup, start);
    QCOMPARE(selectGroup, select);
    // The notes group starts closed for every kind.
    QVERIFY(!notesOpen);
    QCOMPARE(caption, nameCaption);
}

void TestFrmInfo::okStoresIntoTheSavedList() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Brief");
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    // The label field has the focus when the dialog opens, and its
                                    // text is replaced by typing, as the new label holds nothing
                                    // of "Brief".
                                    QVERIFY(form.edBez()->hasFocus());
                                    // The typed "|" becomes a space, since "|" separates the parts
                                    // of a path: "Rechnung | 2026" is stored as "Rechnung   2026"
                                    // with three spaces.
                                    QTest::keyClicks(form.edBez(), "Rechnung | 2026");
                                    // The name is selected first, so typing replaces "brief.txt"
                                    // with "a.txt", a file that exists in Daten.
                                    form.edName()->selectAll();
                                    QTest::keyClicks(form.edName(), "a.txt");
                                    form.RzGroupNotizen()->SetOpen(true);
                                    QTest::keyClicks(form.frmInfoMemo(), "Bezahlt");
                                    QVERIFY(form.frmInfoOK()->isEnabled());
                                    form.frmInfoOK()->click();
                                }));
    // The node is looked up under its new label, which also shows that the old path is gone.
    TTreeNode* node = Find(window, "Projekte|Rechnung   2026");
    QVERIFY(node);
    QCOMPARE(node->Entry()->Name(), QString("a.txt"));
    // The notes pane shows what the dialog stored.
    QCOMPARE(window.Notes()->StdMemo()->toPlainText().trimmed(), QString("Bezahlt"));
    // Only Ctrl+S with the question answered writes the list; the checks below read the file on
    // disk, not the window's memory.
    QVERIFY(SaveLists(window));
    const QByteArray saved = inst.Saved("Projekte");
    // The file keeps the key layout of the input, with the keys padded to eight characters and a
    // CRLF after each line.
    QVERIFY2(saved.contains("KurzInfo=Rechnung   2026\r\nArt     =0\r\nName    =a.txt\r\n"),
             saved.constData());
    QVERIFY(saved.contains("Bezahlt"));
}

void TestFrmInfo::masksAndOptionsOfADirectory() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Daten");
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    QPlainTextEdit* masks = form.frmInfoReiterSelectExt();
                                    // Focus is set first, as the keystrokes are sent to the mask
                                    // field.
                                    masks->setFocus();
                                    // "|" and "\" cannot be typed, nor pasted.
                                    QTest::keyClicks(masks, "*.doc|\\");
                                    QCOMPARE(masks->toPlainText(), QString("*.doc"));
                                    // Pasted text is filtered as well: "|" is dropped from
                                    // "*.T|XT".
                                    masks->insertPlainText("\n*.T|XT\n*.Doc");
                                    QCOMPARE(masks->toPlainText(), QString("*.doc\n*.TXT\n*.Doc"));
                                    // Row 2 of the options list is the hidden-files option; the
                                    // caption check makes sure the row has not moved.
                                    QListWidgetItem* hidden = form.frmInfoReiterSelectOpt()->item(2);
                                    QCOMPARE(hidden->text(), QString("versteckte Dateien anzeigen"));
                                    hidden->setCheckState(Qt::Checked);
                                    form.frmInfoOK()->click();
                                }));
    const TStdEntry* e = Find(window, "Projekte|Daten")->Entry();
    // On OK the masks are upper-cased, joined with "|" and duplicates are dropped: "*.doc",
    // "*.TXT" and "*.Doc" become "*.DOC|*.TXT".
    QCOMPARE(e->SpezString(), QString("*.DOC|*.TXT"));
    // The ticked option ends up in the directory data of the entry.
    QVERIFY(e->Dir()->FIncludeHidden);
    QVERIFY(SaveLists(window));
    QVERIFY2(inst.Saved("Projekte").contains("*.DOC|*.TXT"), inst.Saved("Projekte").constData());
}

void TestFrmInfo::takenLabelKeepsTheDialogOpen() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Brief");
    QString afterMessage, nameAfter;
    bool stillOpen = false, labelFocused = false;
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    // "Kunden" is already the label of a sibling in Projekte, so
                                    // OK has to be refused.
                                    QTest::keyClicks(form.edBez(), "Kunden");
                                    form.edName()->selectAll();
                                    QTest::keyClicks(form.edName(), "a.txt");
                                    QString message;
                                    // The nested WithModal answers the message box that OK raises,
                                    // while the outer one's timer is held off by its seen flag.
                                    QVERIFY(WithModal<TTaskDialog>([&] { form.frmInfoOK()->click(); },
                                                                   [&](TTaskDialog& d) {
                                                                       for (QLabel* l :
                                                                            d.findChildren<QLabel*>())
                                                                           message += l->text();
                                                                       d.accept();
                                                                   }));
                                    // The concatenated texts of all labels in the message are
                                    // searched, since the wording may be split over several
                                    // labels.
                                    QVERIFY2(message.contains("ist schon vergeben!"), qPrintable(message));
                                    stillOpen = form.isVisible();
                                    afterMessage = form.edBez()->text();
                                    nameAfter = form.edName()->text();
                                    labelFocused = form.focusWidget() == form.edBez();
                                    form.frmInfoAbbruch()->click();
                                }));
    QVERIFY(stillOpen);
    // After the message the label goes back to "Brief" and gets the focus, while the changed name
    // "a.txt" stays in the dialog.
    QCOMPARE(afterMessage, QString("Brief"));
    QCOMPARE(nameAfter, QString("a.txt"));
    QVERIFY(labelFocused);
    // Nothing of the refused change reaches the entry, and the list is not marked as modified.
    QCOMPARE(Find(window, "Projekte|Brief")->Entry()->Name(), QString("brief.txt"));
    QVERIFY(!Find(window, "Projekte")->Entry()->Liste()->FModifiziert);
}

void TestFrmInfo::unsavedNoteOfThePaneIsTheDialogs() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Brief");
    TStdMemo* pane = window.Notes()->StdMemo();
    // The notes pane becomes editable only after the selection has been handled, so the test waits
    // for that.
    QTRY_VERIFY(!pane->isReadOnly());
    pane->setFocus();
    QTest::keyClicks(pane, "Entwurf");
    QString shown;
    // Straight from the notes pane, which still holds the text.
    QVERIFY(WithModal<TfrmInfo>([&] { window.Commands().ExecuteCommand(Tag::Properties); },
                                [&](TfrmInfo& form) {
                                    shown = form.frmInfoMemo()->toPlainText();
                                    form.frmInfoAbbruch()->click();
                                }));
    // The dialog shows the pane's unsaved "Entwurf" text.
    QCOMPARE(shown.trimmed(), QString("Entwurf"));
}

void TestFrmInfo::readOnlyListOffersNoOk() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Archiv|Alt");
    // Every flag starts with the opposite of the expected value, so a dialog that never appeared
    // also fails.
    bool okShown = true, labelReadOnly = false, closedByEnter = false;
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    okShown = form.frmInfoOK()->isVisible();
                                    labelReadOnly = form.edBez()->isReadOnly();
                                    // In a read-only list Return closes the dialog, although OK is
                                    // hidden.
                                    QTest::keyClick(form.edBez(), Qt::Key_Return);
                                    closedByEnter = !form.isVisible();
                                    // Closes the dialog if Return did not, so that PressF9 returns
                                    // and the test can report the failure.
                                    if (!closedByEnter)
                                        form.reject();
                                }));
    QVERIFY(!okShown);
    QVERIFY(labelReadOnly);
    QVERIFY(closedByEnter);
    QVERIFY(!Find(window, "Archiv")->Entry()->Liste()->FModifiziert);
}

void TestFrmInfo::cancelKeepsTheEntryButStoresTheBounds() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Brief");
    QSize size;
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    // The typed label is thrown away by the cancel; only the
                                    // changed size is expected to stay.
                                    QTest::keyClicks(form.edBez(), "Verworfen");
                                    form.resize(form.width() + 40, form.height() + 30);
                                    size = form.size();
                                    form.frmInfoAbbruch()->click();
                                }));
    QVERIFY(Find(window, "Projekte|Brief"));
    QVERIFY(!Find(window, "Projekte")->Entry()->Liste()->FModifiziert);
    // The dialog's size is stored in the user settings even though the dialog was cancelled.
    QCOMPARE(window.StdTree().UserPar().FWindowProperty.size(), size);
}

void TestFrmInfo::newInternetLinkOpensTheDialog() {
    TInstallation inst;
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Kunden");
    QString address;
    // The new link is created under the selected group "Kunden", and the dialog opens on it with
    // an address already proposed.
    QVERIFY(WithModal<TfrmInfo>([&] { window.Commands().ExecuteCommand(Tag::NeuWWW); },
                                [&](TfrmInfo& form) {
                                    address = form.edName()->text();
                                    form.edName()->selectAll();
                                    QTest::keyClicks(form.edName(), "https://kor.example.net/");
                                    form.frmInfoOK()->click();
                                }));
    QVERIFY(!address.isEmpty());
    // The new entry is named "Internetlink" and holds the address typed in the dialog.
    TTreeNode* link = Find(window, "Projekte|Kunden|Internetlink");
    QVERIFY(link);
    QCOMPARE(link->Entry()->Name(), QString("https://kor.example.net/"));
}

void TestFrmInfo::iconChooserOnAMultiImageIco() {
    TInstallation inst;
    // Three images, so the chooser has a row 2 to move to; an empty result means the ICO could not
    // be written.
    const QByteArray ico = MultiImageIco({16, 32, 48});
    QVERIFY(!ico.isEmpty());
    const QString file = inst.WriteFile("Bilder/drei.ico", ico);
    // An icon is given as file name, comma, image index; ",1" selects row 1 on opening.
    TfrmIconChoice chooser(file + ",1");
    QVERIFY(chooser.rbFile()->isChecked());
    QCOMPARE(chooser.lstImages()->count(), 3);
    QCOMPARE(chooser.lstImages()->currentRow(), 1);
    chooser.lstImages()->setCurrentRow(2);
    // Choice rebuilds the "file,index" text from the selected row.
    QCOMPARE(chooser.Choice(), file + ",2");
    QVERIFY(!chooser.lblPreview()->pixmap().isNull());
    QVERIFY(chooser.BtnOk()->isEnabled());
    // A file that holds no image offers nothing to choose.
    chooser.edFile()->setText(inst.WriteFile("Bilder/kaputt.ico", "kein Bild"));
    QCOMPARE(chooser.lstImages()->count(), 0);
    QVERIFY(!chooser.BtnOk()->isEnabled());

    // Through the properties dialog into the entry.
    Tfrmkor window(inst.Exe());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Select(window, "Projekte|Brief");
    QVERIFY(WithModal<TfrmInfo>([&] { PressF9(window); },
                                [&](TfrmInfo& form) {
                                    QVERIFY(form.btnIconBrowse()->isEnabled());
                                    // Brief has no icon yet, so there is nothing to delete.
                                    QVERIFY(!form.btnIconDelete()->isEnabled());
                                    // The chooser opens from inside the properties dialog, so a
                                    // nested WithModal answers it.
                                    QVERIFY(WithModal<TfrmIconChoice>([&] { form.btnIconBrowse()->click(); },
                                                                      [&](TfrmIconChoice& c) {
                                                                          c.edFile()->setText(file);
                                                                          c.lstImages()->setCurrentRow(2);
                                                                          c.BtnOk()->click();
                                                                      }));
                                    // The chooser's answer lands in the icon field and enables the
                                    // delete button.
                                    QCOMPARE(form.edIcon()->text(), file + ",2");
                                    QVERIFY(form.btnIconDelete()->isEnabled());
                                    form.frmInfoOK()->click();
                                }));
    QCOMPARE(Find(window, "Projekte|Brief")->Entry()->IconName(), file + ",2");
    QVERIFY(SaveLists(window));
    // Only the file name and index are checked, as the saved text starts with the temporary path.
    QVERIFY(inst.Saved("Projekte").contains("drei.ico,2"));
}

void TestFrmInfo::iconChooserOnAThemeName() {
    TInstallation inst;
    // A theme of its own, so the answer does not depend on the desktop's.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // An index.theme and one 16x16 PNG are enough for QIcon to find "kor-rot" in the theme
    // "kortest".
    QVERIFY(QDir().mkpath(inst.Path() + "/icons/kortest/16x16/apps"));
    QVERIFY(image.save(inst.Path() + "/icons/kortest/16x16/apps/kor-rot.png"));
    inst.WriteFile("icons/kortest/index.theme", "[Icon Theme]\nName=kortest\nDirectories=16x16/apps\n\n"
                                                "[16x16/apps]\nSize=16\nType=Fixed\n");
    // The global theme settings are saved here and put back after the block, once the chooser has
    // been destroyed.
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({inst.Path() + "/icons"});
    QIcon::setThemeName("kortest");
    {
        // A text without a comma and index is taken as a theme icon name, so the theme button is
        // checked.
        TfrmIconChoice chooser("kor-rot");
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QVERIFY(chooser.rbTheme()->isChecked());
        QCOMPARE(chooser.Choice(), QString("kor-rot"));
        QVERIFY(!chooser.lblPreview()->pixmap().isNull());
        QVERIFY(TfrmIconChoice::ThemeIconNames().contains("kor-rot"));
        // "kor" filters the theme list to the one icon whose name contains it, but it is no icon
        // name itself, so Choice stays empty and OK disabled.
        chooser.edThemeName()->setText("kor");
        QCOMPARE(chooser.lstThemeIcons()->count(), 1);
        QVERIFY(chooser.Choice().isEmpty()); // no icon of that name
        QVERIFY(!chooser.BtnOk()->isEnabled());
        // A click on the only list item takes its name as the choice.
        QTest::mouseClick(chooser.lstThemeIcons()->viewport(), Qt::LeftButton, {},
                          chooser.lstThemeIcons()->visualItemRect(chooser.lstThemeIcons()->item(0)).center());
        QCOMPARE(chooser.Choice(), QString("kor-rot"));
    }
    QIcon::setThemeSearchPaths(oldPaths);
    QIcon::setThemeName(oldTheme);
}

QTEST_MAIN(TestFrmInfo)
#include "tst_frminfo.moc"
