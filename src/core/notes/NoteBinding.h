#pragma once

#include "notes/NoteEditor.h"
#include "tree/NodeTree.h"

#include <QStringList>

#include <functional>
#include <memory>

class TStdEntry;

// A document with nothing to show: no characters in any paragraph and no table.
bool NoteHasText(const TRtfDocument& doc);
// The note lines of a document as the editor stores them; no lines for a document without text.
QStringList NoteLines(const TRtfDocument& doc);
// Explicit black text becomes white in dark mode and white text black in light mode, so a note
// stays readable in the other appearance. Text in the automatic colour follows the editor.
void SwapNoteColors(TRtfDocument& doc, bool darkMode);

// Loads the entry's note into the editor; false when the note holds content the editor cannot
// keep (pictures or objects the model drops), so it must not be edited.
bool LoadNote(const TStdEntry& entry, INoteEditor& editor, bool darkMode);

// Loads the entry's note into the editor (getNote) or stores the editor's content into the
// entry. Storing answers whether the note lines differ, compared literally, and marks the
// entry's list modified when they do.
bool NoteChange(TStdEntry& entry, INoteEditor& editor, bool getNote, bool darkMode);

// What the editor says about a note it only shows because it holds pictures or objects.
QString NoticeDroppedContent();

// Keeps the editor on the note of the tree's selected node: a deselected node gets the edits
// back, a selected one shows its note, editable only when the entry allows notes.
class TNoteBinding : public ITreeObserver {
public:
    TNoteBinding(TNodeTree& tree, INoteEditor& editor);
    ~TNoteBinding() override;
    TNoteBinding(const TNoteBinding&) = delete;
    TNoteBinding& operator=(const TNoteBinding&) = delete;

    // The appearance at load time decides the colour swap.
    void SetDarkMode(bool value) { FDarkMode = value; }
    bool DarkMode() const { return FDarkMode; }

    // The tree reports that `item` was selected or deselected; no item clears the editor.
    void StdElTreeItemSelectedChange(TTreeNode* item, bool selected);
    // Stores the editor into the shown entry and keeps showing it: before renaming, saving
    // the lists and searching. Answers whether the note changed.
    bool StoreNote();
    // The node whose note the editor shows; null when none.
    TTreeNode* Shown() const { return *FShown; }

    // Runs after every selection change with the editor's new state.
    std::function<void(bool editable)> OnEditableChanged;

    void SelectionChanged(TTreeNode* node) override;
    void NodeChanged(TTreeNode* node) override;
    void TreeReset() override;

private:
    void Follow(TTreeNode* node);
    // The shown entry's note changed elsewhere (a list read again): an editor without edits
    // shows the new one.
    void Refresh();

    TNodeTree& FTree;
    INoteEditor& FEditor;
    // Shared with the tree's deletion hook, which may outlive the binding.
    std::shared_ptr<TTreeNode*> FShown = std::make_shared<TTreeNode*>(nullptr);
    QStringList FShownLines; // the note lines the editor was loaded from or stored
    bool FDarkMode = false;
};
