#include "commands/ContextMenu.h"

#include "commands/CommandController.h"
#include "tree/TreeModel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeView>

namespace {

// Captions are plain text; a "&" in a program name is no mnemonic.
QString MenuText(const QString& caption) {
    QString t = caption;
    return t.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TContextMenu::TContextMenu(QTreeView* view, TCommandController& controller, std::function<QIcon(int)> imageOf,
                           QObject* parent)
    : QObject(parent), FView(view), FController(controller), FImageOf(std::move(imageOf)),
      FMenu(new QMenu(view)) {
    FMenu->setObjectName(QStringLiteral("ListPopUpMain"));
    std::array<QMenu*, PopUp::Count> submenus{};
    for (const TMenuItemDef& d : TListPopUpMain::Items()) {
        QMenu* owner = d.Parent < 0 ? FMenu : submenus[size_t(d.Parent)];
        QAction* action = nullptr;
        if (d.Separator) {
            action = owner->addSeparator();
        } else if (d.Submenu) {
            QMenu* sub = owner->addMenu(QString::fromUtf16(d.Caption));
            sub->setObjectName(QString::fromLatin1(d.Name));
            submenus[size_t(d.Id)] = sub;
            action = sub->menuAction();
        } else {
            action = owner->addAction(QString::fromUtf16(d.Caption));
            const int item = d.Id;
            connect(action, &QAction::triggered, this, [this, item] { FController.ListPopUpHandler(item); });
            if (*d.Shortcut) {
                action->setShortcut(QKeySequence::fromString(QString::fromLatin1(d.Shortcut)));
                action->setShortcutContext(Qt::WidgetShortcut);
                FView->addAction(action);
            }
        }
        action->setObjectName(QString::fromLatin1(d.Name));
        FActions[size_t(d.Id)] = action;
    }
    FView->setContextMenuPolicy(Qt::DefaultContextMenu);
    FView->installEventFilter(this);
    FView->viewport()->installEventFilter(this);
    // Shortcuts of commands that are not built never act, also before the first popup.
    FController.HideUnbuilt();
    Apply();
}

TContextMenu::~TContextMenu() = default;

void TContextMenu::Apply() {
    const TListPopUpMain& m = FController.ListPopUpMain();
    for (const TMenuItemDef& d : TListPopUpMain::Items()) {
        QAction* a = FActions[size_t(d.Id)];
        if (!a)
            continue;
        const TMenuItemState& s = m[d.Id];
        a->setText(MenuText(s.Caption));
        a->setVisible(s.Visible);
        a->setEnabled(s.Enabled);
        a->setIcon(s.ImageIndex >= 0 && FImageOf ? FImageOf(s.ImageIndex) : QIcon());
    }
    FMenu->setDefaultAction(FActions[size_t(m.DefaultItem())]);
}

bool TContextMenu::Popup(const QPoint& viewportPos, bool fromMouse, const QPoint& globalPos) {
    TTreeNode* node = fromMouse ? TTreeModel::NodeOf(FView->indexAt(viewportPos)) : nullptr;
    const bool any = FController.StdElTreeContextPopup(node);
    Apply();
    if (!any)
        return false;
    emit AboutToPopup();
    FMenu->popup(globalPos);
    return true;
}

bool TContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu || (watched != FView && watched != FView->viewport()))
        return QObject::eventFilter(watched, event);
    auto* e = static_cast<QContextMenuEvent*>(event);
    const bool mouse = e->reason() == QContextMenuEvent::Mouse;
    const QPoint viewportPos =
        watched == FView->viewport() ? e->pos() : FView->viewport()->mapFrom(FView, e->pos());
    Popup(viewportPos, mouse, e->globalPos());
    return true; // the window behind the tree gets no menu of its own
}
