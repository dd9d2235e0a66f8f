#pragma once

#include <QHash>
#include <QString>

// The "[Desktop Entry]" group of a desktop entry file, values unescaped.
class TDesktopEntry {
public:
    // False when the file cannot be read or has no "[Desktop Entry]" group.
    bool Load(const QString& fileName);

    QString Value(const QString& key) const { return FValues.value(key); }
    // The value for the user's message locale (LC_ALL, LC_MESSAGES, LANG), else the plain one.
    QString LocalizedValue(const QString& key) const;

private:
    QHash<QString, QString> FValues;
};
