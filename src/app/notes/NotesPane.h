#pragma once

#include <QWidget>

#include <memory>

class QSplitter;
class QToolBar;
class TNodeTree;
class TNoteBinding;
class TPluginRichEditPopUp;
class TStdMemo;
struct TSettingsHooks;

// The pane below the tree: the edit toolbar on top of the note editor, the popup module and
// the binding that keeps the editor on the selected node's note.
class TNotesPane : public QWidget {
    Q_OBJECT
public:
    // `window` parents the dialogs (insert table, font, print).
    TNotesPane(TNodeTree& tree, QWidget* window, QWidget* parent = nullptr);
    ~TNotesPane() override;

    TStdMemo* StdMemo() const { return FMemo; }
    QToolBar* RichEdToolbar() const { return FToolbar; }
    TPluginRichEditPopUp* PopUp() const { return FPopUp; }
    TNoteBinding& Binding() const { return *FBinding; }

    // The appearance changed: colour swap at the next load and the editor's text colour.
    void SetDarkMode(bool dark);
    // Stores the note being edited into its entry (before renaming, saving, searching).
    bool StoreNote();

    // Plugs the standard font and the toolbar visibility into the settings passes.
    void ConnectSettings(TSettingsHooks& hooks);

    // The size buttons: the tree is the splitter's first widget, this pane its second.
    static void btnNotesSizeUpClick(QSplitter* splitter);
    static void btnNotesSizeDownClick(QSplitter* splitter);

private:
    TNodeTree& FTree;
    TStdMemo* FMemo;
    QToolBar* FToolbar;
    TPluginRichEditPopUp* FPopUp;
    std::unique_ptr<TNoteBinding> FBinding;
};
