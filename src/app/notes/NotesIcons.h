#pragma once

#include <QIcon>
#include <QString>

// Icons of the notes toolbar: the icon theme's where it has one, else a small drawn glyph.
namespace NotesIcons {

QIcon Icon(const QString& themeName, const QString& glyph);

} // namespace NotesIcons
