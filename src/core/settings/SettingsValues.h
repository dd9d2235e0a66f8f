#pragma once

#include "settings/QZIniFile.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Position of one dockable toolbar, kept in the section "ToolBar-" + `Name`.
struct TToolbarPosition {
    QString Name; // component name, e.g. "TBToolbarFavorite"
    bool Visible = true;
    QString DockedTo; // component name of the dock, "+" while floating
    QString LastDock;
    int DockRow = 0;
    int DockPos = 0;
    int FloatLeft = 0;
    int FloatTop = 0;
    int DisplayMode = 0;
    int DPI = 96;
    int FloatRightX = 0;
    friend bool operator==(const TToolbarPosition&, const TToolbarPosition&) = default;
};

// The standard font of the notes editor as the settings file keeps it.
struct TStandardFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Color = 0;    // colour value, 0 = black
    int Height = -11; // negative: character height in pixels
    TFontStyles Style;
    friend bool operator==(const TStandardFont&, const TStandardFont&) = default;
};

// Whether a list of the lists menu is shown in the tree.
struct TListShow {
    QString Name; // the menu caption; the own list is named after the user
    bool Shown = true;
    friend bool operator==(const TListShow&, const TListShow&) = default;
};

// What the user settings file keeps of the main window and its parts, besides the user's
// options. The read pass fills it; without a hook the write pass writes it back as it is, so
// nothing is lost while a part is not there.
struct TSettingsValues {
    QList<TToolbarPosition> Toolbars;
    QRect WindowBounds{100, 100, 450, 650};
    int MemoHeight = 0;
    QSize OpenDialogSize{300, 200};
    bool NotesToolbarVisible = true;
    bool SearchInTexts = true;
    QStringList SearchHistory;
    QString LastSelect;
    QStringList Favoriten;
    QList<TListShow> ListenShow; // in menu order
    TStandardFont StandardFont;
    friend bool operator==(const TSettingsValues&, const TSettingsValues&) = default;
};

// A value that a part of the program owns. `Get` gives the current value for the write pass;
// `Set` takes the value of the read pass. Either may be left empty.
template <typename T> struct TSettingsHook {
    std::function<T()> Get;
    std::function<void(const T&)> Set;
};

// The main window's bounds and the height of the tree above the notes.
struct TWindowHooks {
    // Work areas of the screens, the primary screen's first.
    std::function<QList<QRect>()> WorkAreas;
    // Height of the tree page once the bounds are applied.
    std::function<int()> TreePageHeight;
    // Lets pending window messages through; runs before and after the window is placed.
    std::function<void()> ProcessMessages;
    TSettingsHook<QRect> Bounds;
    TSettingsHook<int> MemoHeight;
};

// Where the parts of the program plug their values into the two passes. Each part fills its
// own members; the passes call them in the order of the settings file.
struct TSettingsHooks {
    TSettingsHook<QList<TToolbarPosition>> Toolbars; // "ToolBar-…" sections
    TWindowHooks Window;                             // "Fenster"
    TSettingsHook<QSize> OpenDialogSize;             // "Fenster-OpenDialog"
    // "Suche anzeigen" is written from the search bar's visibility; read into `FShowSearch`.
    std::function<bool()> SearchBarVisible;
    TSettingsHook<bool> NotesToolbarVisible;  // "Notes-Toolbar anzeigen"
    TSettingsHook<bool> SearchInTexts;        // "Suche in Texten": check state and image of the button
    TSettingsHook<QStringList> SearchHistory; // "Suchtexte"
    // Read pass: the tree's selection handler, once for the current selection, before the last
    // selection is restored.
    std::function<void()> SelectionChanged;
    TSettingsHook<QString> LastSelect;    // "Letzter Aufruf"
    TSettingsHook<QStringList> Favoriten; // each line as the favourites toolbar stores it
    // Write pass: the items of the lists menu in menu order.
    std::function<QList<TListShow>()> ListenShow;
    // Read pass: the notes editor's current font, which the stored values change.
    std::function<TStandardFont()> NotesEditorFont;
    // Get: the standard font; Set: becomes the standard font and the notes editor's font.
    TSettingsHook<TStandardFont> StandardFont;
    // Both passes, last: the launcher writes its external-program table into the file.
    std::function<void(TQZIniFile&)> ExternalPrograms;
};
