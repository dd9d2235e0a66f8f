/*
 * Converts notes between the TRtfDocument model and a QTextDocument, both ways. Fill and
 * InsertTable write model blocks through a TFiller cursor. Read walks the frame tree, flattened by
 * Items, and turns blocks and tables back into model paragraphs and tables. Custom format
 * properties carry what Qt would otherwise lose: list start numbers, cell right edges, cells a row
 * lacks, and the empty blocks Qt keeps beside tables. Read uses these properties to return the
 * same structure that Fill was given. Sizes are in twips in the model and in pixels in Qt,
 * converted through TwipsPerPixel.
 */
#include "notes/RtfTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace RtfTextDocument {

namespace {

// Blocks that Qt keeps around a table but that no paragraph of the model stands for.
constexpr int PropPlaceholder = QTextFormat::UserProperty + 1;
// The first number of a numbered list.
constexpr int PropListStart = QTextFormat::UserProperty + 2;
// A cell's right edge in twips; cells the model's row does not have are marked absent.
constexpr int PropCellEdge = QTextFormat::UserProperty + 3;
constexpr int PropCellAbsent = QTextFormat::UserProperty + 4;

QColor ToQColor(const TRtfColor& c) {
    return QColor(c.Red, c.Green, c.Blue);
}

TRtfColor FromQColor(const QColor& c) {
    return TRtfColor{c.red(), c.green(), c.blue()};
}

// Only the properties the model sets are written. Merging or inserting this format therefore
// leaves the rest at its defaults, and ModelFormat's hasProperty checks can tell an unset value
// from a set one.
QTextCharFormat CharFormat(const TRtfCharFormat& f) {
    QTextCharFormat out;
    if (!f.Font.isEmpty())
        out.setFontFamilies(QStringList{f.Font});
    // Model sizes are in half points: 24 becomes 12 points. A size of 0 means unset.
    if (f.FontSize > 0)
        out.setFontPointSize(f.FontSize / 2.0);
    if (f.Color)
        out.setForeground(ToQColor(*f.Color));
    if (f.Background)
        out.setBackground(ToQColor(*f.Background));
    if (f.Bold)
        out.setFontWeight(QFont::Bold);
    if (f.Italic)
        out.setFontItalic(true);
    if (f.Underline)
        out.setFontUnderline(true);
    if (f.StrikeOut)
        out.setFontStrikeOut(true);
    if (f.VAlign == TRtfVAlign::Sub)
        out.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (f.VAlign == TRtfVAlign::Super)
        out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (!f.Link.isEmpty()) {
        out.setAnchor(true);
        out.setAnchorHref(f.Link);
    }
    return out;
}

// Builds the model format back from a character format. FontFamilies is preferred, with the older
// single FontFamily property as the fallback.
TRtfCharFormat ModelFormat(const QTextCharFormat& f) {
    TRtfCharFormat out;
    if (f.hasProperty(QTextFormat::FontFamilies))
        out.Font = f.fontFamilies().toStringList().value(0);
    else if (f.hasProperty(QTextFormat::FontFamily))
        out.Font = f.property(QTextFormat::FontFamily).toString();
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        out.FontSize = qRound(f.fontPointSize() * 2);
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out.Color = FromQColor(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out.Background = FromQColor(f.background().color());
    // Bold needs an explicit weight of at least DemiBold, so inherited default weights stay
    // non-bold.
    out.Bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
    out.Italic = f.fontItalic();
    out.Underline = f.fontUnderline();
    out.StrikeOut = f.fontStrikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.VAlign = TRtfVAlign::Sub;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.VAlign = TRtfVAlign::Super;
    if (f.isAnchor())
        out.Link = f.anchorHref();
    return out;
}

QTextBlockFormat BlockFormat(const TRtfParagraph& p) {
    QTextBlockFormat out;
    // Left is Qt's default, so nothing is set for it, and ModelParagraph maps an unset alignment
    // back to Left.
    switch (p.Align) {
    case TRtfAlign::Left:
        break;
    case TRtfAlign::Center:
        out.setAlignment(Qt::AlignHCenter);
        break;
    case TRtfAlign::Right:
        out.setAlignment(Qt::AlignRight);
        break;
    case TRtfAlign::Justify:
        out.setAlignment(Qt::AlignJustify);
        break;
    }
    // Zero indents are skipped, so they stay unset in the block format.
    if (p.LeftIndent)
        out.setLeftMargin(p.LeftIndent / TwipsPerPixel);
    if (p.RightIndent)
        out.setRightMargin(p.RightIndent / TwipsPerPixel);
    if (p.FirstIndent)
        out.setTextIndent(p.FirstIndent / TwipsPerPixel);
    return out;
}

int Twips(double pixels) {
    return qRound(pixels * TwipsPerPixel);
}

TRtfParagraph ModelParagraph(const QTextBlock& block) {
    TRtfParagraph p;
    const QTextBlockFormat f = block.blockFormat();
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        p.Align = TRtfAlign::Center;
    else if (align & Qt::AlignRight)
        p.Align = TRtfAlign::Right;
    else if (align & Qt::AlignJustify)
        p.Align = TRtfAlign::Justify;
    // Margins are always stored, with 0 for unset ones.
    p.LeftIndent = Twips(f.leftMargin());
    p.RightIndent = Twips(f.rightMargin());
    p.FirstIndent = Twips(f.textIndent());
    if (const QTextList* list = block.textList()) {
        const QTextListFormat lf = list->format();
        // Disc, circle and square lists all become bullets. Every other style is numbered, and its
        // start number comes from PropListStart, or 1 when the list was not made by Fill.
        switch (lf.style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            p.List = TRtfList::Bullet;
            break;
        default:
            p.List = TRtfList::Number;
            p.ListStart = lf.hasProperty(PropListStart) ? lf.intProperty(PropListStart) : 1;
            break;
        }
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.text().isEmpty())
            continue;
        const TRtfCharFormat format = ModelFormat(fragment.charFormat());
        // The note's own pictures go back with their bytes; pasted images have no place in it.
        if (fragment.charFormat().isImageFormat()) {
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QVariant data =
                block.document()->resource(QTextDocument::ImageResource, QUrl(image.name()));
            if (data.userType() != QMetaType::QByteArray)
                continue;
            const TRtfPicture picture{
                data.toByteArray(), image.hasProperty(QTextFormat::ImageWidth) ? Twips(image.width()) : 0,
                image.hasProperty(QTextFormat::ImageHeight) ? Twips(image.height()) : 0};
            // Neighbouring copies of the same image share one fragment with one replacement
            // character each, so each character becomes its own picture run.
            for (qsizetype n = fragment.text().count(QChar::ObjectReplacementCharacter); n > 0; --n)
                p.Runs.append(TRtfRun{QString(QChar::ObjectReplacementCharacter), format, picture});
            continue;
        }
        QString text = fragment.text();
        // Replacement characters in a text fragment have no image behind them, so they are
        // dropped.
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty())
            continue;
        // Neighbouring text fragments with equal model formats merge into one run. Formats that
        // differ only in properties the model does not keep therefore join.
        if (!p.Runs.isEmpty() && !p.Runs.last().Picture && p.Runs.last().Format == format)
            p.Runs.last().Text += text;
        else
            p.Runs.append(TRtfRun{text, format});
    }
    return p;
}

QTextListFormat ListFormat(const TRtfParagraph& p) {
    QTextListFormat lf;
    lf.setIndent(0);
    if (p.List == TRtfList::Bullet) {
        lf.setStyle(QTextListFormat::ListDisc);
    } else {
        lf.setStyle(QTextListFormat::ListDecimal);
        lf.setNumberSuffix(QStringLiteral(")"));
        // The start number is kept in a custom property so ModelParagraph and TFiller can compare
        // lists by it.
        lf.setProperty(PropListStart, p.ListStart);
    }
    return lf;
}

// Writes the model's blocks through one cursor. The cursor's block is "fresh" while no
// paragraph of the model has taken it: the first block of an empty document, or the block
// Qt puts behind a table.
class TFiller {
public:
    // Starts fresh: the first paragraph takes over the cursor's block instead of adding one before
    // it.
    explicit TFiller(QTextCursor cursor) : FCursor(std::move(cursor)) {}

    void Paragraphs(const QList<TRtfParagraph>& paras) {
        for (const TRtfParagraph& p : paras)
            Paragraph(p);
    }

    void Paragraph(const TRtfParagraph& p) {
        // A fresh block is reused, so the document gets no empty leading block and no empty block
        // after a table.
        if (FFresh)
            FCursor.setBlockFormat(BlockFormat(p));
        else
            FCursor.insertBlock(BlockFormat(p), QTextCharFormat());
        FFresh = false;
        if (p.List != TRtfList::None) {
            // A paragraph joins the previous QTextList only if it is of the same kind and, for
            // numbered lists, has the same start number. Otherwise it begins a new list. Any
            // paragraph without a list, and any table, breaks the run.
            const bool sameList =
                FList && FLastList == p.List && (p.List == TRtfList::Bullet || FLastListStart == p.ListStart);
            if (sameList)
                FList->add(FCursor.block());
            else
                FList = FCursor.createList(ListFormat(p));
            FLastList = p.List;
            FLastListStart = p.ListStart;
        } else {
            FList = nullptr;
        }
        for (const TRtfRun& run : p.Runs)
            if (run.Picture)
                Picture(run);
            else
                FCursor.insertText(run.Text, CharFormat(run.Format));
    }

    // The bytes themselves are the image resource, so they go back unchanged.
    void Picture(const TRtfRun& run) {
        // Names are numbered by this filler's own counter and registered as resources of the
        // cursor's document.
        const QString name = QStringLiteral("korbild:%1").arg(++FPictures);
        FCursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), run.Picture->Data);
        QTextImageFormat image;
        // Merging the run's format first means setName, setWidth and setHeight below win over
        // anything it carries.
        image.merge(CharFormat(run.Format));
        image.setName(name);
        // Stored sizes of 0 leave the image at its natural size.
        if (run.Picture->Width > 0)
            image.setWidth(run.Picture->Width / TwipsPerPixel);
        if (run.Picture->Height > 0)
            image.setHeight(run.Picture->Height / TwipsPerPixel);
        FCursor.insertImage(image);
    }

    void Table(const TRtfTable& table, const QTextCharFormat& cellFormat = {}) {
        FList = nullptr;
        // A fresh block at this point is the one Qt keeps before the table. Marking it lets Read
        // skip it rather than turn it into an empty paragraph.
        if (FFresh)
            Mark(FCursor.block());
        // The table is as wide as its longest row. Shorter rows get absent cells below.
        int columns = 0;
        for (const TRtfRow& row : table.Rows)
            columns = qMax(columns, int(row.Cells.size()));
        if (table.Rows.isEmpty() || columns == 0)
            return;
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setCellSpacing(0);
        tf.setCellPadding(2);
        tf.setBorderCollapse(true);
        QList<QTextLength> widths;
        int left = 0;
        const QList<TRtfCell>& first = table.Rows.first().Cells;
        for (int c = 0; c < columns; ++c) {
            // Column widths come from the first row's right edges. Columns beyond that row get
            // 1000 twips each. For example, edges 1000 and 2500 in a 3-column table give widths of
            // 1000, 1500 and 1000 twips. Non-increasing edges are kept at a width of 1 twip.
            const int edge = c < first.size() ? first.at(c).RightEdge : left + 1000;
            widths.append(QTextLength(QTextLength::FixedLength, qMax(1, edge - left) / TwipsPerPixel));
            left = edge;
        }
        tf.setColumnWidthConstraints(widths);
        QTextTable* qt = FCursor.insertTable(int(table.Rows.size()), columns, tf);
        for (int r = 0; r < table.Rows.size(); ++r) {
            const TRtfRow& row = table.Rows.at(r);
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = qt->cellAt(r, c);
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                if (c >= row.Cells.size()) {
                    // Absent cells stay empty and are marked, so ModelTable leaves them out and
                    // the row keeps its original number of cells.
                    cf.setProperty(PropCellAbsent, true);
                    cell.setFormat(cf);
                    continue;
                }
                const TRtfCell& model = row.Cells.at(c);
                // Each cell gets its own fresh filler, so the cell's first paragraph takes over
                // the block that the new cell already has.
                TFiller inner(cell.firstCursorPosition());
                inner.Paragraphs(model.Paragraphs);
                // The cell keeps its format in the character format of its first block, which
                // is also what typing into the empty cell takes: set it once the text is in.
                cell = qt->cellAt(r, c);
                cf = cell.format().toTableCellFormat();
                if (cellFormat.isValid()) {
                    QTextCharFormat typing = cellFormat;
                    // Only the typing format is taken over. The cell's own background and its
                    // object identity are not overwritten by the format of the caret's
                    // surroundings.
                    typing.clearProperty(QTextFormat::BackgroundBrush);
                    typing.clearProperty(QTextFormat::ObjectIndex);
                    typing.clearProperty(QTextFormat::ObjectType);
                    cf.merge(typing);
                }
                // The model's right edge is kept exactly, so Read returns it without rounding
                // through pixel widths.
                cf.setProperty(PropCellEdge, model.RightEdge);
                if (model.Background)
                    cf.setBackground(ToQColor(*model.Background));
                cell.setFormat(cf);
            }
        }
        FLastTable = qt;
        // Continues in the block Qt places after the table. That block stays fresh until a
        // paragraph takes it over, or Finish marks it.
        FCursor = qt->lastCursorPosition();
        FCursor.movePosition(QTextCursor::NextBlock);
        FFresh = true;
    }

    void Finish() {
        // A trailing block after a table is marked as a placeholder. The previous-block check
        // leaves the single block of an empty document unmarked.
        if (FFresh && FCursor.block().previous().isValid())
            Mark(FCursor.block());
    }

    // Sets the placeholder property on the block without changing its text.
    static void Mark(QTextBlock block) {
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        f.setProperty(PropPlaceholder, true);
        c.setBlockFormat(f);
    }

    QTextCursor FCursor;
    bool FFresh = true;
    int FPictures = 0;
    QTextList* FList = nullptr;
    QTextTable* FLastTable = nullptr;
    TRtfList FLastList = TRtfList::None;
    int FLastListStart = 1;
};

// One top-level element in document order: either a block or a table, with Table left null for
// blocks.
struct TItem {
    QTextBlock Block;
    QTextTable* Table = nullptr;
};

// Tables become single items. Other nested frames are flattened into their blocks, so Read only
// sees paragraphs and tables.
QList<TItem> Items(QTextFrame* frame) {
    QList<TItem> items;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                items.append(TItem{{}, table});
            else
                items.append(Items(child));
        } else if (it.currentBlock().isValid()) {
            items.append(TItem{it.currentBlock(), nullptr});
        }
    }
    return items;
}

bool IsPlaceholder(const QList<TItem>& items, qsizetype i) {
    const QTextBlock& b = items.at(i).Block;
    // Only a marked block that is still empty counts, since a length of 1 is just the block
    // separator. Once the user types into it, the block is an ordinary paragraph again.
    if (!b.blockFormat().hasProperty(PropPlaceholder) || b.length() > 1)
        return false;
    auto isTable = [&](qsizetype j) { return j >= 0 && j < items.size() && items.at(j).Table; };
    auto isEdge = [&](qsizetype j) { return j < 0 || j >= items.size() || items.at(j).Table; };
    // The block must touch a table on one side. On the other side it must meet the document's
    // start or end, or another table.
    return (isTable(i + 1) && isEdge(i - 1)) || (isTable(i - 1) && isEdge(i + 1));
}

// The paragraphs of a frame with every nested table flattened to its cells' paragraphs.
void CollectParagraphs(QTextFrame* frame, QList<TRtfParagraph>& out) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                for (int r = 0; r < table->rows(); ++r)
                    for (int c = 0; c < table->columns(); ++c)
                        for (auto ci = table->cellAt(r, c).begin(); !ci.atEnd(); ++ci)
                            if (ci.currentBlock().isValid())
                                out.append(ModelParagraph(ci.currentBlock()));
            } else {
                CollectParagraphs(child, out);
            }
        } else if (it.currentBlock().isValid()) {
            out.append(ModelParagraph(it.currentBlock()));
        }
    }
}

TRtfTable ModelTable(QTextTable* table) {
    TRtfTable out;
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    for (int r = 0; r < table->rows(); ++r) {
        TRtfRow row;
        int edge = 0;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Positions that a spanning cell covers report that cell's origin. They are skipped so
            // that each cell is read only once.
            if (cell.row() != r || cell.column() != c)
                continue; // covered by a spanning cell
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (cf.hasProperty(PropCellAbsent))
                continue;
            TRtfCell model;
            // A stored edge is taken as it is. Otherwise the edge grows from the previous one by
            // the column's fixed width, or by 1000 twips. For example, three columns without
            // stored edges or fixed widths get edges of 1000, 2000 and 3000.
            if (cf.hasProperty(PropCellEdge))
                edge = cf.intProperty(PropCellEdge);
            else if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength)
                edge += Twips(widths.at(c).rawValue());
            else
                edge += 1000;
            model.RightEdge = edge;
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                model.Background = FromQColor(cf.background().color());
            // Frames nested inside a cell are flattened into the cell's paragraphs through
            // CollectParagraphs.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame* child = it.currentFrame())
                    CollectParagraphs(child, model.Paragraphs);
                else if (it.currentBlock().isValid())
                    model.Paragraphs.append(ModelParagraph(it.currentBlock()));
            }
            row.Cells.append(model);
        }
        out.Rows.append(row);
    }
    return out;
}

} // namespace

void Fill(QTextDocument& target, const TRtfDocument& doc) {
    // Whatever the target held is replaced, including its resources.
    target.clear();
    QTextCursor edit(&target);
    // One edit: the layout and the highlighter of an editor see the whole note once, not every
    // cell as it comes (a big table would be laid out again for each of its cells).
    edit.beginEditBlock();
    // The filler uses its own cursor. The edit cursor only brackets the edit block.
    TFiller filler{QTextCursor(&target)};
    for (const TRtfBlock& block : doc.Blocks) {
        if (const auto* para = std::get_if<TRtfParagraph>(&block))
            filler.Paragraph(*para);
        else
            filler.Table(std::get<TRtfTable>(block));
    }
    // Without this call, a trailing block left after a final table would read back as an extra
    // empty paragraph.
    filler.Finish();
    edit.endEditBlock();
}

TRtfDocument Read(const QTextDocument& source) {
    TRtfDocument doc;
    // Placeholder blocks are skipped, so a note made of one table reads back as just that table.
    const QList<TItem> items = Items(source.rootFrame());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TItem& item = items.at(i);
        if (item.Table)
            doc.Blocks.append(ModelTable(item.Table));
        else if (!IsPlaceholder(items, i))
            doc.Blocks.append(ModelParagraph(item.Block));
    }
    // An empty editor still has its one empty block.
    if (doc.Blocks.size() == 1 && std::holds_alternative<TRtfParagraph>(doc.Blocks.first()) &&
        std::get<TRtfParagraph>(doc.Blocks.first()) == TRtfParagraph{})
        doc.Blocks.clear();
    return doc;
}

void InsertTable(QTextCursor& cursor, int columns, int rows) {
    TRtfTable table;
    // Each cell's right edge is its column number times 1000 twips: 3 columns give 1000, 2000 and
    // 3000. Each cell holds one empty paragraph. Zero rows or columns insert nothing.
    for (int r = 0; r < rows; ++r) {
        TRtfRow row;
        for (int c = 1; c <= columns; ++c)
            row.Cells.append(TRtfCell{c * 1000, std::nullopt, {TRtfParagraph{}}});
        table.Rows.append(row);
    }
    // The caret's format is taken before the table goes in, so typing into any cell starts with
    // the text format at the caret.
    const QTextCharFormat format = cursor.charFormat();
    TFiller filler(cursor);
    // The caret's block belongs to the note, so the filler must neither reuse it nor mark it as a
    // placeholder. The table goes in after the block instead.
    filler.FFresh = false;
    // Inserting the table and formatting its cells form one undo step.
    cursor.beginEditBlock();
    filler.Table(table, format);
    cursor.endEditBlock();
    // The filler worked on its own copy, so the caller's cursor is moved into the first cell here.
    // If nothing was inserted, it stays where it was.
    if (filler.FLastTable)
        cursor = filler.FLastTable->cellAt(0, 0).firstCursorPosition();
}

} // namespace RtfTextDocument
