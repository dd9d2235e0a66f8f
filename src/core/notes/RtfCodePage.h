#pragma once

#include <QHash>
#include <QString>

// Single-byte code pages for \'hh escapes. Windows-1252 is built in; the other common
// single-byte pages come from the converter, and anything unknown (or multi-byte) is read
// as Windows-1252.
class TRtfCodePages {
public:
    // The character of byte b in code page cp.
    QChar Decode(int cp, unsigned char b);
    // The Windows-1252 byte of c, or -1 when c has none.
    static int Encode1252(QChar c);
    // The code page a \fcharset value stands for, 0 when it names none.
    static int CodePageOfCharset(int charset);

private:
    const QString& Table(int cp);

    QHash<int, QString> FTables;
};
