#include "dialogs/TaskDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QIcon IconFor(QStyle* style, TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TMsgDlgType::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TMsgDlgType::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TMsgDlgType::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TMsgDlgType::None:
        break;
    }
    return {};
}

QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Names and paths may contain "<" and "&": never interpret them.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

TTaskDialog::TTaskDialog(const TTaskDialogContent& task, QWidget* parent) : QDialog(parent) {
    Build(task, nullptr);
}

TTaskDialog::TTaskDialog(const TTaskDialogContent& task, const QString& editCaption, QWidget* parent)
    : QDialog(parent) {
    Build(task, &editCaption);
}

QString TTaskDialog::DisplayText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

void TTaskDialog::Build(const TTaskDialogContent& task, const QString* editCaption) {
    setWindowTitle(task.Title);
    setModal(true);

    // The message area on the content background, the buttons on a bar below it.
    auto* body = new QWidget(this);
    body->setBackgroundRole(QPalette::Base);
    body->setAutoFillBackground(true);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->setSpacing(12);

    const QIcon icon = IconFor(style(), task.Type);
    if (!icon.isNull()) {
        auto* iconLabel = new QLabel(body);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(icon.pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        bodyLayout->addWidget(iconLabel, 0, Qt::AlignTop);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    FInstruction = PlainLabel(body);
    QFont bold = FInstruction->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    FInstruction->setFont(bold);
    FInstruction->setText(DisplayText(task.Instruction));
    FInstruction->setVisible(!task.Instruction.isEmpty());
    texts->addWidget(FInstruction);

    FContent = PlainLabel(body);
    FContent->setText(DisplayText(task.Content));
    FContent->setVisible(!task.Content.isEmpty());
    texts->addWidget(FContent);

    if (editCaption) {
        FEditCaption = PlainLabel(body);
        FEditCaption->setText(DisplayText(*editCaption));
        FEditCaption->setVisible(!editCaption->isEmpty());
        FEdit = new QLineEdit(body);
        FEdit->setMinimumWidth(320);
        FEditCaption->setBuddy(FEdit);
        texts->addWidget(FEditCaption);
        texts->addWidget(FEdit);
    }
    texts->addStretch();
    bodyLayout->addLayout(texts, 1);

    auto* bar = new QWidget(this);
    bar->setBackgroundRole(QPalette::Window);
    bar->setAutoFillBackground(true);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    barLayout->addStretch();
    for (const TDlgButton& b : task.Buttons) {
        auto* button = new QPushButton(b.Caption, bar);
        const int result = b.Result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        button->setAutoDefault(false);
        button->setDefault(result == task.DefaultResult);
        barLayout->addWidget(button);
        FButtons.append(button);
        FResults.append(result);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(body, 1);
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    body->setMinimumWidth(360);

    if (FEdit)
        FEdit->setFocus();
    else if (QPushButton* def = ButtonFor(task.DefaultResult))
        def->setFocus();
}

QPushButton* TTaskDialog::ButtonFor(int result) const {
    const qsizetype i = FResults.indexOf(result);
    return i < 0 ? nullptr : FButtons[i];
}

QString TTaskDialog::EnteredText() const {
    return FEdit ? FEdit->text() : QString();
}

void TTaskDialog::reject() {
    done(DlgResult::Cancel);
}
