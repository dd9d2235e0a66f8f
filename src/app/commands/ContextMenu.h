#pragma once

#include <QIcon>
#include <QObject>

#include <array>
#include <functional>

#include "commands/ListPopUpMain.h"

class QAction;
class QMenu;
class QTreeView;
class TCommandController;

// The tree's context menu ListPopUpMain: built once from the item table, shown with the state
// the controller computes on every popup, and its shortcuts bound to the tree. A shortcut acts
// on the state the last popup left.
class TContextMenu final : public QObject {
    Q_OBJECT
public:
    // `imageOf` turns an image index of the shared image list into an icon.
    TContextMenu(QTreeView* view, TCommandController& controller, std::function<QIcon(int)> imageOf,
                 QObject* parent = nullptr);
    ~TContextMenu() override;

    QMenu* Menu() const { return FMenu; }
    QAction* Action(PopUp::Item item) const { return FActions[size_t(item)]; }

    // Shows the controller's state: captions, visibility, enabled state, images, default item.
    void Apply();
    // What the right mouse button or the menu key does: the rules for the node at `viewportPos`
    // (none: the selected node), then the menu at `globalPos` when it has anything to show.
    // False when no menu opens.
    bool Popup(const QPoint& viewportPos, bool fromMouse, const QPoint& globalPos);

signals:
    // The menu is about to open with the state just computed.
    void AboutToPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* FView;
    TCommandController& FController;
    std::function<QIcon(int)> FImageOf;
    QMenu* FMenu;
    std::array<QAction*, PopUp::Count> FActions{};
};
