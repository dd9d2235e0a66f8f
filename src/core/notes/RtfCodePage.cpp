#include "RtfCodePage.h"

#include <QStringDecoder>

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes.
const char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QChar Decode1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) {
        const char16_t c = Cp1252High[b - 0x80];
        return c ? QChar(c) : QChar(b); // unassigned bytes keep their Latin-1 value
    }
    return QChar(b);
}

const char* CodePageName(int cp) {
    switch (cp) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 874:
        return "windows-874";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    default:
        return nullptr;
    }
}

} // namespace

QChar TRtfCodePages::Decode(int cp, unsigned char b) {
    if (b < 0x80 || !CodePageName(cp))
        return Decode1252(b);
    return Table(cp).at(b);
}

const QString& TRtfCodePages::Table(int cp) {
    auto it = FTables.find(cp);
    if (it != FTables.end())
        return *it;
    QString table(256, QChar());
    const char* name = CodePageName(cp);
    QStringDecoder decoder(name ? name : "windows-1252");
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString c = decoder.isValid() ? QString(decoder.decode(QByteArrayView(&byte, 1))) : QString();
        table[b] = (name && c.size() == 1) ? c.at(0) : Decode1252(uchar(b));
        decoder.resetState();
    }
    return *FTables.insert(cp, table);
}

int TRtfCodePages::Encode1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

int TRtfCodePages::CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}
