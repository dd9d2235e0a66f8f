#pragma once

#include "notes/RtfDocument.h"

class QTextCursor;
class QTextDocument;

// Carries a note between the document model and the editor's QTextDocument. A model put in
// and read back unchanged is the same model, so an unedited note stores the same lines.
namespace RtfTextDocument {

// Replaces the content of `target` by `doc`.
void Fill(QTextDocument& target, const TRtfDocument& doc);
TRtfDocument Read(const QTextDocument& source);

// Inserts an empty table of `columns` × `rows` at the cursor; cell i ends at i × 1000 twips
// and the cells take the cursor's character format.
void InsertTable(QTextCursor& cursor, int columns, int rows);

// Twips (1/1440 inch) and the editor's pixels at 96 dpi.
constexpr double TwipsPerPixel = 15.0;

} // namespace RtfTextDocument
