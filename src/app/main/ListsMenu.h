#pragma once

#include "entries/StdListen.h"

#include <QObject>

class QMenu;

// Mirrors the lists registry into the "&Anzeige" menu: one checkable item per list.
class TListsMenu final : public QObject, private IStdListenObserver {
    Q_OBJECT
public:
    TListsMenu(TStdListen& listen, QMenu& menu, QObject* parent = nullptr);
    ~TListsMenu() override;

private:
    void ListAdded(int index) override;
    void ListAboutToBeRemoved(int index) override;
    void ListCheckedChanged(int index) override;
    void ListCaptionChanged(int index) override;

    TStdListen& FListen;
    QMenu& FMenu;
};
