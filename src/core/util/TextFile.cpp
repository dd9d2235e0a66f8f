#include "util/TextFile.h"

#include <QStringDecoder>

#include <cstring>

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

int Cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == c || (Cp1252High[k] == 0 && c == 0x80 + k))
            return 0x80 + k;
    return -1;
}

bool EncodeCp1252(const QString& text, QByteArray& out, bool& hasHigh) {
    const qsizetype n = text.size();
    out.resize(n);
    char* dst = out.data();
    const auto* src = reinterpret_cast<const char16_t*>(text.constData());
    char16_t high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        high |= c;
        if (c < 0x80) {
            dst[i] = char(c);
            continue;
        }
        const int b = Cp1252Byte(c);
        if (b < 0)
            return false;
        dst[i] = char(b);
    }
    hasHigh = high >= 0x80;
    return true;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* end = p + bytes.size();
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int n;
        uint cp;
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (end - p <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += n + 1;
    }
    return true;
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
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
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

bool ReadLines(const QString& fileName, QStringList& lines, QString* error, TFileStamp* stamp) {
    QByteArray bytes;
    if (!SafeFile::Read(fileName, bytes, error, stamp))
        return false;
    lines = SplitLines(Decode(bytes));
    return true;
}

bool WriteLines(const QString& fileName, const QStringList& lines, QString* error,
                const SafeFile::TWriteOptions& options) {
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return WriteText(fileName, text, error, options);
}

bool WriteText(const QString& fileName, const QString& text, QString* error,
               const SafeFile::TWriteOptions& options) {
    return WriteBytes(fileName, Encode(text), error, options);
}

bool WriteBytes(const QString& fileName, const QByteArray& bytes, QString* error,
                const SafeFile::TWriteOptions& options) {
    return SafeFile::Write(fileName, bytes, options, error);
}

TBuilder::TBuilder(qsizetype expectedSize) {
    FBytes.resize(qMax<qsizetype>(expectedSize, 4096));
}

char* TBuilder::Reserve(qsizetype n) {
    if (FSize + n > FBytes.size())
        FBytes.resize(qMax(FBytes.size() * 2, FSize + n));
    return FBytes.data() + FSize;
}

void TBuilder::SwitchToUtf8() {
    // Windows-1252 decodes losslessly, so what was written so far converts as it is.
    const QByteArray utf8 = DecodeCp1252(FBytes.constData(), FSize).toUtf8();
    FBytes = "\xEF\xBB\xBF" + utf8;
    FSize = FBytes.size();
    FUtf8 = true;
}

void TBuilder::Append(QStringView s) {
    if (!FUtf8) {
        const qsizetype n = s.size();
        char* dst = Reserve(n);
        const auto* src = reinterpret_cast<const char16_t*>(s.data());
        // Plain narrowing first, without branches; most text is ASCII.
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i) {
            all |= src[i];
            dst[i] = char(src[i]);
        }
        if (all < 0x80) {
            FSize += n;
            return;
        }
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80)
                continue;
            const int b = Cp1252Byte(c);
            if (b < 0)
                break;
            dst[i] = char(b);
            FHigh = true;
        }
        FSize += i;
        if (i == n)
            return;
        SwitchToUtf8();
        s = s.mid(i);
    }
    const QByteArray utf8 = s.toUtf8();
    std::memcpy(Reserve(utf8.size()), utf8.constData(), size_t(utf8.size()));
    FSize += utf8.size();
}

void TBuilder::AppendAscii(QLatin1StringView s) {
    std::memcpy(Reserve(s.size()), s.data(), size_t(s.size()));
    FSize += s.size();
}

void TBuilder::AppendBlanks(qsizetype n) {
    std::memset(Reserve(n), ' ', size_t(n));
    FSize += n;
}

QByteArray TBuilder::Finish() {
    FBytes.truncate(FSize);
    // Bytes that would read back as UTF-8 are written as UTF-8.
    if (!FUtf8 && FHigh && IsValidUtf8(FBytes))
        SwitchToUtf8();
    FSize = 0;
    return std::move(FBytes);
}

} // namespace TextFile
