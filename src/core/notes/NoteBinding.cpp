/*
 * Ties a tree's selection to a note editor. Selecting an entry loads its RTF note into the editor;
 * deselecting it, or StoreNote, writes the edited note back as lines. Refresh reloads the note
 * when the entry's lines change from elsewhere. FShown, a shared pointer to the shown node
 * pointer, is what the deletion hook reaches through a weak_ptr, so a deleted node is dropped
 * without storing into it. FShownLines holds the lines last loaded or stored, which separates
 * outside changes from the editor's own. Notes whose content the reader dropped stay read-only,
 * and black and white text are swapped to suit dark mode.
 */
#include "notes/NoteBinding.h"

#include "entries/StdEntry.h"
#include "notes/RtfReader.h"
#include "notes/RtfWriter.h"

namespace {

// True at the first run with non-empty text; paragraphs made only of empty runs count as empty.
bool ParagraphsHaveText(const QList<TRtfParagraph>& paras) {
    for (const TRtfParagraph& p : paras)
        for (const TRtfRun& r : p.Runs)
            if (!r.Text.isEmpty())
                return true;
    return false;
}

void SwapColor(std::optional<TRtfColor>& color, const TRtfColor& from, const TRtfColor& to) {
    if (color && *color == from)
        color = to;
}

void SwapParagraphs(QList<TRtfParagraph>& paras, const TRtfColor& from, const TRtfColor& to) {
    for (TRtfParagraph& p : paras)
        for (TRtfRun& r : p.Runs)
            SwapColor(r.Format.Color, from, to);
}

} // namespace

// Any table counts as text, even one with empty cells. A paragraph counts only if one of its runs
// holds text.
bool NoteHasText(const TRtfDocument& doc) {
    for (const TRtfBlock& block : doc.Blocks) {
        if (std::holds_alternative<TRtfTable>(block))
            return true;
        if (ParagraphsHaveText({std::get<TRtfParagraph>(block)}))
            return true;
    }
    return false;
}

// A note without text yields no lines at all, not the writer's output for an empty document.
// Otherwise the writer's output is split at each '\n'.
QStringList NoteLines(const TRtfDocument& doc) {
    if (!NoteHasText(doc))
        return {};
    return TRtfWriter::Write(doc).split(u'\n');
}

// In dark mode, runs coloured exactly black become white; in light mode, white becomes black.
// Other colours and runs without a colour stay as they are. Table blocks are reached through each
// cell's paragraphs.
void SwapNoteColors(TRtfDocument& doc, bool darkMode) {
    const TRtfColor black{0, 0, 0};
    const TRtfColor white{255, 255, 255};
    const TRtfColor& from = darkMode ? black : white;
    const TRtfColor& to = darkMode ? white : black;
    for (TRtfBlock& block : doc.Blocks) {
        if (auto* para = std::get_if<TRtfParagraph>(&block)) {
            for (TRtfRun& r : para->Runs)
                SwapColor(r.Format.Color, from, to);
            continue;
        }
        for (TRtfRow& row : std::get<TRtfTable>(block).Rows)
            for (TRtfCell& cell : row.Cells)
                SwapParagraphs(cell.Paragraphs, from, to);
    }
}

// A note without text only clears the editor. The return value is false when the reader dropped
// content, which callers use to keep the editor read-only.
bool LoadNote(const TStdEntry& entry, INoteEditor& editor, bool darkMode) {
    TRtfDocument doc = TRtfReader::Read(entry.NoteText());
    if (!NoteHasText(doc))
        editor.Clear();
    else {
        SwapNoteColors(doc, darkMode);
        editor.LoadDocument(doc);
    }
    return !doc.DroppedContent;
}

// With `getNote` the note is loaded and no change is reported. Otherwise the entry is rewritten
// only when the editor is modified and its lines differ, and only then is true returned.
bool NoteChange(TStdEntry& entry, INoteEditor& editor, bool getNote, bool darkMode) {
    if (getNote) {
        LoadNote(entry, editor, darkMode);
        return false;
    }
    // Only an edited note is written back: the model holds no pictures or objects, and a note
    // merely looked at must keep whatever it holds.
    if (!editor.IsModified())
        return false;
    const QStringList lines = NoteLines(editor.Document());
    if (lines == entry.Lines())
        return false;
    entry.SetLines(lines);
    return true;
}

QString NoticeDroppedContent() {
    return QStringLiteral("Diese Notiz enthält Bilder oder Objekte, die hier nicht bearbeitet werden "
                          "können. Sie wird deshalb nur angezeigt.");
}

// The binding starts with an empty, read-only editor. The hook compares the dying node with the
// shown one and clears the editor without storing anything.
TNoteBinding::TNoteBinding(TNodeTree& tree, INoteEditor& editor) : FTree(tree), FEditor(editor) {
    FTree.AddObserver(this);
    FTree.AddDeletionHook([shown = std::weak_ptr<TTreeNode*>(FShown), this](TTreeNode& node) {
        const std::shared_ptr<TTreeNode*> current = shown.lock();
        if (!current || *current != &node)
            return;
        // The entry dies with its node: nothing to store it into.
        *current = nullptr;
        FEditor.Clear();
        FEditor.SetReadOnly(true);
    });
    FEditor.Clear();
    FEditor.SetReadOnly(true);
}

TNoteBinding::~TNoteBinding() {
    FTree.RemoveObserver(this);
}

// A null item clears everything. A selected item first stores the previous note, then loads its
// own. A deselected item writes back only if it is the shown one and the editor is editable.
// Editability is reported at the end in every case.
void TNoteBinding::StdElTreeItemSelectedChange(TTreeNode* item, bool selected) {
    TStdEntry* entry = item ? item->Entry() : nullptr;
    if (!entry || !selected)
        FEditor.SetNotice({});
    if (!entry) {
        FEditor.Clear();
        FEditor.SetReadOnly(true);
        *FShown = nullptr;
    } else if (selected) {
        // Whatever the editor still holds goes back to its own entry first.
        StoreNote();
        // A note with pictures or objects the editor cannot hold is shown, never rewritten.
        const bool keepsAll = LoadNote(*entry, FEditor, FDarkMode);
        FShownLines = entry->Lines();
        FEditor.SetReadOnly(!entry->NoteAllowed() || !keepsAll);
        FEditor.SetNotice(keepsAll ? QString() : NoticeDroppedContent());
        FEditor.MoveCaretToStart();
        *FShown = item;
    } else {
        // A read-only editor holds no edits; storing would only rewrite a foreign note into
        // a list that must not change.
        if (!FEditor.IsReadOnly() && *FShown == item)
            NoteChange(*entry, FEditor, false, FDarkMode);
        FEditor.Clear();
        FEditor.SetReadOnly(true);
        *FShown = nullptr;
    }
    if (OnEditableChanged)
        OnEditableChanged(!FEditor.IsReadOnly());
}

// FShownLines is updated after a store so that Refresh does not mistake this binding's own write
// for an outside change.
bool TNoteBinding::StoreNote() {
    TTreeNode* shown = *FShown;
    if (!shown || !shown->Entry() || FEditor.IsReadOnly())
        return false;
    const bool changed = NoteChange(*shown->Entry(), FEditor, false, FDarkMode);
    if (changed)
        FShownLines = shown->Entry()->Lines();
    return changed;
}

// Example: a reload rewrites the shown entry's lines while the editor holds no edits. The lines
// now differ from FShownLines, so the note is loaded again and its read-only state recomputed.
void TNoteBinding::Refresh() {
    TTreeNode* shown = *FShown;
    if (!shown || !shown->Entry() || shown->Entry()->Lines() == FShownLines)
        return;
    // Edits of the user's own stay; an editor only marked modified holds nothing new.
    if (FEditor.IsModified() && NoteLines(FEditor.Document()) != FShownLines)
        return;
    const TStdEntry& entry = *shown->Entry();
    const bool keepsAll = LoadNote(entry, FEditor, FDarkMode);
    FShownLines = entry.Lines();
    FEditor.SetReadOnly(!entry.NoteAllowed() || !keepsAll);
    FEditor.SetNotice(keepsAll ? QString() : NoticeDroppedContent());
    if (OnEditableChanged)
        OnEditableChanged(!FEditor.IsReadOnly());
}

// Changes to any node other than the shown one are ignored.
void TNoteBinding::NodeChanged(TTreeNode* node) {
    if (node && node == *FShown)
        Refresh();
}

void TNoteBinding::SelectionChanged(TTreeNode* node) {
    Follow(node);
}

// Follows the selection first, then refreshes, in case the still-shown entry's lines changed
// during the reset.
void TNoteBinding::TreeReset() {
    Follow(FTree.Selected());
    Refresh();
}

// Nothing happens when the same non-null node is followed again. Otherwise the old node is
// deselected, which stores its edits, before the new one is selected; a null node only clears the
// editor.
void TNoteBinding::Follow(TTreeNode* node) {
    TTreeNode* shown = *FShown;
    if (shown == node && node)
        return;
    if (shown)
        StdElTreeItemSelectedChange(shown, false);
    StdElTreeItemSelectedChange(node, node != nullptr);
}
