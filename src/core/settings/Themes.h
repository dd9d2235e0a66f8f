#pragma once

#include <QString>
#include <QStringList>

class IDarkMode;
class TUserPar;

// The style to apply and whether the resulting look is dark.
struct TThemeDecision {
    QString Style;
    bool IsDark = false;
    friend bool operator==(const TThemeDecision&, const TThemeDecision&) = default;
};

// The appearance choices and how a choice turns into a style.
class TThemes {
public:
    // The appearance choices in the order the settings dialog offers them.
    const QStringList& Themes() const { return FThemes; }
    // The dark style of a choice that follows the desktop or is light.
    const QString& DefaultDarkTheme() const { return FDefaultDarkTheme; }

    // The plain light look.
    static QString StyleWindows() { return QStringLiteral("Windows"); }
    // Every style name a decision can produce for a choice of `FThemes`.
    QStringList StyleNames() const;

    // Position of `aTheme` in `FThemes`, ignoring case; 0 when it is not there.
    int GetThemesIndex(const QString& aTheme) const;
    // The choice as written in `FThemes`; unknown or empty texts become "Windowseinstellung".
    QString CheckTheme(const QString& aTheme) const;
    // Whether the choice looks dark, with the dark and light style it stands for. The choice is
    // compared exactly; any text that is not a light choice counts as a dark style of that name.
    bool GetTheme(bool aIsDarkmode, const QString& aThemeChoise, QString& aThemeDark,
                  QString& aThemeLight) const;
    // The style of the two that the dark flag picks.
    static QString ThemeModeStyle(bool aIsDark, const QString& aThemeDark, const QString& aThemeLight);

    // The style and dark flag for the stored choice. The choice is normalised first, so that a
    // text that names no style never yields a dark flag over an unchanged light look. The
    // desktop is asked only when the choice follows it.
    TThemeDecision Decide(const QString& aDarstellung, const IDarkMode& darkMode) const;
    // Decides for the user's choice and remembers the dark flag in `FIsDarkMode`.
    TThemeDecision SetDarstellung(TUserPar& userPar, const IDarkMode& darkMode) const;

    // The default text colour of the notes (0xRRGGBB) after a change of look: black turns white
    // in a dark look, white turns black in a light one; any other colour stays.
    static quint32 NotesTextColor(bool aIsDark, quint32 color);
    // The icon size in pixels for a stored "ImageSize": 24 stays, everything else is 16.
    static int CheckImageSize(int imageSize);

private:
    QStringList FThemes{
        QStringLiteral("Windowseinstellung"),    QStringLiteral("hell"),   QStringLiteral("Aqua Light Slate"),
        QStringLiteral("Windows11 Modern Dark"), QStringLiteral("Carbon"), QStringLiteral("Cobalt XEMedia"),
    };
    QString FDefaultDarkTheme = QStringLiteral("Windows11 Modern Dark");
};
