#include "notes/frmInsertTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmInsertTable::TfrmInsertTable(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmInsertTable"));
    setWindowTitle(QStringLiteral("Tabelle einfügen"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("Tabelle einfügen"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    auto* text =
        new QLabel(QStringLiteral("Bitte geben Sie die gewünschte Anzahl der Spalten und Zeilen ein:"), this);
    text->setWordWrap(true);

    FSpalten = new QSpinBox(this);
    FSpalten->setObjectName(QStringLiteral("edSpalten"));
    FSpalten->setRange(1, 50);
    FSpalten->setValue(2);
    FZeilen = new QSpinBox(this);
    FZeilen->setObjectName(QStringLiteral("edZeilen"));
    FZeilen->setRange(1, 10);
    FZeilen->setValue(2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Spalten"), FSpalten);
    form->addRow(QStringLiteral("Zeilen"), FZeilen);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnAbbruch"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TfrmInsertTable::Spalten() const {
    return FSpalten->value();
}

int TfrmInsertTable::Zeilen() const {
    return FZeilen->value();
}
