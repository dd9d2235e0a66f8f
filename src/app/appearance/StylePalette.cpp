#include "appearance/StylePalette.h"

namespace {

// The colours a style chooses; bevels and disabled shades are derived from them.
struct TScheme {
    const char* Name;
    bool Dark;
    QRgb Window, WindowText, Base, AlternateBase, Text, Button, ButtonText;
    QRgb Highlight, HighlightedText, ToolTipBase, ToolTipText, Link, LinkVisited;
    QRgb DisabledText, DisabledHighlight, PlaceholderText;
};

// Every pair of text and background keeps a contrast of at least 4.5:1; disabled text stays
// legible but visibly weaker.
const TScheme Schemes[] = {
    {"Windows", false, 0xF0F0F0, 0x000000, 0xFFFFFF, 0xF5F5F5, 0x000000, 0xE1E1E1, 0x000000, //
     0x0063B1, 0xFFFFFF, 0xFFFFFF, 0x1E1E1E, 0x0050A0, 0x6B2FA0,                             //
     0x7A7A7A, 0xB4C8DC, 0x6E6E6E},
    {"Aqua Light Slate", false, 0xDCE4EC, 0x1B2733, 0xF7F9FB, 0xE8EEF4, 0x1B2733, 0xC9D5E1, 0x1B2733,
     0x1C6E80, 0xFFFFFF, 0xF2F7FA, 0x1B2733, 0x0B5C8A, 0x5A3C8C, //
     0x6A7785, 0xA9C3CC, 0x5E6B78},
    {"Windows11 Modern Dark", true, 0x202020, 0xFFFFFF, 0x1C1C1C, 0x262626, 0xFFFFFF, 0x2D2D2D, 0xFFFFFF,
     0x4CC2FF, 0x000000, 0x2B2B2B, 0xFFFFFF, 0x99EBFF, 0xC6A6FF, //
     0x8A8A8A, 0x3A4A55, 0xA0A0A0},
    {"Carbon", true, 0x363636, 0xEEEEEE, 0x272727, 0x2F2F2F, 0xEEEEEE, 0x454545, 0xEEEEEE, //
     0xE08A1E, 0x000000, 0x4A4A4A, 0xF5F5F5, 0xF2B36B, 0xD9A3E0,                           //
     0x969696, 0x5A4A38, 0xA8A8A8},
    {"Cobalt XEMedia", true, 0x16294A, 0xE8EEF8, 0x0E1B33, 0x132444, 0xE8EEF8, 0x1F3A66, 0xE8EEF8, 0x5AA0FF,
     0x000000, 0x23406E, 0xF2F6FC, 0x8CC8FF, 0xD0B0FF, //
     0x8A9BB8, 0x2E4A74, 0xA6B4CC},
};

const TScheme* Find(const QString& styleName) {
    for (const TScheme& s : Schemes)
        if (styleName == QLatin1String(s.Name))
            return &s;
    return nullptr;
}

QPalette Build(const TScheme& s) {
    QPalette p;
    const QColor button(s.Button);
    // Bevel shades: the light side is always lighter than the button face, the dark side darker.
    const QColor light = s.Dark ? button.lighter(160) : QColor(Qt::white);
    const QColor dark = button.darker(s.Dark ? 160 : 140);
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(s.Window));
        p.setColor(g, QPalette::WindowText, QColor(s.WindowText));
        p.setColor(g, QPalette::Base, QColor(s.Base));
        p.setColor(g, QPalette::AlternateBase, QColor(s.AlternateBase));
        p.setColor(g, QPalette::Text, QColor(s.Text));
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, QColor(s.ButtonText));
        p.setColor(g, QPalette::BrightText, s.Dark ? QColor(Qt::white) : QColor(Qt::black));
        p.setColor(g, QPalette::Highlight, QColor(s.Highlight));
        p.setColor(g, QPalette::HighlightedText, QColor(s.HighlightedText));
        p.setColor(g, QPalette::ToolTipBase, QColor(s.ToolTipBase));
        p.setColor(g, QPalette::ToolTipText, QColor(s.ToolTipText));
        p.setColor(g, QPalette::Link, QColor(s.Link));
        p.setColor(g, QPalette::LinkVisited, QColor(s.LinkVisited));
        p.setColor(g, QPalette::PlaceholderText, QColor(s.PlaceholderText));
        p.setColor(g, QPalette::Light, light);
        p.setColor(g, QPalette::Midlight, s.Dark ? button.lighter(125) : button.lighter(110));
        p.setColor(g, QPalette::Mid, button.darker(125));
        p.setColor(g, QPalette::Dark, dark);
        p.setColor(g, QPalette::Shadow, s.Dark ? QColor(QRgb(0x000000)) : QColor(QRgb(0x767676)));
    }
    for (const QPalette::ColorRole r :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, r, QColor(s.DisabledText));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(s.DisabledHighlight));
    p.setColor(QPalette::Disabled, QPalette::Link, QColor(s.DisabledText));
    p.setColor(QPalette::Disabled, QPalette::LinkVisited, QColor(s.DisabledText));
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor(s.DisabledText));
    return p;
}

} // namespace

QStringList TStylePalette::StyleNames() {
    QStringList result;
    for (const TScheme& s : Schemes)
        result.append(QString::fromLatin1(s.Name));
    return result;
}

bool TStylePalette::Has(const QString& styleName) {
    return Find(styleName) != nullptr;
}

QPalette TStylePalette::Palette(const QString& styleName) {
    const TScheme* s = Find(styleName);
    return Build(s ? *s : Schemes[0]);
}

bool TStylePalette::IsDarkStyle(const QString& styleName) {
    const TScheme* s = Find(styleName);
    return s && s->Dark;
}
