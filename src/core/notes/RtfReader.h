#pragma once

#include "notes/RtfDocument.h"

#include <QByteArray>
#include <QStringView>

// Reads a note's RTF into the document model. Text that does not start like RTF is read
// as plain text, one paragraph per line. Hostile input is bounded: groups nest at most
// MaxDepth deep (deeper content is dropped), numbers saturate, and the document never
// grows beyond a small multiple of the input.
class TRtfReader {
public:
    static constexpr int MaxDepth = 256;

    static bool IsRtf(QStringView text);
    static TRtfDocument Read(QStringView text);
    // Bytes as a file holds them: UTF-8 when valid, else Windows-1252 (like list files).
    static TRtfDocument ReadBytes(const QByteArray& bytes);
    static TRtfDocument ReadPlain(QStringView text);
};
