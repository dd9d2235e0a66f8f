/*
 * Connects the core's entry editing to the window's tree. The model's label hooks go through
 * TEntryEditing, and the UI services get an in-place editor that opens the view's editor on a
 * node's row. The core's view callbacks store the note, refresh the note binding and favorites
 * after a rename, and open the info dialog. The constructor installs these hooks and the
 * destructor clears them, so the model and the UI services are never left calling into a destroyed
 * object.
 */
#include "tree/TreeEditing.h"

#include "dialogs/FrmInfo.h"
#include "dialogs/QtUiServices.h"
#include "favorites/Favorites.h"
#include "notes/NoteBinding.h"
#include "notes/NotesPane.h"
#include "tree/NodeTree.h"
#include "tree/StdTree.h"
#include "tree/TreeModel.h"

#include <QTreeView>

TTreeEditing::TTreeEditing(const TEntryEditing::TServices& services, QTreeView* view, TTreeModel& model,
                           TNotesPane& notes, TFavorites& favorites, TQtUiServices* qtUi)
    : FEditing(services, this), FServices(services), FView(view), FModel(model), FNotes(notes),
      FFavorites(favorites), FQtUi(qtUi) {
    // Both hooks capture this; the model calls them for each row's flags and for each confirmed
    // edit.
    FModel.CanEditLabel = [this](TTreeNode* n) { return FEditing.CanEditInPlace(n); };
    FModel.OnLabelEdited = [this](TTreeNode* n, const QString& text) { FEditing.EndEditItem(n, text); };
    // A second click on the selected node, after the double-click time has shown it was none.
    FView->setEditTriggers(QAbstractItemView::SelectedClicked);
    if (FQtUi)
        FQtUi->SetInplaceEditor([this](TTreeNode* n) { EditLabel(n); });
}

TTreeEditing::~TTreeEditing() {
    FModel.CanEditLabel = nullptr;
    FModel.OnLabelEdited = nullptr;
    if (FQtUi)
        FQtUi->SetInplaceEditor(nullptr);
}

void TTreeEditing::EditLabel(TTreeNode* node) {
    const QModelIndex index = FModel.IndexOf(node);
    // A node without a row gives an invalid index, and then no editor opens.
    if (!index.isValid())
        return;
    // The row is brought into sight and made current before the editor opens on it.
    FView->scrollTo(index);
    FView->setCurrentIndex(index);
    FView->edit(index);
}

void TTreeEditing::StoreNote() {
    FNotes.StoreNote();
}

void TTreeEditing::EntryRenamed(TTreeNode* node) {
    // Only the selected node's note binding is refreshed, and it is passed as selected; favorites
    // are updated for any node.
    if (node && node->Tree()->Selected() == node)
        FNotes.Binding().StdElTreeItemSelectedChange(node, true);
    FFavorites.UpdateNode(node);
}

bool TTreeEditing::HasProperties() const {
    return true;
}

void TTreeEditing::ShowProperties(TTreeNode* node) {
    TfrmInfo form({FServices.Tree, FEditing, FServices.Ui, FServices.DirectoryFill}, FServices.Tree.UserPar(),
                  FNotes.Binding().DarkMode(), FView->window());
    form.frmOpen(node);
    // A rename counts only when the dialog is accepted and still holds a node.
    if (form.exec() == QDialog::Accepted && form.Properties().Node())
        EntryRenamed(form.Properties().Node());
}
