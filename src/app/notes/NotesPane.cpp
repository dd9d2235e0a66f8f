#include "notes/NotesPane.h"

#include "notes/NoteBinding.h"
#include "notes/NotesPaneSize.h"
#include "notes/PluginRichEditPopUp.h"
#include "notes/StdMemo.h"
#include "settings/SettingsValues.h"

#include <QDesktopServices>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

TNotesPane::TNotesPane(TNodeTree& tree, QWidget* window, QWidget* parent)
    : QWidget(parent), FTree(tree), FMemo(new TStdMemo(this)), FToolbar(new QToolBar(this)),
      FPopUp(new TPluginRichEditPopUp(window ? window : this)) {
    setObjectName(QStringLiteral("NotesPane"));
    FToolbar->setIconSize(QSize(16, 16));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolbar);
    layout->addWidget(FMemo, 1);
    FPopUp->SetRichEdit(FMemo);
    FPopUp->SetRichEditToolBar(FToolbar);
    FMemo->OnUrlClick = [](const QString& url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); };
    FBinding = std::make_unique<TNoteBinding>(tree, *FMemo);
}

TNotesPane::~TNotesPane() = default;

void TNotesPane::SetDarkMode(bool dark) {
    FBinding->SetDarkMode(dark);
    FPopUp->SetIsDarkMode(dark);
    FPopUp->SetStandardFont(FPopUp->StandardFont(), FPopUp->StandardColor());
}

bool TNotesPane::StoreNote() {
    return FBinding->StoreNote();
}

void TNotesPane::ConnectSettings(TSettingsHooks& hooks) {
    hooks.NotesToolbarVisible.Get = [this] { return FPopUp->EditToolbarVisible(); };
    hooks.NotesToolbarVisible.Set = [this](const bool& value) { FPopUp->SetEditToolbarVisible(value); };
    hooks.NotesEditorFont = [this] { return FPopUp->EditorFont(); };
    hooks.StandardFont.Get = [this] { return FPopUp->StoredStandardFont(); };
    hooks.StandardFont.Set = [this](const TStandardFont& value) { FPopUp->SetStoredStandardFont(value); };
    // The read pass shows the current selection's note before the last selection is restored.
    hooks.SelectionChanged = [this, previous = hooks.SelectionChanged] {
        if (previous)
            previous();
        TTreeNode* selected = FTree.Selected();
        FBinding->StdElTreeItemSelectedChange(selected, selected != nullptr);
    };
}

void TNotesPane::btnNotesSizeUpClick(QSplitter* splitter) {
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes.at(0) + sizes.at(1);
    sizes[0] = NotesPaneSize::Enlarged(sizes.at(0), total);
    sizes[1] = total - sizes.at(0);
    splitter->setSizes(sizes);
}

void TNotesPane::btnNotesSizeDownClick(QSplitter* splitter) {
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes.at(0) + sizes.at(1);
    sizes[0] = NotesPaneSize::Reduced(sizes.at(0), total);
    sizes[1] = total - sizes.at(0);
    splitter->setSizes(sizes);
}
