#pragma once

#include "notes/RtfDocument.h"

// Collects the cells of RTF table rows as the reader meets them and appends finished rows
// to the document. A row holds at most MaxCells cells; further cells join the last one.
class TRtfTableBuilder {
public:
    static constexpr int MaxCells = 64;
    static constexpr int MaxEdge = 1000000000;

    // \trowd: the following \cellx words define the next row.
    void NewRowDefinition();
    void SetCellBackground(const std::optional<TRtfColor>& color);
    void AddCellEdge(int edge);
    // A paragraph ended inside a cell.
    void AddParagraph(TRtfParagraph para);
    void EndCell();
    // Appends the row to the open table (or a new one); answers the number of cells.
    qsizetype EndRow(TRtfDocument& doc);
    // Ends the open table, with any cells still waiting for their row end.
    void Close(TRtfDocument& doc);

private:
    QList<int> FEdges;
    QList<std::optional<TRtfColor>> FBackgrounds;
    std::optional<TRtfColor> FNextBackground;
    QList<TRtfCell> FCells;
    QList<TRtfParagraph> FParagraphs;
    bool FOpen = false;
};
