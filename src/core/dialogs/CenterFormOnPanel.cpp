#include "dialogs/CenterFormOnPanel.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5)
        return static_cast<int>(lower);
    if (diff > 0.5)
        return static_cast<int>(lower) + 1;
    return std::fmod(lower, 2.0) == 0.0 ? static_cast<int>(lower) : static_cast<int>(lower) + 1;
}

int PanelCount(const TScreenLayout& s) {
    if (s.MonitorCount >= 2)
        return s.MonitorCount;
    if (s.ScreenHeight <= 0)
        return 1;
    const double ratio = static_cast<double>(s.ScreenWidth) / s.ScreenHeight / 1.33333;
    return std::max(1, RoundHalfEven(ratio));
}

} // namespace

TFormPos CenterFormOnPanel(const TScreenLayout& screen, int formWidth, int formHeight, int X, int mouseX) {
    if (X == -1)
        X = mouseX;
    const int panelWidth = screen.DesktopWidth / PanelCount(screen);

    TFormPos pos;
    pos.Top = (screen.WorkAreaHeight - formHeight) / 2;

    int panel = 1;
    if (X > 0 && panelWidth > 0)
        panel = X / panelWidth + (X % panelWidth != 0 ? 1 : 0); // subtractions until X <= 0

    pos.Left = (panelWidth - formWidth) / 2 + panelWidth * (panel - 1);
    if (pos.Left + formWidth > screen.WorkAreaWidth)
        pos.Left = screen.WorkAreaWidth - formWidth;
    if (pos.Left < screen.WorkAreaLeft)
        pos.Left = screen.WorkAreaLeft;
    return pos;
}
