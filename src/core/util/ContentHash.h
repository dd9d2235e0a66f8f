#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// What a file held, in 128 bits: enough to tell whether a list or settings file was changed
// by someone else since it was read. Not meant to withstand a deliberate forgery; it is only
// compared within one run of the program.
struct TContentHash {
    quint64 A = 0;
    quint64 B = 0;
    friend bool operator==(const TContentHash&, const TContentHash&) = default;
};

// Hashes bytes given in pieces of any size: the result depends only on the bytes.
class TContentHasher {
public:
    TContentHasher();
    void Add(const char* data, qsizetype size);
    TContentHash Finish() const;
    qint64 Size() const { return FTotal; }

private:
    void Block(const char* data, qsizetype size);

    enum : qsizetype { BlockSize = 1 << 16 };
    QByteArray FBlock;
    qsizetype FFill = 0;
    qint64 FTotal = 0;
    quint64 FA;
    quint64 FB;
};

TContentHash HashOf(QByteArrayView bytes);
