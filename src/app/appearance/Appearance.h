#pragma once

#include <QString>

class IDarkMode;
class QAbstractItemView;
class QToolBar;
class TThemes;
class TUserPar;
struct TThemeDecision;

// Puts a style on the running application and sizes its icons.
class TAppearance {
public:
    // Switches the application to the style `styleName` (Fusion with the style's palette, tooltips
    // included). False for an unknown name; the current look then stays.
    static bool ApplyStyle(const QString& styleName);
    // Applies the dark style when `isDark` is set, else the light one.
    static bool ApplyThemeMode(bool isDark, const QString& themeDark, const QString& themeLight);
    // Applies a decided look and returns whether it is dark.
    static bool ApplyDarstellung(const TThemeDecision& decision);
    // Decides the look for the user's choice, stores the dark flag in the user settings and
    // applies it. Returns the dark flag.
    static bool SetDarstellung(const TThemes& themes, TUserPar& userPar, const IDarkMode& darkMode);
    // The style last applied through this class; empty before the first.
    static QString CurrentStyle();

    // Square icons of the stored size (16, or 24) in a tree or list view and in a toolbar.
    static void ApplyImageSize(QAbstractItemView* view, int imageSize);
    static void ApplyImageSize(QToolBar* toolBar, int imageSize);
};
