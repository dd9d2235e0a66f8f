/*
 * Maps the stored appearance choice ("Darstellung") to a dark-or-light decision and the style name
 * to apply. It also has helpers for the style list, the image size and the notes text colour.
 * Decide normalises the choice, asks the desktop's dark mode only for the follow-desktop choice,
 * and lets GetTheme split the choice into dark and light candidates before picking one.
 * SetDarstellung stores the outcome in the user parameters.
 */
#include "settings/Themes.h"

#include "services/DarkMode.h"
#include "settings/UserPar.h"

namespace {
const QString ChoiceFollowDesktop = QStringLiteral("Windowseinstellung");
const QString ChoiceLight = QStringLiteral("hell");
const QString ChoiceAquaLightSlate = QStringLiteral("Aqua Light Slate");
} // namespace

QStringList TThemes::StyleNames() const {
    QStringList result{StyleWindows()};
    // The two choices that are not styles are left out; StyleWindows comes first.
    for (const QString& theme : FThemes)
        if (theme != ChoiceFollowDesktop && theme != ChoiceLight)
            result.append(theme);
    return result;
}

int TThemes::GetThemesIndex(const QString& aTheme) const {
    for (int i = 0; i < FThemes.size(); ++i)
        if (FThemes.at(i).compare(aTheme, Qt::CaseInsensitive) == 0)
            return i;
    // No match gives index 0, so CheckTheme turns unknown or empty names into the first entry.
    return 0;
}

QString TThemes::CheckTheme(const QString& aTheme) const {
    return FThemes.at(GetThemesIndex(aTheme));
}

bool TThemes::GetTheme(bool aIsDarkmode, const QString& aThemeChoise, QString& aThemeDark,
                       QString& aThemeLight) const {
    aThemeDark = FDefaultDarkTheme;
    aThemeLight = StyleWindows();
    // Example: "hell" returns false with light style StyleWindows. "Aqua Light Slate" returns
    // false and becomes the light style. Any other name becomes the dark style and returns true.
    if (aThemeChoise == ChoiceFollowDesktop)
        return aIsDarkmode;
    if (aThemeChoise == ChoiceLight)
        return false;
    if (aThemeChoise == ChoiceAquaLightSlate) {
        aThemeLight = aThemeChoise;
        return false;
    }
    aThemeDark = aThemeChoise;
    return true;
}

QString TThemes::ThemeModeStyle(bool aIsDark, const QString& aThemeDark, const QString& aThemeLight) {
    return aIsDark ? aThemeDark : aThemeLight;
}

TThemeDecision TThemes::Decide(const QString& aDarstellung, const IDarkMode& darkMode) const {
    const QString choice = CheckTheme(aDarstellung);
    const bool desktopDark = choice == ChoiceFollowDesktop && darkMode.IsWindowsDarkMode();
    QString dark, light;
    TThemeDecision result;
    result.IsDark = GetTheme(desktopDark, choice, dark, light);
    result.Style = ThemeModeStyle(result.IsDark, dark, light);
    return result;
}

TThemeDecision TThemes::SetDarstellung(TUserPar& userPar, const IDarkMode& darkMode) const {
    const TThemeDecision result = Decide(userPar.FDarstellung, darkMode);
    userPar.FIsDarkMode = result.IsDark;
    return result;
}

quint32 TThemes::NotesTextColor(bool aIsDark, quint32 color) {
    // Only pure black or pure white is swapped; a colour such as 0x0000FF passes unchanged.
    if (aIsDark && color == 0x000000)
        return 0xFFFFFF;
    if (!aIsDark && color == 0xFFFFFF)
        return 0x000000;
    return color;
}

int TThemes::CheckImageSize(int imageSize) {
    return imageSize == 24 ? 24 : 16;
}
