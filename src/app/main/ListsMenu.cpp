#include "main/ListsMenu.h"

#include <QAction>
#include <QMenu>

TListsMenu::TListsMenu(TStdListen& listen, QMenu& menu, QObject* parent)
    : QObject(parent), FListen(listen), FMenu(menu) {
    FListen.AddObserver(this);
    for (int i = 0; i < FListen.Count(); ++i)
        ListAdded(i);
}

TListsMenu::~TListsMenu() {
    FListen.RemoveObserver(this);
}

void TListsMenu::ListAdded(int index) {
    const TStdListEntry* entry = FListen.Entry(index);
    auto* action = new QAction(entry->Caption(), &FMenu);
    action->setCheckable(true);
    action->setChecked(entry->Checked());
    const QList<QAction*> actions = FMenu.actions();
    FMenu.insertAction(index < actions.size() ? actions.at(index) : nullptr, action);
    connect(action, &QAction::triggered, this, [this, action] {
        const int i = FMenu.actions().indexOf(action);
        if (i >= 0 && i < FListen.Count())
            FListen.MenuListenWahlClick(FListen.Entry(i));
        // The registry decides; a refused change leaves the old mark.
        if (i >= 0 && i < FListen.Count())
            action->setChecked(FListen.Entry(i)->Checked());
    });
}

void TListsMenu::ListAboutToBeRemoved(int index) {
    const QList<QAction*> actions = FMenu.actions();
    if (index < actions.size())
        delete actions.at(index);
}

void TListsMenu::ListCheckedChanged(int index) {
    const QList<QAction*> actions = FMenu.actions();
    if (index < actions.size())
        actions.at(index)->setChecked(FListen.Entry(index)->Checked());
}

void TListsMenu::ListCaptionChanged(int index) {
    const QList<QAction*> actions = FMenu.actions();
    if (index < actions.size())
        actions.at(index)->setText(FListen.Entry(index)->Caption());
}
