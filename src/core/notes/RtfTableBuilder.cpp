#include "notes/RtfTableBuilder.h"

void TRtfTableBuilder::NewRowDefinition() {
    FEdges.clear();
    FBackgrounds.clear();
    FNextBackground.reset();
}

void TRtfTableBuilder::SetCellBackground(const std::optional<TRtfColor>& color) {
    FNextBackground = color;
}

void TRtfTableBuilder::AddCellEdge(int edge) {
    if (FEdges.size() < MaxCells) {
        FEdges.append(edge);
        FBackgrounds.append(FNextBackground);
    }
    FNextBackground.reset();
}

void TRtfTableBuilder::AddParagraph(TRtfParagraph para) {
    FParagraphs.append(std::move(para));
}

void TRtfTableBuilder::EndCell() {
    if (FCells.size() >= MaxCells) {
        FCells.last().Paragraphs.append(FParagraphs);
    } else {
        TRtfCell cell;
        cell.Paragraphs = FParagraphs;
        FCells.append(cell);
    }
    FParagraphs.clear();
}

qsizetype TRtfTableBuilder::EndRow(TRtfDocument& doc) {
    if (!FParagraphs.isEmpty())
        EndCell();
    // A row has as many cells as it defines edges, and at least the cells it holds.
    const qsizetype count = qMin<qsizetype>(MaxCells, qMax(FCells.size(), FEdges.size()));
    TRtfRow row;
    int edge = 0;
    for (qsizetype i = 0; i < count; ++i) {
        TRtfCell cell = i < FCells.size() ? FCells.at(i) : TRtfCell{0, std::nullopt, {TRtfParagraph{}}};
        // Missing edges follow 1000 twips apart, within the range the reader accepts.
        edge = i < FEdges.size() ? FEdges.at(i) : qMin(edge + 1000, MaxEdge);
        cell.RightEdge = edge;
        cell.Background = i < FBackgrounds.size() ? FBackgrounds.at(i) : std::nullopt;
        row.Cells.append(cell);
    }
    FCells.clear();
    if (!FOpen) {
        doc.Blocks.append(TRtfTable{});
        FOpen = true;
    }
    std::get<TRtfTable>(doc.Blocks.last()).Rows.append(row);
    return count;
}

void TRtfTableBuilder::Close(TRtfDocument& doc) {
    if (!FCells.isEmpty() || !FParagraphs.isEmpty())
        EndRow(doc);
    FOpen = false;
}
