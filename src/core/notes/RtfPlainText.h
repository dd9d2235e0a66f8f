#pragma once

#include "notes/RtfDocument.h"

#include <QString>
#include <QStringView>

// The text of a note for searching: paragraphs and line breaks as "\n", table cells
// separated by "\t" and rows ended by "\n".
QString RtfPlainText(const TRtfDocument& doc);
// The text of a stored note (RTF or plain text).
QString RtfPlainText(QStringView note);
