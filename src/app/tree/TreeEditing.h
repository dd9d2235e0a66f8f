#pragma once

#include "editing/EntryEditing.h"

class QTreeView;
class TFavorites;
class TNotesPane;
class TQtUiServices;
class TTreeModel;

// Editing in the window's tree: the core's editing with the notes pane as its view, and the
// tree view's in-place editor, which opens on a second click on the selected node or when
// editing asks for it, and hands a confirmed label back.
class TTreeEditing final : private TEntryEditing::IView {
public:
    TTreeEditing(const TEntryEditing::TServices& services, QTreeView* view, TTreeModel& model,
                 TNotesPane& notes, TFavorites& favorites, TQtUiServices* qtUi);
    ~TTreeEditing() override;

    TEntryEditing& Editing() { return FEditing; }
    // Opens the in-place editor on the node's row.
    void EditLabel(TTreeNode* node);

private:
    void StoreNote() override;
    void EntryRenamed(TTreeNode* node) override;
    bool HasProperties() const override;
    // "Information zum Eintrag", modal.
    void ShowProperties(TTreeNode* node) override;

    TEntryEditing FEditing;
    TEntryEditing::TServices FServices;
    QTreeView* FView;
    TTreeModel& FModel;
    TNotesPane& FNotes;
    TFavorites& FFavorites;
    TQtUiServices* FQtUi;
};
