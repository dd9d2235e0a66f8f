#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

// The colours of the program's styles, drawn with the Fusion style.
class TStylePalette {
public:
    // The style names that have a palette: "Windows" (plain light) and the four colour styles.
    static QStringList StyleNames();
    // Whether `styleName` (exact spelling) has a palette.
    static bool Has(const QString& styleName);
    // The full palette of the style; the plain light one for an unknown name.
    static QPalette Palette(const QString& styleName);
    // Whether the style is dark (light text on a dark window).
    static bool IsDarkStyle(const QString& styleName);
};
