#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Font style bits as the settings files store them.
enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// An INI file held in memory. The whole file is read on creation (a missing file is an empty
// one); section and key names compare case-insensitively; sections and keys keep the order in
// which they were read or added. Every ReadWrite* call reads or writes according to
// `Schreiben`, so one routine serves the read and the write pass.
//
// Hand-made files survive a round trip: comment lines (";" or "#"), lines without "=" and lines
// before the first section are kept where they stand. A section header that occurs twice adds
// its keys to the first one; of two equal keys the first counts.
class TQZIniFile {
public:
    // Reads `FileName`; `Value` sets `Schreiben`.
    TQZIniFile(const QString& FileName, bool Value);
    // With `Schreiben` set, writes pending changes. A failure cannot be reported here: callers
    // that must know call UpdateFile() first.
    ~TQZIniFile();
    TQZIniFile(const TQZIniFile&) = delete;
    TQZIniFile& operator=(const TQZIniFile&) = delete;

    bool Schreiben = false;

    QString FileName() const { return FFileName; }
    // The file exists but could not be read; the content is empty then.
    bool ReadFailed() const { return FReadFailed; }
    // German text of the last read or write failure.
    QString ErrorText() const { return FErrorText; }
    // Changed since it was read or last written.
    bool Modified() const { return FModified; }

    // Both directions: writing stores `Variable` and returns it; reading returns the stored
    // value, or `Default` when the key is missing or its value does not parse.
    QString ReadWriteString(const QString& Section, const QString& Eintrag, const QString& Default,
                            const QString& Variable);
    bool ReadWriteBoolean(const QString& Section, const QString& Eintrag, bool Default, bool Variable);
    int ReadWriteInteger(const QString& Section, const QString& Eintrag, int Default, int Variable);
    // Reading keeps `Variable` when the key is missing and takes `Default` when it does not parse.
    TFontStyles ReadWriteFontStyle(const QString& Section, const QString& Eintrag, TFontStyles Default,
                                   TFontStyles Variable);
    // Keys "Top", "Left", "Width", "Height"; reading keeps the members of `Variable` whose key is
    // missing.
    QRect ReadWriteRect(const QString& Section, const QRect& Variable);

    // One direction. Integers are read as decimal, "$" or "0x" hexadecimal; Booleans are True
    // for every integer other than 0 and are written as "1" and "0".
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    // Section names in file order.
    QStringList ReadSections() const;
    // Key names of a section in file order, each once.
    QStringList ReadSection(const QString& Section) const;
    // "Key=Value" for every key of a section, in file order, each key once.
    QStringList ReadSectionValues(const QString& Section) const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);
    // Empties the file in memory, so that it is written from scratch without losing the old
    // file before the new one is safely on disk.
    void Clear();

    // Writes the whole file now, through a temporary file and a rename, so a failure leaves the
    // old file as it was. False with ErrorText() on failure.
    bool UpdateFile(QString* error = nullptr);

    // Decimal, "$" or "0x" hexadecimal (up to 32 bits, wrapping like a signed value), with an
    // optional sign; blanks around the number are allowed.
    static bool ParseInteger(const QString& text, int& value);

private:
    struct TLine {
        QString Key; // the raw text when !Entry
        QString Value;
        bool Entry = true;
    };
    struct TSection {
        QString Name;
        QList<TLine> Lines;
        // Folded key name -> the line of its first occurrence, kept once a section is too long
        // to search line by line.
        QHash<QString, qsizetype> Keys;
        bool Indexed = false;

        // The line of the key's first occurrence, or -1.
        qsizetype Find(const QString& key) const;
        void Append(const TLine& line);
        void Reindex();
    };

    void Parse(const QStringList& lines);
    QStringList Compose() const;
    qsizetype FindSection(const QString& Section) const;
    qsizetype AddSection(const QString& Section);
    void ReindexSections();
    const TLine* FindLine(const QString& Section, const QString& Ident) const;
    // The first line of every key of a section, in file order.
    QList<const TLine*> FirstLines(const QString& Section) const;

    QString FFileName;
    QStringList FPreamble; // lines before the first section
    QList<TSection> FSections;
    // Folded section name -> position in FSections: reading a file with many sections stays
    // linear.
    QHash<QString, qsizetype> FSectionIndex;
    bool FReadFailed = false;
    bool FModified = false;
    QString FErrorText;
};
