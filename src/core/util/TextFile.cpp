#include "util/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString DecodeCp1252(const char* data, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar b = uchar(data[i]);
        // The unassigned bytes map to the C1 control of the same value, as Windows does.
        dst[i] = QChar((b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80]) ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

bool EncodeCp1252(const QString& text, QByteArray& out, bool& hasHigh) {
    out.resize(text.size());
    char* dst = out.data();
    hasHigh = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            dst[i] = char(c);
            hasHigh |= c >= 0x80;
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (Cp1252High[k] == c || (Cp1252High[k] == 0 && c == 0x80 + k)) {
                found = k;
                break;
            }
        if (found < 0)
            return false;
        dst[i] = char(0x80 + found);
        hasHigh = true;
    }
    return true;
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // the conversion runs on assignment
    return !decoder.hasError();
}

} // namespace

namespace TextFile {

QString Decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp1252(bytes.constData(), bytes.size());
}

QByteArray Encode(const QString& text) {
    QByteArray cp;
    bool hasHigh = false;
    if (EncodeCp1252(text, cp, hasHigh) && !(hasHigh && IsValidUtf8(cp)))
        return cp;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(QString(d + start, i - start));
        if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(QString(d + start, n - start));
    return lines;
}

bool ReadLines(const QString& fileName, QStringList& lines, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    lines = SplitLines(Decode(file.readAll()));
    return true;
}

bool WriteLines(const QString& fileName, const QStringList& lines, QString* error) {
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    QSaveFile file(fileName);
    const QByteArray bytes = Encode(text);
    // Unbuffered: a write error must reach commit(), which a failing final flush does not.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                         .arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace TextFile
