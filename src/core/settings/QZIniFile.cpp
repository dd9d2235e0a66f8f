/*
 * Keeps an INI file in memory as ordered lines and writes it back whole. The constructor reads and
 * parses the file into a preamble and sections, each a list of key/value entries and other lines.
 * Section names map to positions through a hash of folded names; keys are found by a linear scan
 * or, in long sections, through a per-section hash. Writes only change memory and mark the model
 * modified; UpdateFile saves it, and the destructor does so when writing was enabled. The
 * ReadWrite methods serve both directions: with Schreiben set they store the given value,
 * otherwise they read the stored one.
 */
#include "settings/QZIniFile.h"

#include "util/TextFile.h"

#include <QFileInfo>

#include <limits>

namespace {

// Section and key names compare case-insensitively; their folded form is the index key.
QString Folded(const QString& name) {
    return name.toCaseFolded();
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Most sections hold a few keys: they are searched line by line, longer ones through an index.
constexpr qsizetype IndexFrom = 32;

// Only ";" starts a comment: "#" may begin a key, such as the list "#Intern" in the rights.
bool IsComment(const QString& line) {
    return line.startsWith(u';');
}

// A value is one line of the file; a line break would split it into a second, foreign line.
QString OneLine(QString value) {
    // "\r\n" is replaced first so that it becomes one space, not two: "a\r\nb" gives "a b".
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

bool AllDigits(QStringView s, int base) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const bool dec = u >= u'0' && u <= u'9';
        const bool hex = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!(dec || (base == 16 && hex)))
            return false;
    }
    return true;
}

} // namespace

TQZIniFile::TQZIniFile(const QString& FileName, bool Value) : Schreiben(Value), FFileName(FileName) {
    // A missing file leaves an empty model without an error, so a new file can be built up and
    // saved.
    if (!QFileInfo::exists(FFileName))
        return;
    QStringList lines;
    // On a read error the message lands in FErrorText and nothing is parsed, so the model stays
    // empty.
    if (!TextFile::ReadLines(FFileName, lines, &FErrorText)) {
        FReadFailed = true;
        return;
    }
    Parse(lines);
}

TQZIniFile::~TQZIniFile() {
    if (Schreiben && FModified)
        UpdateFile();
}

void TQZIniFile::Parse(const QStringList& lines) {
    qsizetype current = -1;
    for (const QString& raw : lines) {
        const QString s = raw.trimmed();
        if (s.isEmpty())
            continue;
        // A repeated section header finds the existing section, so the lines of both are joined in
        // one section.
        if (s.size() >= 2 && s.startsWith(u'[') && s.endsWith(u']')) {
            const QString name = s.mid(1, s.size() - 2).trimmed();
            current = FindSection(name);
            if (current < 0)
                current = AddSection(name);
            continue;
        }
        // Lines before the first header go to the preamble, which Compose writes back first.
        if (current < 0) {
            FPreamble.append(s);
            continue;
        }
        // Comments and lines without "=" are kept whole in Key with Entry false; only the first
        // "=" splits, so "k = a=b" gives key "k" and value "a=b".
        const qsizetype eq = IsComment(s) ? -1 : s.indexOf(u'=');
        if (eq < 0)
            FSections[current].Append(TLine{s, {}, false});
        else
            FSections[current].Append(TLine{s.left(eq).trimmed(), s.mid(eq + 1).trimmed(), true});
    }
}

qsizetype TQZIniFile::TSection::Find(const QString& key) const {
    // Both paths return the first of duplicate keys: the scan stops at the first match, and the
    // index holds the earliest position.
    if (Indexed)
        return Keys.value(Folded(key), -1);
    for (qsizetype i = 0; i < Lines.size(); ++i)
        if (Lines[i].Entry && SameName(Lines[i].Key, key))
            return i;
    return -1;
}

void TQZIniFile::TSection::Append(const TLine& line) {
    Lines.append(line);
    if (!Indexed) {
        // The count includes comments and other lines, so appending the 33rd line builds the
        // index.
        if (Lines.size() > IndexFrom)
            Reindex();
        return;
    }
    if (line.Entry) {
        const QString key = Folded(line.Key);
        if (!Keys.contains(key)) // of two equal keys the first counts
            Keys.insert(key, Lines.size() - 1);
    }
}

void TQZIniFile::TSection::Reindex() {
    Keys.clear();
    // Also switches the index off again when deletions shrink the section to 32 lines or fewer.
    Indexed = Lines.size() > IndexFrom;
    if (!Indexed)
        return;
    // Walking backwards lets the earliest of duplicate keys overwrite later ones in the hash.
    for (qsizetype i = Lines.size() - 1; i >= 0; --i)
        if (Lines[i].Entry)
            Keys.insert(Folded(Lines[i].Key), i);
}

QStringList TQZIniFile::Compose() const {
    QStringList out = FPreamble;
    for (const TSection& sec : FSections) {
        out.append(u'[' + sec.Name + u']');
        for (const TLine& l : sec.Lines)
            out.append(l.Entry ? l.Key + u'=' + l.Value : l.Key);
        // Each section ends in an empty line; blank lines of the file and spaces around "=" are
        // not kept, so "a = b" is written as "a=b".
        out.append(QString());
    }
    return out;
}

qsizetype TQZIniFile::FindSection(const QString& Section) const {
    return FSectionIndex.value(Folded(Section), -1);
}

qsizetype TQZIniFile::AddSection(const QString& Section) {
    // No duplicate check here; callers look the name up with FindSection first, because a second
    // section with the same folded name would replace the index entry.
    FSections.append(TSection{Section, {}, {}});
    FSectionIndex.insert(Folded(Section), FSections.size() - 1);
    return FSections.size() - 1;
}

// Needed after a removal, because every later section moves one position down.
void TQZIniFile::ReindexSections() {
    FSectionIndex.clear();
    for (qsizetype i = 0; i < FSections.size(); ++i)
        FSectionIndex.insert(Folded(FSections[i].Name), i);
}

const TQZIniFile::TLine* TQZIniFile::FindLine(const QString& Section, const QString& Ident) const {
    const qsizetype i = FindSection(Section);
    if (i < 0)
        return nullptr;
    const TSection& sec = FSections[i];
    const qsizetype line = sec.Find(Ident);
    return line < 0 ? nullptr : &sec.Lines[line];
}

bool TQZIniFile::ParseInteger(const QString& text, int& value) {
    // Accepts surrounding spaces, one sign, and "$" or "0x" for hexadecimal; "0x" alone is too
    // short to count as a prefix and then fails as a decimal number.
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.mid(2);
    }
    if (!AllDigits(s, base))
        return false;
    // Leading zeros are dropped before the length limit, so "0000000012" is valid; at most 10
    // decimal or 8 hex digits always fit into qint64.
    while (s.size() > 1 && s.front() == u'0')
        s = s.mid(1);
    if (s.size() > (base == 16 ? 8 : 10))
        return false;
    bool ok = false;
    const qint64 magnitude = s.toLongLong(&ok, base);
    if (!ok)
        return false;
    qint64 result;
    if (base == 16) {
        // Eight hex digits are a bit pattern: $FFFFFFFF is -1.
        result = qint32(quint32(magnitude));
        // "-$FFFFFFFF" gives 1, while "-$80000000" negates int's minimum to 2147483648 and is
        // rejected below.
        if (negative)
            result = -result;
        if (result > std::numeric_limits<int>::max())
            return false;
    } else {
        // "-2147483648" is accepted, "2147483648" is rejected.
        result = negative ? -magnitude : magnitude;
        if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
            return false;
    }
    value = int(result);
    return true;
}

QString TQZIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const {
    const TLine* l = FindLine(Section, Ident);
    return l ? l->Value : Default;
}

int TQZIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const {
    const TLine* l = FindLine(Section, Ident);
    int v = 0;
    // A value that is not an integer, such as "yes", yields Default just like a missing key.
    return l && ParseInteger(l->Value, v) ? v : Default;
}

bool TQZIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const {
    // Any non-zero integer counts as true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TQZIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    // Marked even when the value is unchanged, so the destructor rewrites the file anyway.
    FModified = true;
    qsizetype i = FindSection(Section);
    if (i < 0)
        i = AddSection(Section);
    TSection& sec = FSections[i];
    // Only the first of duplicate keys is changed; a missing section or key is created.
    if (const qsizetype line = sec.Find(Ident); line >= 0)
        sec.Lines[line].Value = OneLine(Value);
    else
        sec.Append(TLine{Ident, OneLine(Value), true});
}

void TQZIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value) {
    WriteString(Section, Ident, QString::number(Value));
}

void TQZIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TQZIniFile::ReadWriteString(const QString& Section, const QString& Eintrag, const QString& Default,
                                    const QString& Variable) {
    // Without Schreiben, Variable is ignored and the stored value or Default is returned.
    if (!Schreiben)
        return ReadString(Section, Eintrag, Default);
    WriteString(Section, Eintrag, Variable);
    return Variable;
}

bool TQZIniFile::ReadWriteBoolean(const QString& Section, const QString& Eintrag, bool Default,
                                  bool Variable) {
    if (!Schreiben)
        return ReadBool(Section, Eintrag, Default);
    WriteBool(Section, Eintrag, Variable);
    return Variable;
}

int TQZIniFile::ReadWriteInteger(const QString& Section, const QString& Eintrag, int Default, int Variable) {
    if (!Schreiben)
        return ReadInteger(Section, Eintrag, Default);
    WriteInteger(Section, Eintrag, Variable);
    return Variable;
}

TFontStyles TQZIniFile::ReadWriteFontStyle(const QString& Section, const QString& Eintrag,
                                           TFontStyles Default, TFontStyles Variable) {
    // Bits outside the four styles are dropped in both directions.
    constexpr int AllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    if (Schreiben) {
        WriteInteger(Section, Eintrag, Variable.toInt() & AllStyles);
        return Variable;
    }
    const TLine* l = FindLine(Section, Eintrag);
    // A missing key keeps the current Variable, while a value that is not an integer falls back to
    // Default.
    if (!l)
        return Variable;
    int v = 0;
    if (!ParseInteger(l->Value, v))
        return Default;
    return TFontStyles::fromInt(v & AllStyles);
}

QRect TQZIniFile::ReadWriteRect(const QString& Section, const QRect& Variable) {
    // Variable's own sides serve as defaults, so a missing key leaves that side as it was.
    const int top = ReadWriteInteger(Section, QStringLiteral("Top"), Variable.top(), Variable.top());
    const int left = ReadWriteInteger(Section, QStringLiteral("Left"), Variable.left(), Variable.left());
    const int width = ReadWriteInteger(Section, QStringLiteral("Width"), Variable.width(), Variable.width());
    const int height =
        ReadWriteInteger(Section, QStringLiteral("Height"), Variable.height(), Variable.height());
    return QRect(left, top, width, height);
}

bool TQZIniFile::SectionExists(const QString& Section) const {
    return FindSection(Section) >= 0;
}

bool TQZIniFile::ValueExists(const QString& Section, const QString& Ident) const {
    return FindLine(Section, Ident) != nullptr;
}

QStringList TQZIniFile::ReadSections() const {
    QStringList out;
    out.reserve(FSections.size());
    for (const TSection& sec : FSections)
        out.append(sec.Name);
    return out;
}

QList<const TQZIniFile::TLine*> TQZIniFile::FirstLines(const QString& Section) const {
    QList<const TLine*> out;
    const qsizetype i = FindSection(Section);
    if (i < 0)
        return out;
    const TSection& sec = FSections[i];
    for (qsizetype k = 0; k < sec.Lines.size(); ++k)
        if (sec.Lines[k].Entry && sec.Find(sec.Lines[k].Key) == k)
            out.append(&sec.Lines[k]);
    return out;
}

QStringList TQZIniFile::ReadSection(const QString& Section) const {
    QStringList out;
    for (const TLine* l : FirstLines(Section))
        out.append(l->Key);
    return out;
}

QStringList TQZIniFile::ReadSectionValues(const QString& Section) const {
    QStringList out;
    for (const TLine* l : FirstLines(Section))
        out.append(l->Key + u'=' + l->Value);
    return out;
}

void TQZIniFile::EraseSection(const QString& Section) {
    const qsizetype i = FindSection(Section);
    if (i < 0)
        return;
    FSections.removeAt(i);
    ReindexSections();
    FModified = true;
}

void TQZIniFile::DeleteKey(const QString& Section, const QString& Ident) {
    const qsizetype i = FindSection(Section);
    if (i < 0)
        return;
    // Every duplicate goes, so that a deleted key does not come back from a second line.
    TSection& sec = FSections[i];
    const qsizetype removed =
        sec.Lines.removeIf([&](const TLine& l) { return l.Entry && SameName(l.Key, Ident); });
    if (removed > 0) {
        // Positions after the removed lines shift, and the section may fall below the index limit,
        // so the index is rebuilt.
        sec.Reindex();
        FModified = true;
    }
}

void TQZIniFile::Clear() {
    FPreamble.clear();
    FSections.clear();
    FSectionIndex.clear();
    // Marked so that the emptied model is written out.
    FModified = true;
}

bool TQZIniFile::UpdateFile(QString* error) {
    QString text;
    // On failure FModified stays set, and the message goes to FErrorText and, when given, to
    // *error.
    if (!TextFile::WriteLines(FFileName, Compose(), &text)) {
        FErrorText = text;
        if (error)
            *error = text;
        return false;
    }
    FModified = false;
    return true;
}
