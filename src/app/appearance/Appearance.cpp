#include "appearance/Appearance.h"

#include "appearance/StylePalette.h"
#include "settings/Themes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>

namespace {
// Kept on the application object, so that no state of our own outlives it.
const char* const StyleProperty = "korStyle";
const QString BaseStyle = QStringLiteral("Fusion");
} // namespace

bool TAppearance::ApplyStyle(const QString& styleName) {
    if (!qApp || !TStylePalette::Has(styleName))
        return false;
    if (QApplication::style()->name().compare(BaseStyle, Qt::CaseInsensitive) != 0 &&
        !QApplication::setStyle(BaseStyle))
        return false;
    const QPalette palette = TStylePalette::Palette(styleName);
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own.
    QToolTip::setPalette(palette);
    qApp->setProperty(StyleProperty, styleName);
    return true;
}

bool TAppearance::ApplyThemeMode(bool isDark, const QString& themeDark, const QString& themeLight) {
    return ApplyStyle(TThemes::ThemeModeStyle(isDark, themeDark, themeLight));
}

bool TAppearance::ApplyDarstellung(const TThemeDecision& decision) {
    ApplyStyle(decision.Style);
    return decision.IsDark;
}

bool TAppearance::SetDarstellung(const TThemes& themes, TUserPar& userPar, const IDarkMode& darkMode) {
    return ApplyDarstellung(themes.SetDarstellung(userPar, darkMode));
}

QString TAppearance::CurrentStyle() {
    return qApp ? qApp->property(StyleProperty).toString() : QString();
}

void TAppearance::ApplyImageSize(QAbstractItemView* view, int imageSize) {
    const int size = TThemes::CheckImageSize(imageSize);
    if (view)
        view->setIconSize(QSize(size, size));
}

void TAppearance::ApplyImageSize(QToolBar* toolBar, int imageSize) {
    const int size = TThemes::CheckImageSize(imageSize);
    if (toolBar)
        toolBar->setIconSize(QSize(size, size));
}
