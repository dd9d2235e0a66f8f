#pragma once

#include <QByteArray>
#include <QtGlobal>

// Header values of a shell link, read by us rather than by liblnk: liblnk 20181227 reports the
// target's size as the show-window value.
struct TLnkHeader {
    quint32 LinkFlags = 0;
    qint32 IconIndex = 0;
    quint32 ShowCommand = 0;
};

// Checks a shell link's bytes before liblnk parses them: the header (size and class id) and
// that every offset and string of the LinkInfo structure lies inside it. liblnk 20181227 reads
// past its buffer on some inconsistent LinkInfo blocks, so those never reach it.
class TLnkPrecheck {
public:
    static bool Check(const QByteArray& bytes, TLnkHeader& header);
};
