#include "commands/TreeGestures.h"

#include "commands/CommandController.h"

#include <QKeyEvent>
#include <QTreeView>

TTreeGestures::TTreeGestures(QTreeView* view, TCommandController& controller, QObject* parent)
    : QObject(parent), FView(view), FController(controller) {
    FView->setExpandsOnDoubleClick(false);
    connect(FView, &QAbstractItemView::doubleClicked, this, [this] { FController.StdElTreeDblClick(); });
    FView->installEventFilter(this);
}

bool TTreeGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FView && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FController.StdElTreeKeyPress();
            return true;
        }
        // Copying is the context menu's business; where it offers none (a group, a note), the
        // view must not copy the row's text on its own.
        if (keyEvent->matches(QKeySequence::Copy))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
