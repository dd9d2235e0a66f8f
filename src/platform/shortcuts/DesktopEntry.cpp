/*
 * Reads the first "[Desktop Entry]" group of a desktop entry file into a key-to-value hash and
 * looks up localized keys in it. Load parses the file line by line and unescapes the values.
 * LocalizedValue tries the Key[locale] forms, built from the environment from most to least
 * specific, before the plain key.
 */
#include "shortcuts/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Desktop entries are small; a larger file is not read.
constexpr qint64 MaxFileSize = 1 << 20;

// String value escapes: \s \n \t \r \\. Other backslashes stay for the Exec quoting rules.
QString UnescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A lone backslash at the end of a value is copied as it is.
        if (v.at(i) != u'\\' || i + 1 == v.size()) {
            out += v.at(i);
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            // An unknown escape such as "\;" is kept whole, so that the Exec quoting rules still
            // see it.
            out += u'\\';
            out += n;
        }
    }
    return out;
}

// Locale suffixes to try, best first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
QStringList LocaleCandidates() {
    QString locale;
    // The first non-empty variable wins, in the precedence the C library uses for messages.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(var);
        if (!locale.isEmpty())
            break;
    }
    // Example: "sr_RS.UTF-8@latin" gives modifier "latin", then "sr_RS" once the dot part is
    // removed, so lang "sr" and country "RS", and the candidates sr_RS@latin, sr_RS, sr@latin, sr.
    const qsizetype at = locale.indexOf(u'@');
    const QString modifier = at >= 0 ? locale.mid(at + 1) : QString();
    if (at >= 0)
        locale.truncate(at);
    const qsizetype dot = locale.indexOf(u'.');
    if (dot >= 0)
        locale.truncate(dot);
    const qsizetype underscore = locale.indexOf(u'_');
    const QString lang = underscore >= 0 ? locale.left(underscore) : locale;
    const QString country = underscore >= 0 ? locale.mid(underscore + 1) : QString();
    // An unset, "C" or "POSIX" locale makes no candidates, so LocalizedValue returns the plain
    // value.
    if (lang.isEmpty() || lang == QLatin1String("C") || lang == QLatin1String("POSIX"))
        return {};

    QStringList out;
    if (!country.isEmpty() && !modifier.isEmpty())
        out << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        out << lang + u'_' + country;
    if (!modifier.isEmpty())
        out << lang + u'@' + modifier;
    out << lang;
    return out;
}

} // namespace

bool TDesktopEntry::Load(const QString& fileName) {
    // The hash is cleared first, so a failed load leaves nothing behind from a previous file.
    FValues.clear();
    const QFileInfo fi(fileName);
    if (!fi.isFile() || fi.size() > MaxFileSize)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The read is capped again in case the file grew after the size check. trimmed() below also
    // removes the CR of CRLF lines.
    const QStringList lines = QString::fromUtf8(file.read(MaxFileSize)).split(u'\n');
    bool seenMainGroup = false;
    bool inMainGroup = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first "[Desktop Entry]" group counts; actions and later groups do not.
            inMainGroup = !seenMainGroup && line == QLatin1String("[Desktop Entry]");
            seenMainGroup = seenMainGroup || inMainGroup;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' and lines with an empty key are skipped.
        if (!inMainGroup || eq <= 0)
            continue;
        // For a repeated key, the later value replaces the earlier one.
        FValues.insert(line.left(eq).trimmed(), UnescapeValue(line.mid(eq + 1).trimmed()));
    }
    // True even when the group holds no keys.
    return seenMainGroup;
}

QString TDesktopEntry::LocalizedValue(const QString& key) const {
    // The candidates are computed again from the environment on every call.
    for (const QString& locale : LocaleCandidates()) {
        const auto it = FValues.constFind(key + u'[' + locale + u']');
        if (it != FValues.constEnd())
            return *it;
    }
    return Value(key);
}
