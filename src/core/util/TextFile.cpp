/*
 * Decodes and encodes text files between bytes and QString, choosing among UTF-8, UTF-16 and
 * Windows-1252. Decode and Encode work on whole buffers. TLineReader settles the encoding in a
 * first pass over the file, then hands out lines one at a time from a sliding byte buffer; every
 * byte it reads goes through its Read, so a content hash builds up in file order. TBuilder
 * collects output as Windows-1252 until a character does not fit, then rewrites what it has as
 * UTF-8 behind a byte order mark. Writes are handed to SafeFile.
 */
#include "util/TextFile.h"

#include <QStringDecoder>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the result has `size` characters and can be filled
// by index. Example: 0x80 gives U+20AC, 0x81 (a zero entry) gives U+0081, 0xE4 gives U+00E4.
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

// Inverse of the mapping in DecodeCp1252: ASCII and U+00A0..U+00FF map to themselves, anything
// else is looked up in the table. The zero entries let the C1 controls for the unassigned bytes
// round-trip, while U+0080 gives -1 because byte 0x80 stands for the euro sign.
int Cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == c || (Cp1252High[k] == 0 && c == 0x80 + k))
            return 0x80 + k;
    return -1;
}

// Fails at the first character without a byte, leaving `out` partly filled and `hasHigh` unset;
// the caller then falls back to UTF-8. `high` ORs every code unit, so one test after the loop
// tells whether any unit, and thus any written byte, is 0x80 or more.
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

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. False at the
// first fault; else `checked` tells how far the bytes hold whole sequences (a sequence cut
// off at the end may go on in the next piece).
bool CheckUtf8(QByteArrayView bytes, qsizetype& checked) {
    const auto* start = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* p = start;
    const uchar* end = p + bytes.size();
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int n;
        uint cp;
        // Lead bytes 0xC0, 0xC1 and 0xF5..0xFF can only begin overlong or out-of-range sequences
        // and are refused outright; a stray continuation byte 0x80..0xBF ends up here too.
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
        // A sequence cut by the end of the view passes if the bytes present are continuation
        // bytes; the loop stops at its lead, so `checked` leaves it out. Example: a piece ending
        // in E2 82 gives `checked` two less than its size.
        if (end - p <= n) {
            for (const uchar* q = p + 1; q < end; ++q)
                if ((*q & 0xC0) != 0x80)
                    return false;
            break;
        }
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // E0 and F0 leads pass the range test above, so overlong three- and four-byte forms,
        // surrogates and F4 sequences above U+10FFFF are caught on the assembled value. Example:
        // E0 80 80 assembles 0, below 0x800, and fails.
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += n + 1;
    }
    checked = p - start;
    return true;
}

// A cut-off sequence at the end passes CheckUtf8 but leaves `checked` short of the size, so it
// counts as invalid here.
bool IsValidUtf8(QByteArrayView bytes) {
    qsizetype checked = 0;
    return CheckUtf8(bytes, checked) && checked == bytes.size();
}

// Decodes UTF-8 that was checked to be well-formed into `out`, which has room for `size`
// characters; answers the number written. Should the bytes have changed since, a broken
// sequence gives U+FFFD per byte instead of reading past the end.
qsizetype DecodeUtf8(const char* data, qsizetype size, char16_t* out) {
    const auto* p = reinterpret_cast<const uchar*>(data);
    const uchar* end = p + size;
    char16_t* dst = out;
    // True only when the k bytes after the lead exist and are all continuation bytes; this bounds
    // every read of p[1..k] below.
    const auto follows = [&](int k) {
        if (end - p <= k)
            return false;
        for (int i = 1; i <= k; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        return true;
    };
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            *dst++ = b;
            ++p;
        } else if (b >= 0xC2 && b < 0xE0 && follows(1)) {
            *dst++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && follows(2)) {
            *dst++ = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && follows(3)) {
            const char32_t cp =
                ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *dst++ = QChar::highSurrogate(cp);
            *dst++ = QChar::lowSurrogate(cp);
            p += 4;
        } else {
            *dst++ = QChar::ReplacementCharacter;
            ++p;
        }
    }
    return dst - out;
}

// The size of the pieces a file is read in.
constexpr qsizetype PieceSize = 1 << 18;

} // namespace

namespace TextFile {

// The marks are tested first, so UTF-16 is never taken for Windows-1252; only then does
// well-formedness choose UTF-8 over Windows-1252, which accepts every byte. Behind a UTF-8 mark
// the rest is decoded as UTF-8 even when broken.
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

// Windows-1252 is kept only if Decode would read it back the same: bytes without a high byte are
// plain ASCII either way, but high bytes that happen to form valid UTF-8 would be misread.
// Example: "Ã¤" encodes to C3 A4, which is valid UTF-8 for "ä", so UTF-8 with a mark is written.
QByteArray Encode(const QString& text) {
    QByteArray cp;
    bool hasHigh = false;
    if (EncodeCp1252(text, cp, hasHigh) && !(hasHigh && IsValidUtf8(cp)))
        return cp;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Example: "a\r\nb\rc\n" gives a, b and c; "a\n\nb" gives a, an empty line and b; an empty text
// gives no lines.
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
        // A CR directly followed by LF ends one line, not two.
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

// Passes the result through and feeds the hasher only with bytes past FHashed, so rereading the
// front in a later pass adds nothing twice. Example: with FHashed 100, 50 bytes read at offset 80
// hash the 30 bytes from 100 on and set FHashed to 130.
qsizetype TLineReader::Read(qint64 offset, char* data, qsizetype size) {
    const qsizetype n = FFile.ReadAt(offset, data, size, &FError);
    if (n < 0 || FHashDone || FHashBroken)
        return n;
    if (offset > FHashed) {
        FHashBroken = true; // a gap: never happens with the passes below
        return n;
    }
    // Zero bytes read exactly at FHashed means every byte of the file was hashed; ContentHash
    // answers only after that.
    if (n == 0) {
        FHashDone = offset == FHashed;
        return n;
    }
    if (offset + n > FHashed) {
        const qsizetype skip = qsizetype(FHashed - offset);
        FHasher.Add(data + skip, n - skip);
        FHashed = offset + n;
    }
    return n;
}

bool TLineReader::ContentHash(TContentHash& hash, qint64& size) const {
    if (!FHashDone || FHashBroken)
        return false;
    hash = FHasher.Finish();
    size = FHasher.Size();
    return true;
}

// Reads from offset 0, so Decode sees the byte order mark itself and picks the same encoding as
// for a whole file. The buffer doubles whenever it is full.
bool TLineReader::ReadWhole(QByteArray& bytes) {
    bytes.resize(PieceSize);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qsizetype n = Read(done, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return true;
}

bool TLineReader::Open(const QString& fileName, QString* error, TFileStamp* stamp) {
    const auto failed = [&] {
        if (error)
            *error = FError;
        return false;
    };
    if (!FFile.Open(fileName, &FError, stamp))
        return failed();
    // Six bytes hold a doubled UTF-8 mark, the longest prefix tested below.
    char head[6] = {};
    const qsizetype headSize = Read(0, head, 6);
    if (headSize < 0)
        return failed();
    const QByteArrayView start(head, headSize);
    const bool bom = start.startsWith("\xEF\xBB\xBF");
    bool whole = start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
    // A first pass tells whether the bytes are well-formed UTF-8.
    if (!whole) {
        // The first pass reads in pieces behind any UTF-8 mark; only the tail of a sequence cut by
        // a piece is moved to the front before the next read, so memory stays near one piece.
        // FBegin and FEnd stay zero, so Next ignores what this pass leaves in FBuffer and starts
        // reading at FOffset.
        FOffset = bom ? 3 : 0;
        FBuffer.resize(PieceSize);
        qsizetype kept = 0;
        bool valid = true;
        for (qint64 offset = FOffset;;) {
            const qsizetype n = Read(offset, FBuffer.data() + kept, FBuffer.size() - kept);
            if (n < 0)
                return failed();
            if (n == 0) {
                // Bytes still kept at the end form a sequence cut off by the end of the file, so
                // the file is not well-formed.
                valid = kept == 0;
                break;
            }
            offset += n;
            kept += n;
            qsizetype checked = 0;
            if (!CheckUtf8(QByteArrayView(FBuffer.constData(), kept), checked)) {
                valid = false;
                break;
            }
            std::memmove(FBuffer.data(), FBuffer.constData() + checked, size_t(kept - checked));
            kept -= checked;
        }
        if (valid)
            FMode = TMode::Utf8;
        else if (!bom)
            FMode = TMode::Cp1252;
        else // broken UTF-8 behind the mark decodes as a whole, with its replacement characters
            whole = true;
        // A second mark is skipped as well, as by the whole decoding.
        if (valid && bom && start.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"))
            FOffset = 6;
    }
    // UTF-16 and broken UTF-8 behind a mark are read again from the front and decoded whole, which
    // makes their lines split exactly as SplitLines(Decode(bytes)); Next then reads FText and
    // FBuffer is no longer needed.
    if (whole) {
        QByteArray bytes;
        if (!ReadWhole(bytes))
            return failed();
        FText = Decode(bytes);
        FBuffer.clear();
        FMode = TMode::Text;
    }
    return true;
}

// Untaken bytes move to the front first, so the buffer only grows when a single line fills all of
// it; the read goes to FOffset, which stays the file position behind FEnd.
bool TLineReader::Fill() {
    if (FBegin > 0) {
        std::memmove(FBuffer.data(), FBuffer.constData() + FBegin, size_t(FEnd - FBegin));
        FEnd -= FBegin;
        FBegin = 0;
    }
    // A line longer than the buffer makes it grow.
    if (FEnd == FBuffer.size())
        FBuffer.resize(qMax(PieceSize, FBuffer.size() * 2));
    const qsizetype n = Read(FOffset, FBuffer.data() + FEnd, FBuffer.size() - FEnd);
    if (n < 0)
        return false;
    // A zero read marks the end; Next then takes whatever is left as the last line.
    if (n == 0)
        FAtEnd = true;
    FEnd += n;
    FOffset += n;
    return true;
}

bool TLineReader::Next(QStringView& line) {
    if (FMode == TMode::Text) {
        const QChar* d = FText.constData();
        const qsizetype n = FText.size();
        if (FPos >= n)
            return false;
        qsizetype i = FPos;
        while (i < n && d[i] != u'\r' && d[i] != u'\n')
            ++i;
        line = QStringView(d + FPos, i - FPos);
        // CR LF is skipped as one break; a last line without a break leaves FPos just past the
        // end.
        FPos = i + (i + 1 < n && d[i] == u'\r' && d[i + 1] == u'\n' ? 2 : 1);
        return true;
    }
    qsizetype i = FBegin;
    for (;;) {
        const char* d = FBuffer.constData();
        while (i < FEnd && d[i] != '\r' && d[i] != '\n')
            ++i;
        // A CR at the end of the bytes read may be followed by its LF in the next piece.
        if (i < FEnd && (d[i] == '\n' || i + 1 < FEnd || FAtEnd))
            break;
        // At the end, bytes without a break form the last line; an empty remainder means the last
        // line already ended with a break, so no empty line is added, as in SplitLines.
        if (FAtEnd) {
            if (FBegin == FEnd)
                return false;
            break;
        }
        // Fill shifts the untaken bytes to the front, so the scan resumes at its distance from
        // FBegin rather than at its old index.
        const qsizetype scanned = i - FBegin;
        if (!Fill())
            return false;
        i = FBegin + scanned;
    }
    const char* d = FBuffer.constData();
    const char* start = d + FBegin;
    const qsizetype size = i - FBegin;
    // qMin keeps FBegin inside the data when the last line ends at the file's end with no break
    // behind it.
    FBegin = qMin(FEnd, i + (i + 1 < FEnd && d[i] == '\r' && d[i + 1] == '\n' ? 2 : 1));
    // The line buffer keeps its capacity from line to line.
    if (FLine.size() < size)
        FLine.resize(qMax(size, FLine.size() * 2));
    auto* out = reinterpret_cast<char16_t*>(FLine.data());
    qsizetype length = size;
    // Decoding is per line, from the raw bytes; CR and LF never occur inside a UTF-8 sequence, so
    // splitting the bytes first gives the same lines as splitting the decoded text.
    if (FMode == TMode::Utf8) {
        length = DecodeUtf8(start, size, out);
    } else {
        // The same mapping as DecodeCp1252, one unit per byte, so `length` stays `size`.
        for (qsizetype k = 0; k < size; ++k) {
            const uchar b = uchar(start[k]);
            out[k] = (b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80]) ? Cp1252High[b - 0x80] : char16_t(b);
        }
    }
    // The view points into FLine, which the next call overwrites.
    line = QStringView(out, length);
    return true;
}

// Every line, the last one too, gets CR LF; counting the size first lets the text be built without
// growing.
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

// FSize, not FBytes.size(), counts the bytes written; the buffer starts with at least 4096 bytes
// of room.
TBuilder::TBuilder(qsizetype expectedSize) {
    FBytes.resize(qMax<qsizetype>(expectedSize, 4096));
}

// Returns room for n bytes behind the written ones without counting them; the caller adds to FSize
// once they are filled. The pointer lasts only until the next Reserve, which may reallocate.
char* TBuilder::Reserve(qsizetype n) {
    if (FSize + n > FBytes.size())
        FBytes.resize(qMax(FBytes.size() * 2, FSize + n));
    return FBytes.data() + FSize;
}

void TBuilder::SwitchToUtf8() {
    // Windows-1252 decodes losslessly, so what was written so far converts as it is.
    const QByteArray utf8 = DecodeCp1252(FBytes.constData(), FSize).toUtf8();
    // The mark goes at the front even when the switch happens mid-build, so Decode reads the whole
    // result as UTF-8.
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
        // All units below 0x80: the narrowed bytes are already the right ones.
        if (all < 0x80) {
            FSize += n;
            return;
        }
        // The first pass wrote truncated bytes for high characters; this pass overwrites them with
        // their Windows-1252 bytes and stops at the first character without one. Example: "a€ā"
        // writes a and 0x80, stops at ā, converts those two bytes to UTF-8 behind a mark, then
        // appends "ā" as UTF-8.
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80)
                continue;
            const int b = Cp1252Byte(c);
            if (b < 0)
                break;
            dst[i] = char(b);
            // Remembered so that Finish checks whether the bytes could be misread as UTF-8.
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

bool TBuilder::AppendLine(qsizetype indent, QLatin1StringView key, QStringView value) {
    const qsizetype n = value.size();
    if (!FUtf8) {
        // The common case in one reservation and one pass over the value, which also looks
        // for line breaks.
        char* dst = Reserve(indent + key.size() + n + 2);
        std::memset(dst, ' ', size_t(indent));
        dst += indent;
        std::memcpy(dst, key.data(), size_t(key.size()));
        dst += key.size();
        const auto* src = reinterpret_cast<const char16_t*>(value.data());
        char16_t all = 0;
        bool lineBreak = false;
        qsizetype i = 0;
#ifdef __SSE2__
        // Eight characters at a time; a value above 0xFF saturates, and any value of 0x80 or
        // more is written again below.
        __m128i orAll = _mm_setzero_si128(), breaks = _mm_setzero_si128();
        const __m128i cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
        for (; i + 8 <= n; i += 8) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            orAll = _mm_or_si128(orAll, c);
            breaks = _mm_or_si128(breaks, _mm_or_si128(_mm_cmpeq_epi16(c, cr), _mm_cmpeq_epi16(c, lf)));
            // The eight units are narrowed to eight bytes and written in one 64-bit store.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(c, c));
        }
        lineBreak = _mm_movemask_epi8(breaks) != 0;
        alignas(16) char16_t lanes[8];
        // The OR over all lanes is folded into `all`, so the ASCII test below covers every unit,
        // the ones handled eight at a time too.
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), orAll);
        for (const char16_t lane : lanes)
            all |= lane;
#endif
        for (; i < n; ++i) {
            const char16_t c = src[i];
            all |= c;
            lineBreak |= (c == u'\r') | (c == u'\n');
            dst[i] = char(c);
        }
        // FSize has not moved, so the bytes already copied count for nothing and are overwritten
        // by later appends.
        if (lineBreak)
            return false;
        // Only a pure-ASCII value is finished here; otherwise the copied bytes are left uncounted
        // and the general path below appends the line again, switching to UTF-8 if needed.
        if (all < 0x80) {
            dst[n] = '\r';
            dst[n + 1] = '\n';
            FSize += indent + key.size() + n + 2;
            return true;
        }
    } else {
        for (const QChar c : value)
            if (c == u'\r' || c == u'\n')
                return false;
    }
    AppendBlanks(indent);
    AppendAscii(key);
    Append(value);
    AppendAscii(QLatin1StringView("\r\n"));
    return true;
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
