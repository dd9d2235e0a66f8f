#pragma once

// What dialog placement needs to know of the screens. A wide single screen counts as
// several panels side by side, so a dialog appears on the part the user looks at.
struct TScreenLayout {
    int MonitorCount = 1;
    int ScreenWidth = 0; // primary screen
    int ScreenHeight = 0;
    int DesktopWidth = 0; // all screens together
    int WorkAreaLeft = 0; // the part not covered by panels and docks
    int WorkAreaWidth = 0;
    int WorkAreaHeight = 0;
};

struct TFormPos {
    int Left = 0;
    int Top = 0;
    friend bool operator==(const TFormPos&, const TFormPos&) = default;
};

// The new top-left corner of a form of the given size, centred on the panel that holds the
// horizontal coordinate X; X = -1 stands for the mouse position `mouseX`.
TFormPos CenterFormOnPanel(const TScreenLayout& screen, int formWidth, int formHeight, int X, int mouseX);
