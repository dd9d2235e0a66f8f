#pragma once

#include "util/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as list and INI files store them.
namespace TextFile {

// A byte order mark selects UTF-8 or UTF-16; otherwise valid UTF-8 is UTF-8 and anything
// else Windows-1252.
QString Decode(const QByteArray& bytes);
// Windows-1252 when every character fits and the bytes cannot be mistaken for UTF-8;
// otherwise UTF-8 with byte order mark. Nothing is ever replaced.
QByteArray Encode(const QString& text);
// Splits at CR LF, LF and CR; a final line end adds no empty line.
QStringList SplitLines(const QString& text);

// Reads and decodes a whole file. False with a German message when it cannot be read;
// `stamp` tells which file was read.
bool ReadLines(const QString& fileName, QStringList& lines, QString* error, TFileStamp* stamp = nullptr);
// Writes every line followed by CR LF. The writes below go through SafeFile: a failed write
// leaves the old file, or its complete backup copy, intact.
bool WriteLines(const QString& fileName, const QStringList& lines, QString* error,
                const SafeFile::TWriteOptions& options = {});
// Writes a text as it is, encoded as above.
bool WriteText(const QString& fileName, const QString& text, QString* error,
               const SafeFile::TWriteOptions& options = {});
bool WriteBytes(const QString& fileName, const QByteArray& bytes, QString* error,
                const SafeFile::TWriteOptions& options = {});

// Builds the bytes of a text file piece by piece, in one pass, with the same encoding
// decision as Encode.
class TBuilder {
public:
    explicit TBuilder(qsizetype expectedSize = 0);
    void Append(QStringView s);
    // Only for ASCII text, such as keys and line ends.
    void AppendAscii(QLatin1StringView s);
    void AppendBlanks(qsizetype n);
    QByteArray Finish();

private:
    char* Reserve(qsizetype n);
    void SwitchToUtf8();

    QByteArray FBytes;
    qsizetype FSize = 0;
    bool FUtf8 = false;
    bool FHigh = false;
};

} // namespace TextFile
