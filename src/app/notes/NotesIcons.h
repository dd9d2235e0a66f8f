#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// Icons of the notes toolbar and popup: the icon theme's where it has one, else a small
// drawing of our own. Both are drawn for the appearance that is on screen when they are
// shown: a theme icon that would vanish into the toolbar takes the toolbar's text colour,
// and our drawings always do.
namespace NotesIcons {

// Draws a picture into a square in the given colour.
using TPicture = std::function<void(QPainter& painter, const QRectF& square, const QColor& color)>;

// A short text as picture ("B", "x²").
TPicture Glyph(const QString& text);
// Drawn pictures for what no font can be relied on to have.
TPicture CopyPicture();
TPicture PastePicture();
TPicture PrintPicture();

QIcon Icon(const QString& themeName, const TPicture& picture);

} // namespace NotesIcons
