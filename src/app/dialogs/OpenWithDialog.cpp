/*
 * Offers the applications that can open a file, plus a last row that asks for any program file,
 * and turns the selected row into a TDesktopApp. accept() maps a candidate row directly to its
 * entry. For the last row it calls the program picker, which can be replaced and by default shows
 * a file dialog in /usr/bin. If that picker returns nothing, the dialog stays open.
 */
#include "dialogs/OpenWithDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon AppIcon(const QString& icon) {
    // Desktop entries name a theme icon or give an icon file.
    if (!icon.isEmpty()) {
        // An absolute path is loaded as an icon file and anything else as a theme name; a null
        // result falls back to the generic executable icon.
        const QIcon i = QFileInfo(icon).isAbsolute() ? QIcon(icon) : QIcon::fromTheme(icon);
        if (!i.isNull())
            return i;
    }
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

} // namespace

QString TOpenWithDialog::OtherProgramText() {
    return QStringLiteral("Anderes Programm…");
}

TOpenWithDialog::TOpenWithDialog(const QString& fileName, const QList<TDesktopApp>& candidates,
                                 QWidget* parent)
    : QDialog(parent), FCandidates(candidates), FPicker(&TOpenWithDialog::PickProgramFile) {
    setWindowTitle(QStringLiteral("Öffnen mit"));
    auto* layout = new QVBoxLayout(this);

    FCaption = new QLabel(
        QStringLiteral("Programm zum Öffnen der Datei\n") + fileName + QStringLiteral("\nwählen:"), this);
    // Plain text, so a file name containing markup characters is shown literally.
    FCaption->setTextFormat(Qt::PlainText);
    FCaption->setWordWrap(true);
    layout->addWidget(FCaption);

    FList = new QListWidget(this);
    FList->setIconSize(QSize(24, 24));
    for (const TDesktopApp& app : FCandidates) {
        const QString text = app.Default ? app.Name + QStringLiteral(" (Standard)") : app.Name;
        auto* item = new QListWidgetItem(AppIcon(app.Icon), text, FList);
        item->setToolTip(app.Program);
    }
    // The extra row sits at index FCandidates.size(), which is how accept() tells it apart.
    new QListWidgetItem(QIcon::fromTheme(QStringLiteral("document-open")), OtherProgramText(), FList);
    FList->setCurrentRow(0);
    layout->addWidget(FList);

    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    FButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(FButtons);

    connect(FButtons, &QDialogButtonBox::accepted, this, &TOpenWithDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &TOpenWithDialog::reject);
    // A double-click or Enter on a row runs the same accept logic as OK.
    connect(FList, &QListWidget::itemActivated, this, &TOpenWithDialog::accept);
    resize(420, 360);
}

void TOpenWithDialog::accept() {
    const int row = FList->currentRow();
    if (row < 0)
        return;
    if (row < FCandidates.size()) {
        FChosen = FCandidates.at(row);
    } else {
        const QString program = FPicker ? FPicker(this) : QString();
        // A cancelled picker leaves the dialog open on the list.
        if (program.isEmpty())
            return; // back to the list
        FChosen = TDesktopApp{};
        FChosen.Program = program;
        // Only Program and Name are set: "/usr/bin/vim" gives the name "vim".
        FChosen.Name = QFileInfo(program).fileName();
    }
    QDialog::accept();
}

QString TOpenWithDialog::PickProgramFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Programm auswählen"), QStringLiteral("/usr/bin"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Folders are listed too so the user can navigate; only executable files can be chosen.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
