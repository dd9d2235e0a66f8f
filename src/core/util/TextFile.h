#pragma once

#include "util/ContentHash.h"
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

// The lines of a file, read in pieces and decoded one at a time as they are asked for: a file
// of many megabytes is never held whole, nor as one text, nor as one string per line. Lines
// split and decode exactly as SplitLines(Decode(bytes)) does.
class TLineReader {
public:
    // Opens the file and settles its encoding. False with a German message when it cannot be
    // read.
    bool Open(const QString& fileName, QString* error, TFileStamp* stamp = nullptr);
    // The next line, valid until the next call; false after the last one, or when the file
    // cannot be read on (Error() tells then).
    bool Next(QStringView& line);
    const QString& Error() const { return FError; }
    // The hash and size of every byte of the file, once it was read to its end; false before.
    bool ContentHash(TContentHash& hash, qint64& size) const;

private:
    enum class TMode { Utf8, Cp1252, Text };
    // Reads more bytes behind the ones not yet taken; false on failure.
    bool Fill();
    bool ReadWhole(QByteArray& bytes);
    // Reads as FFile.ReadAt does and hashes the bytes not hashed yet; every pass reads the file
    // from the front, so the hash covers it in order.
    qsizetype Read(qint64 offset, char* data, qsizetype size);

    SafeFile::TPieceReader FFile;
    QByteArray FBuffer;
    qsizetype FBegin = 0; // bytes not yet taken: [FBegin, FEnd)
    qsizetype FEnd = 0;
    qint64 FOffset = 0; // file position behind FEnd
    bool FAtEnd = false;
    QString FText; // UTF-16 files and broken UTF-8 behind a byte order mark, decoded whole
    qsizetype FPos = 0;
    QString FLine; // the current line, decoded
    QString FError;
    TMode FMode = TMode::Utf8;
    TContentHasher FHasher;
    qint64 FHashed = 0; // bytes hashed, from the file's start
    bool FHashDone = false;
    bool FHashBroken = false;
};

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
    // One line: `indent` blanks, the ASCII key, the value and CR LF. False, appending nothing,
    // when the value holds a line break.
    bool AppendLine(qsizetype indent, QLatin1StringView key, QStringView value);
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
