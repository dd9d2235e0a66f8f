#include "util/ContentHash.h"

#include <QHash>

#include <cstring>

namespace {

// Two independent seeds give two independent 64-bit halves.
constexpr quint64 SeedA = 0x9E3779B97F4A7C15ULL;
constexpr quint64 SeedB = 0xC2B2AE3D27D4EB4FULL;

} // namespace

TContentHasher::TContentHasher() : FA(SeedA), FB(SeedB) {}

void TContentHasher::Block(const char* data, qsizetype size) {
    FA = quint64(qHashBits(data, size_t(size), size_t(FA)));
    FB = quint64(qHashBits(data, size_t(size), size_t(FB ^ SeedA)));
}

void TContentHasher::Add(const char* data, qsizetype size) {
    FTotal += size;
    // Blocks of a fixed size, so that the pieces the bytes come in do not matter.
    if (FFill > 0) {
        const qsizetype take = qMin(size, BlockSize - FFill);
        std::memcpy(FBlock.data() + FFill, data, size_t(take));
        FFill += take;
        data += take;
        size -= take;
        if (FFill < BlockSize)
            return;
        Block(FBlock.constData(), BlockSize);
        FFill = 0;
    }
    for (; size >= BlockSize; data += BlockSize, size -= BlockSize)
        Block(data, BlockSize);
    if (size > 0) {
        if (FBlock.size() < BlockSize)
            FBlock.resize(BlockSize);
        std::memcpy(FBlock.data(), data, size_t(size));
        FFill = size;
    }
}

TContentHash TContentHasher::Finish() const {
    TContentHash h{FA, FB};
    if (FFill > 0) {
        h.A = quint64(qHashBits(FBlock.constData(), size_t(FFill), size_t(h.A)));
        h.B = quint64(qHashBits(FBlock.constData(), size_t(FFill), size_t(h.B ^ SeedA)));
    }
    // The length closes it: bytes and their count together.
    h.A = quint64(qHash(FTotal, size_t(h.A)));
    h.B = quint64(qHash(FTotal, size_t(h.B ^ SeedB)));
    return h;
}

TContentHash HashOf(QByteArrayView bytes) {
    TContentHasher h;
    h.Add(bytes.data(), bytes.size());
    return h.Finish();
}
