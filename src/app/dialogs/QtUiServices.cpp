/*
 * Carries out the program's user-interface requests with Qt dialogs. Once SetUnattended has been
 * called, each dialog method returns a cancel, false or an empty result without showing anything.
 * Dialogs are parented to the active modal widget or the active window. The clipboard text is
 * cached and refreshed through the clipboard's dataChanged signal. Screen data is translated into
 * a TScreenLayout that the panel-centering function works on.
 */
#include "dialogs/QtUiServices.h"

#include "dialogs/FrmExtAsk.h"
#include "dialogs/IconChooser.h"
#include "dialogs/OpenWithDialog.h"
#include "dialogs/TaskDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

QWidget* TQtUiServices::Owner() {
    // A modal widget comes first so a new dialog stacks above the open one; with no active window
    // the result is null.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void TQtUiServices::SetUnattended() {
    // The flag is set before the open dialogs are rejected, so any dialog their callers try to
    // open next is refused at once.
    FUnattended = true;
    // Their exec() loops return once control gets back to them; the callers see a cancel.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // Visible dialogs are rejected and visible menus are closed.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else if (qobject_cast<QMenu*>(w))
            w->close();
    }
}

TScreenLayout TQtUiServices::CurrentScreenLayout() {
    TScreenLayout layout;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the layout keeps its default values.
    if (!primary)
        return layout;
    layout.MonitorCount = static_cast<int>(QGuiApplication::screens().size());
    layout.ScreenWidth = primary->geometry().width();
    layout.ScreenHeight = primary->geometry().height();
    // The virtual geometry spans all screens, so this width covers the whole desktop.
    layout.DesktopWidth = primary->virtualGeometry().width();
    // The work area of all screens together, so that a dialog meant for a second monitor is
    // not pushed back onto the primary one.
    const QRect work = primary->availableVirtualGeometry();
    layout.WorkAreaLeft = work.left();
    layout.WorkAreaWidth = work.width();
    layout.WorkAreaHeight = work.height();
    return layout;
}

void TQtUiServices::CenterFormOnPanel(QWidget& form, int X) {
    const QSize size = form.size();
    const TFormPos pos =
        ::CenterFormOnPanel(CurrentScreenLayout(), size.width(), size.height(), X, QCursor::pos().x());
    form.move(pos.Left, pos.Top);
}

int TQtUiServices::ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                                     TMsgDlgButtons buttons) {
    if (FUnattended)
        return DlgResult::Cancel;
    TTaskDialogContent task;
    task.Type = type;
    task.Title = title;
    task.Content = text;
    task.Buttons = MessageBoxButtons(buttons);
    // The first button becomes the default, so Enter picks it.
    if (!task.Buttons.isEmpty())
        task.DefaultResult = task.Buttons.first().Result;
    TTaskDialog dialog(task, Owner());
    // Sized before centering, so the centering uses the dialog's final size.
    dialog.adjustSize();
    CenterFormOnPanel(dialog, x);
    return dialog.exec();
}

int TQtUiServices::ShowTaskDialog(const TTaskDialogContent& task) {
    if (FUnattended)
        return DlgResult::Cancel;
    TTaskDialog dialog(task, Owner());
    return dialog.exec();
}

int TQtUiServices::ShowInputDialog(const TTaskDialogContent& task, const QString& editCaption,
                                   QString& text) {
    if (FUnattended)
        return DlgResult::Cancel;
    TTaskDialog dialog(task, editCaption, Owner());
    const int result = dialog.exec();
    // The text is handed back whatever the result, including on cancel.
    text = dialog.EnteredText();
    return result;
}

bool TQtUiServices::ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                                      TDesktopApp& chosen) {
    if (FUnattended)
        return false;
    TOpenWithDialog dialog(fileName, candidates, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.Chosen();
    return true;
}

int TQtUiServices::MainWindowLeft() const {
    // -1 stands for no main window.
    return FMainWindow ? FMainWindow->x() : -1;
}

namespace {

// Qt's own dialogs: they look the same everywhere and keep the size they are given.
QFileDialog::Options OwnDialog() {
    return QFileDialog::DontUseNativeDialog;
}

} // namespace

QString TQtUiServices::ChooseFolder(const QString& title, const QString& startDir) {
    if (FUnattended)
        return {};
    return QFileDialog::getExistingDirectory(Owner(), title, startDir,
                                             OwnDialog() | QFileDialog::ShowDirsOnly);
}

bool TQtUiServices::ChooseFiles(const QString& title, const QString& startDir, const QString& fileName,
                                const QString& filter, TFileChoice& choice) {
    if (FUnattended)
        return false;
    QFileDialog dialog(Owner(), title, startDir, filter);
    dialog.setOptions(OwnDialog());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    // The remembered size is reused across calls, but never below the dialog's minimum size hint.
    dialog.resize(FOpenDialogSize.expandedTo(dialog.minimumSizeHint()));
    const int result = dialog.exec();
    // Stored even when cancelled, so a resize is kept for the next call.
    FOpenDialogSize = dialog.size();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    choice.Files = dialog.selectedFiles();
    // Alt is read at the moment the dialog returns, so holding Alt while confirming sets it.
    choice.Alt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    return true;
}

bool TQtUiServices::ChooseIcon(QString& iconName) {
    return !FUnattended && TfrmIconChoice::Choose(Owner(), iconName);
}

TQtUiServices::TQtUiServices() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    FClipboard = ReadClipboard();
    // The lambda captures this, so the destructor must disconnect it; the clipboard is the context
    // object of the connection.
    FClipboardWatch = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                                       [this] { FClipboard = ReadClipboard(); });
}

TQtUiServices::~TQtUiServices() {
    QObject::disconnect(FClipboardWatch);
}

QString TQtUiServices::ClipboardText() const {
    return FClipboard;
}

QString TQtUiServices::ReadClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    // A file copied in a file manager first: its local path.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    // In this format the first line names the operation, so only the lines after it are read as
    // file URLs.
    const QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
    for (const QByteArray& line : gnome.split('\n').mid(1))
        if (const QUrl url(QString::fromUtf8(line.trimmed())); url.isLocalFile())
            return url.toLocalFile();
    // Without a local file the trimmed plain text is used.
    return data->text().trimmed();
}

void TQtUiServices::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    // The cache is read back rather than taking text directly, so it matches what the watcher
    // computes: "  abc " is cached as "abc".
    FClipboard = ReadClipboard();
}

void TQtUiServices::StartInplaceEdit(TTreeNode* node) {
    // Without an in-place editor callback, nothing happens.
    if (!FUnattended && FInplaceEditor)
        FInplaceEditor(node);
}

bool TQtUiServices::AskForExt(QString& ext, QString& pgm, QString& para) {
    if (FUnattended || !FAssociations)
        return false;
    return TfrmExtAsk::AskForExt(*FAssociations, Owner(), MainWindowLeft(), ext, pgm, para);
}
