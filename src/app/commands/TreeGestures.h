#pragma once

#include <QObject>

class QTreeView;
class TCommandController;

// Double click and Enter on the tree: a double click activates the selected entries, Enter runs
// their default command and is consumed. The view's own expanding on double click is off, since
// activation opens and closes groups itself.
class TTreeGestures final : public QObject {
    Q_OBJECT
public:
    TTreeGestures(QTreeView* view, TCommandController& controller, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* FView;
    TCommandController& FController;
};
