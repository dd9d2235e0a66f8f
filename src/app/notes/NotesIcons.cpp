#include "notes/NotesIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace NotesIcons {

namespace {

QPixmap Draw(const QString& glyph, int size, const QColor& color) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = QApplication::font();
    f.setPixelSize(glyph.size() > 2 ? size * 5 / 12 : size * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

} // namespace

QIcon Icon(const QString& themeName, const QString& glyph) {
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    QIcon icon;
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    for (const int size : {16, 24, 32}) {
        icon.addPixmap(Draw(glyph, size, text), QIcon::Normal);
        icon.addPixmap(Draw(glyph, size, grey), QIcon::Disabled);
    }
    return icon;
}

} // namespace NotesIcons
