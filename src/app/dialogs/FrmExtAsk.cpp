#include "dialogs/FrmExtAsk.h"

#include "dialogs/QtUiServices.h"
#include "launch/XdgAssociations.h"
#include "services/PlatformServices.h"
#include "shell/HelpContext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmExtAsk::TfrmExtAsk(const IAssociationLookup& associations, QWidget* parent)
    : QDialog(parent), FAssociations(associations) {
    setObjectName(QStringLiteral("frmExtAsk"));
    setWindowTitle(QStringLiteral("Verknüpftes Programm auswählen"));
    setSizeGripEnabled(true);
    setMinimumSize(450, 200);
    SetHelpContext(this, HelpContextContextMenu);

    const auto field = [this](const char* name, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        return edit;
    };
    FExt = field("edtExt", false);
    FPgm = field("lblPgm", true);
    FPgm->setFrame(false);
    FReg = field("lblReg", true);
    FPara = field("lblPara", true);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Dateiendung eingeben:"), FExt);
    form->addRow(QStringLiteral("Verknüpftes Programm:"), FPgm);
    form->addRow(QStringLiteral("Registryeintrag:"), FReg);
    form->addRow(QStringLiteral("Startparameter:"), FPara);

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOk->setObjectName(QStringLiteral("BtnOk"));
    FOk->setDefault(true);
    FOk->setEnabled(false);
    FCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    FCancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(FExt, &QLineEdit::textChanged, this, &TfrmExtAsk::edtExtChange);
}

void TfrmExtAsk::edtExtChange(const QString& text) {
    // Only what follows the last "." counts: "txt", ".txt" and "brief.txt" are the same.
    const QString ext = text.mid(text.lastIndexOf(u'.') + 1);
    if (ext != text) {
        const QSignalBlocker block(FExt);
        FExt->setText(ext);
    }
    QString command, params;
    const QString program =
        ext.isEmpty() ? QString() : FAssociations.GetAssociatedProgram(ext, command, params);
    const QString mime = ext.isEmpty() ? QString() : TXdgAssociations::MimeTypeOfExtension(ext);
    FPgm->setText(program);
    FReg->setText(command.isEmpty() || mime.isEmpty() ? command
                                                      : command + QStringLiteral("  (") + mime + u')');
    FPara->setText(params);
    FOk->setEnabled(!program.isEmpty());
}

bool TfrmExtAsk::AskForExt(const IAssociationLookup& associations, QWidget* parent, int mainWindowLeft,
                           QString& ext, QString& pgm, QString& para) {
    TfrmExtAsk form(associations, parent);
    form.FExt->setText(ext);
    form.edtExtChange(form.FExt->text());
    form.adjustSize();
    TQtUiServices::CenterFormOnPanel(form, mainWindowLeft);
    if (form.exec() != QDialog::Accepted)
        return false;
    ext = form.FExt->text();
    pgm = form.FPgm->text();
    para = form.FPara->text();
    return true;
}
