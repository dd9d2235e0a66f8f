#pragma once

#include "notes/RtfDocument.h"

#include <QString>

// Writes the document model as RTF (ASCII only: Windows-1252 escapes, \u for the rest) that
// TRtfReader and a Windows rich-edit control read back to the same document. Every run
// carries its whole format in its own group, so the output does not depend on the state
// of earlier runs.
class TRtfWriter {
public:
    static QString Write(const TRtfDocument& doc);
};
