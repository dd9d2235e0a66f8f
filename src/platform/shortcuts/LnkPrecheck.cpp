/*
 * Checks that a byte buffer holds a structurally sound link file before it is parsed further. It
 * checks the fixed header's size and class identifier and then, when the flags announce them, the
 * LinkInfo block with its volume and network sub-blocks. Every offset read from the data is
 * checked against the buffer and against its enclosing block. Every string an offset points at
 * must end with a NUL inside that block.
 */
#include "shortcuts/LnkPrecheck.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 HeaderSize = 0x4C;
// Bits in the header's LinkFlags.
constexpr quint32 HasLinkTargetIdList = 0x01;
constexpr quint32 HasLinkInfo = 0x02;
// Bits in the LinkInfo block's own flags.
constexpr quint32 VolumeIdAndLocalBasePath = 0x01;
constexpr quint32 CommonNetworkRelativeLink = 0x02;

// Little-endian reads from a byte array whose bounds the caller has checked.
class TBytes {
public:
    explicit TBytes(const QByteArray& bytes)
        : FData(reinterpret_cast<const uchar*>(bytes.constData())), FSize(bytes.size()) {}

    qint64 Size() const { return FSize; }
    // Written as at <= FSize - count so that at + count cannot overflow.
    bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= FSize - count; }
    quint16 U16(qint64 at) const { return qFromLittleEndian<quint16>(FData + at); }
    quint32 U32(qint64 at) const { return qFromLittleEndian<quint32>(FData + at); }
    const uchar* At(qint64 at) const { return FData + at; }

    // A NUL-terminated string that starts at `at` and ends before `end`.
    bool Terminated(qint64 at, qint64 end, bool wide) const {
        if (at < 0 || at >= end || end > FSize)
            return false;
        if (!wide)
            return memchr(FData + at, 0, size_t(end - at)) != nullptr;
        // Wide strings are scanned in 2-byte steps from `at`, so the 16-bit NUL must line up with
        // the string start. An odd last byte is not looked at.
        for (qint64 i = at; i + 1 < end; i += 2)
            if (FData[i] == 0 && FData[i + 1] == 0)
                return true;
        return false;
    }

private:
    const uchar* FData;
    qint64 FSize;
};

// A sub-block at `base` of `size` bytes whose string offsets must be at least `minOffset`.
struct TBlock {
    // A reference: a TBlock must not outlive the TBytes it reads.
    const TBytes& Bytes;
    qint64 Base;
    qint64 Size;
    qint64 MinOffset;

    bool String(quint32 offset, bool wide) const {
        // Offsets are relative to Base. MinOffset keeps strings out of the block's fixed fields,
        // e.g. a block of size 0x30 with MinOffset 0x1C accepts offsets 0x1C to 0x2F.
        return offset >= MinOffset && offset < Size && Bytes.Terminated(Base + offset, Base + Size, wide);
    }
    // A string that may be absent (offset 0).
    bool OptionalString(quint32 offset, bool wide) const { return offset == 0 || String(offset, wide); }
};

bool CheckVolumeId(const TBytes& b, qint64 at, qint64 end) {
    // The fixed fields must lie both in the buffer and inside the enclosing block.
    if (!b.Has(at, 0x10) || at + 0x10 > end)
        return false;
    const qint64 size = b.U32(at);
    if (size < 0x10 || size > end - at)
        return false;
    // A label offset of exactly 0x14 means the block has a 0x14-byte header with a wide label
    // offset at 0x10. Any other value points at a narrow label after a 0x10-byte header.
    const quint32 labelOffset = b.U32(at + 12);
    if (labelOffset != 0x14)
        return TBlock{b, at, size, 0x10}.String(labelOffset, false);
    return size >= 0x14 && TBlock{b, at, size, 0x14}.String(b.U32(at + 0x10), true);
}

bool CheckNetworkLink(const TBytes& b, qint64 at, qint64 end) {
    if (!b.Has(at, 0x14) || at + 0x14 > end)
        return false;
    const qint64 size = b.U32(at);
    if (size < 0x14 || size > end - at)
        return false;
    const quint32 nameOffset = b.U32(at + 8);
    const quint32 deviceOffset = b.U32(at + 12);
    // Name offsets beyond 0x14 announce two more (Unicode) offset fields.
    const bool unicode = nameOffset > 0x14;
    if (unicode && size < 0x1C)
        return false;
    const TBlock block{b, at, size, unicode ? 0x1C : 0x14};
    if (!block.String(nameOffset, false) || !block.OptionalString(deviceOffset, false))
        return false;
    return !unicode ||
           (block.OptionalString(b.U32(at + 0x14), true) && block.OptionalString(b.U32(at + 0x18), true));
}

// `at` may already lie beyond the buffer after a large ID list, and Has then fails.
bool CheckLinkInfo(const TBytes& b, qint64 at) {
    if (!b.Has(at, 0x1C))
        return false;
    const qint64 size = b.U32(at);
    const quint32 headerSize = b.U32(at + 4);
    // Three header sizes are accepted: 0x20 adds the wide offset at 0x1C, and 0x24 also adds the
    // one at 0x20, both checked at the end.
    if (size > b.Size() - at || (headerSize != 0x1C && headerSize != 0x20 && headerSize != 0x24) ||
        headerSize > size)
        return false;
    const quint32 flags = b.U32(at + 8);
    const TBlock info{b, at, size, headerSize};
    if (flags & VolumeIdAndLocalBasePath) {
        const quint32 volumeId = b.U32(at + 12);
        // The volume ID must start after the header, and the narrow local base path at +16 is
        // required.
        if (volumeId < headerSize || !CheckVolumeId(b, at + volumeId, at + size) ||
            !info.String(b.U32(at + 16), false))
            return false;
    }
    if (flags & CommonNetworkRelativeLink) {
        const quint32 networkLink = b.U32(at + 20);
        if (networkLink < headerSize || !CheckNetworkLink(b, at + networkLink, at + size))
            return false;
    }
    // The common path suffix at +24 may be absent (offset 0).
    if (!info.OptionalString(b.U32(at + 24), false))
        return false;
    if (headerSize >= 0x20 && !info.OptionalString(b.U32(at + 0x1C), true))
        return false;
    return headerSize < 0x24 || info.OptionalString(b.U32(at + 0x20), true);
}

} // namespace

bool TLnkPrecheck::Check(const QByteArray& bytes, TLnkHeader& header) {
    static const uchar linkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    const TBytes b(bytes);
    // Has(0, HeaderSize) covers every header read below. The first 32-bit value must equal the
    // header size, and the 16 bytes after it must equal linkClsid.
    if (!b.Has(0, HeaderSize) || b.U32(0) != HeaderSize || memcmp(b.At(4), linkClsid, sizeof linkClsid) != 0)
        return false;
    // These fields are stored before the LinkInfo checks, so they are filled even when Check later
    // returns false.
    header.LinkFlags = b.U32(0x14);
    header.IconIndex = qint32(b.U32(0x38));
    header.ShowCommand = b.U32(0x3C);

    qint64 at = HeaderSize;
    if (header.LinkFlags & HasLinkTargetIdList) {
        if (!b.Has(at, 2))
            return false;
        // The ID list is a 2-byte size followed by that many bytes. Its end is only checked
        // through CheckLinkInfo's Has.
        at += 2 + b.U16(at);
    }
    // Without the LinkInfo flag, a valid header is enough.
    return !(header.LinkFlags & HasLinkInfo) || CheckLinkInfo(b, at);
}
