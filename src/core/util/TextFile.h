#pragma once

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

// Reads and decodes a whole file. False with a German message when it cannot be read.
bool ReadLines(const QString& fileName, QStringList& lines, QString* error);
// Writes every line followed by CR LF through a temporary file and a rename; a failed
// write leaves an existing file untouched.
bool WriteLines(const QString& fileName, const QStringList& lines, QString* error);
// Writes a text as it is, encoded as above, through a temporary file and a rename.
bool WriteText(const QString& fileName, const QString& text, QString* error);

// Writes bytes through a temporary file and a rename.
bool WriteBytes(const QString& fileName, const QByteArray& bytes, QString* error);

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
