/*
 * Lets a group's content fold away under a header. The header is a checkable tool button, and its
 * checked state is the open state, so IsOpen and SetOpen both go through it. Every change, from a
 * click or from SetOpen, passes through the one toggled handler, which swaps the arrow, shows or
 * hides the content and emits OpenChanged.
 */
#include "widgets/CollapsibleGroup.h"

#include <QToolButton>
#include <QVBoxLayout>

TCollapsibleGroup::TCollapsibleGroup(const QString& caption, QWidget* parent)
    : QWidget(parent), FHeader(new QToolButton(this)), FContent(new QWidget(this)) {
    FHeader->setText(caption);
    FHeader->setCheckable(true);
    FHeader->setChecked(true);
    FHeader->setAutoRaise(true);
    FHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FHeader->setArrowType(Qt::DownArrow);
    FHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = FHeader->font();
    bold.setBold(true);
    FHeader->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FHeader);
    // Stretch 1 gives the content whatever height the header leaves.
    layout->addWidget(FContent, 1);
    connect(FHeader, &QToolButton::toggled, this, [this](bool open) {
        FHeader->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        FContent->setVisible(open);
        emit OpenChanged(open);
    });
}

bool TCollapsibleGroup::IsOpen() const {
    return FHeader->isChecked();
}

void TCollapsibleGroup::SetOpen(bool open) {
    // Setting the state the button already has emits no toggled, so no OpenChanged follows either.
    FHeader->setChecked(open);
}
