/*
 * Implements the notes editor's editing aids: text styles, standard font, word wrap, lists,
 * indents, toolbar state, table and date insertion, and printing. Most editing handlers first
 * check Editable(), change the editor's character or block format, and then call
 * UpdateToolbarState so the check marks follow the caret. The standard font moves between the
 * settings form (negative pixel height, colour as 0x00BBGGRR) and a QFont plus QColor through
 * FontOf, ColorOf and StoredOf, assuming 96 pixels per inch. Printing and table insertion go
 * through the RtfTextDocument model rather than the editor's own document.
 */
#include "notes/PluginRichEditPopUp.h"

#include "notes/NoteBinding.h"
#include "notes/RtfTextDocument.h"
#include "notes/StdMemo.h"
#include "notes/frmInsertTable.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>

namespace {

constexpr int ListIndent = 400; // twips, left indent of a new list
constexpr int IndentStep = 360; // twips per indent button click

// Converts the twips of ListIndent and IndentStep into the pixels that QTextBlockFormat margins
// use.
double Pixels(int twips) {
    return twips / RtfTextDocument::TwipsPerPixel;
}

// QTextCursor::charFormat gives the format of the character before a position. Moving one past the
// selection start therefore reads the first selected character, not the one before the selection.
QTextCharFormat SelectionFormat(const QTextCursor& cursor) {
    if (!cursor.hasSelection())
        return cursor.charFormat();
    QTextCursor first(cursor.document());
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

// Runs `f` for every block the cursor's selection touches.
template <typename F> void ForEachBlock(const QTextCursor& cursor, F f) {
    // With no selection, start and end fall in the same block, so f runs once, for the caret's
    // block.
    QTextDocument* doc = cursor.document();
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // Stops after the block that holds the selection end; the isValid check also ends the loop at
    // the document's end.
    for (; block.isValid(); block = block.next()) {
        f(block);
        if (block == last)
            break;
    }
}

} // namespace

QFont TPluginRichEditPopUp::FontOf(const TStandardFont& value) {
    // The stored height may be negative or positive; only its size counts. At 96 pixels per inch,
    // 16 pixels become 16 × 72 / 96 = 12 points. Anything that rounds below 1 point is kept at 1.
    QFont font(value.Name);
    const int pixels = value.Height < 0 ? -value.Height : value.Height;
    font.setPointSize(qMax(1, qRound(pixels * 72.0 / 96.0)));
    font.setBold(value.Style.testFlag(fsBold));
    font.setItalic(value.Style.testFlag(fsItalic));
    font.setUnderline(value.Style.testFlag(fsUnderline));
    font.setStrikeOut(value.Style.testFlag(fsStrikeOut));
    return font;
}

QColor TPluginRichEditPopUp::ColorOf(int bgr) {
    // The low byte is red, the next byte is green and the third is blue. For example, 0x0000FF
    // becomes pure red and 0xFF0000 becomes pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TStandardFont TPluginRichEditPopUp::StoredOf(const QFont& font, const QColor& color) {
    TStandardFont out;
    out.Name = font.family();
    const QColor rgb = color.toRgb();
    out.Color = rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
    // Fonts sized in pixels report pointSizeF() ≤ 0, so their pixel size is converted to points
    // first.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // The height is stored negative and in pixels: 12 points gives -16. FontOf reads this back as
    // 12 points.
    out.Height = -qRound(points * 96.0 / 72.0);
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    out.Style = style;
    return out;
}

TStandardFont TPluginRichEditPopUp::StoredStandardFont() const {
    return StoredOf(FStandardFont, FStandardColor);
}

void TPluginRichEditPopUp::SetStoredStandardFont(const TStandardFont& value) {
    SetStandardFont(FontOf(value), ColorOf(value.Color));
}

TStandardFont TPluginRichEditPopUp::EditorFont() const {
    // Without an editor this falls back to the standard font, so callers always get a value.
    if (!FMemo)
        return StoredStandardFont();
    return StoredOf(FMemo->font(), FMemo->palette().color(QPalette::Text));
}

bool TPluginRichEditPopUp::EditToolbarVisible() const {
    return FToolbar && !FToolbar->isHidden();
}

void TPluginRichEditPopUp::SetEditToolbarVisible(bool value) {
    if (FToolbar)
        FToolbar->setVisible(value);
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::btnNotesShowEditTBClick() {
    // Toggles from the toolbar's actual visibility, not from the button's check state, so both
    // stay in step.
    SetEditToolbarVisible(!EditToolbarVisible());
}

// Brings the popup's "show toolbar" item and the search toolbar button into line with the edit
// toolbar's visibility. The button's icon changes only when the matching icon has been set.
void TPluginRichEditPopUp::UpdateShowToolbarChecks() {
    const bool visible = EditToolbarVisible();
    if (QAction* item = Action(QStringLiteral("RichEdPopUpMenShowToolbar")))
        item->setChecked(visible);
    if (FShowButton) {
        FShowButton->setChecked(visible);
        const QIcon& icon = visible ? FIconTextMinus : FIconTextPlus;
        if (!icon.isNull())
            FShowButton->setIcon(icon);
    }
}

void TPluginRichEditPopUp::RichEditPopUpPopup() {
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::ToggleStyle(int style) {
    // The new state is the opposite of the first selected character's state, and it is applied to
    // the whole selection. A partly bold selection that starts bold therefore becomes entirely
    // normal.
    if (!Editable())
        return;
    const QTextCharFormat current = SelectionFormat(FMemo->textCursor());
    QTextCharFormat change;
    switch (style) {
    case fsBold:
        // Weights from DemiBold upward count as bold, the same threshold UpdateToolbarState uses
        // for the button's check.
        change.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        break;
    case fsItalic:
        change.setFontItalic(!current.fontItalic());
        break;
    case fsUnderline:
        change.setFontUnderline(!current.fontUnderline());
        break;
    case fsStrikeOut:
        change.setFontStrikeOut(!current.fontStrikeOut());
        break;
    }
    // Only the one toggled property is set in change, so merging leaves all other formatting of
    // the selection alone.
    FMemo->mergeCurrentCharFormat(change);
    UpdateToolbarState();
}

void TPluginRichEditPopUp::SetVAlign(int align) {
    if (!Editable())
        return;
    // align carries a QTextCharFormat::VerticalAlignment value. Asking again for the alignment the
    // text already has switches it back to normal, so the sub- and superscript buttons work as
    // toggles.
    const auto wanted = QTextCharFormat::VerticalAlignment(align);
    const QTextCharFormat current = SelectionFormat(FMemo->textCursor());
    QTextCharFormat change;
    change.setVerticalAlignment(current.verticalAlignment() == wanted ? QTextCharFormat::AlignNormal
                                                                      : wanted);
    FMemo->mergeCurrentCharFormat(change);
    UpdateToolbarState();
}

void TPluginRichEditPopUp::ApplyStandardStyle() {
    if (!Editable())
        return;
    QTextCharFormat f;
    // Every font property is set explicitly, including non-bold and non-italic, so the merge
    // replaces the selection's styles with the standard ones.
    f.setFontFamilies(QStringList{FStandardFont.family()});
    f.setFontPointSize(FStandardFont.pointSizeF());
    f.setFontWeight(FStandardFont.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(FStandardFont.italic());
    f.setFontUnderline(FStandardFont.underline());
    f.setFontStrikeOut(FStandardFont.strikeOut());
    // As the editor shows it: black in a dark look would vanish into the note.
    f.setForeground(DisplayColor(FStandardColor));
    FMemo->mergeCurrentCharFormat(f);
}

void TPluginRichEditPopUp::ChooseStandardFont() {
    const std::optional<QFont> font = ChooseFont(FStandardFont, FWindow);
    if (!font)
        return;
    // The colour is passed through AppearanceColor before it becomes the standard colour; the
    // dialog only chooses the font.
    SetStandardFont(*font, AppearanceColor(FStandardColor));
}

void TPluginRichEditPopUp::ChooseTextFont() {
    if (!Editable())
        return;
    // The dialog opens on the caret's font and only changes the text font. The standard font and
    // its colour are left as they are.
    QFont current = FMemo->currentFont();
    const std::optional<QFont> font = ChooseFont(current, FWindow);
    if (!font)
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{font->family()});
    f.setFontPointSize(font->pointSizeF());
    f.setFontWeight(font->bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font->italic());
    f.setFontUnderline(font->underline());
    f.setFontStrikeOut(font->strikeOut());
    FMemo->mergeCurrentCharFormat(f);
}

void TPluginRichEditPopUp::ToggleWordWrap() {
    // The check mark of the word-wrap item is the wanted state: checked means wrapping at the
    // widget width.
    QAction* item = Action(QStringLiteral("RichEdPopUpMenFormatAutoLine"));
    if (!Editable()) {
        // The click already flipped the check mark; a read-only note keeps its wrapping.
        item->setChecked(FMemo && FMemo->lineWrapMode() != QTextEdit::NoWrap);
        return;
    }
    FMemo->setLineWrapMode(item->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TPluginRichEditPopUp::SetAlignment(Qt::Alignment align) {
    if (!Editable())
        return;
    FMemo->setAlignment(align);
    UpdateToolbarState();
}

void TPluginRichEditPopUp::SetNumbering(bool bullet) {
    if (!Editable())
        return;
    QTextCursor cursor = FMemo->textCursor();
    // Pressing the button of the list kind the caret is already in removes the list. Pressing the
    // other kind, or pressing either button outside a list, creates a new list of the pressed kind
    // over the selection.
    const QTextList* list = cursor.currentList();
    const bool isBullet = list && list->format().style() == QTextListFormat::ListDisc;
    const bool remove = list && isBullet == bullet;
    // The edit block makes creating or removing a list, together with its margins, a single undo
    // step.
    cursor.beginEditBlock();
    if (remove) {
        ForEachBlock(cursor, [](QTextBlock block) {
            if (QTextList* l = block.textList())
                l->remove(block);
            QTextCursor c(block);
            QTextBlockFormat f = block.blockFormat();
            // Indent and left margin both go back to 0, undoing the margin that a new list gets
            // below.
            f.setIndent(0);
            f.setLeftMargin(0);
            c.setBlockFormat(f);
        });
    } else {
        QTextListFormat lf;
        // Qt's own list indent is left at 0 because the block's left margin carries the
        // indentation. RtfTextDocument::ListFormat does the same, so lists built here read back
        // the same way.
        lf.setIndent(0);
        lf.setStyle(bullet ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
        // Numbered lists get a ")" after each number, for example "1)".
        if (!bullet)
            lf.setNumberSuffix(QStringLiteral(")"));
        cursor.createList(lf);
        ForEachBlock(cursor, [](QTextBlock block) {
            QTextCursor c(block);
            QTextBlockFormat f = block.blockFormat();
            f.setLeftMargin(Pixels(ListIndent));
            c.setBlockFormat(f);
        });
    }
    cursor.endEditBlock();
    UpdateToolbarState();
}

void TPluginRichEditPopUp::ChangeIndent(int direction) {
    if (!Editable())
        return;
    QTextCursor cursor = FMemo->textCursor();
    cursor.beginEditBlock();
    ForEachBlock(cursor, [direction](QTextBlock block) {
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        // direction is added in whole steps of IndentStep twips. The margin never goes below 0, so
        // unindenting a block at the left edge leaves it there.
        f.setLeftMargin(qMax(0.0, f.leftMargin() + direction * Pixels(IndentStep)));
        c.setBlockFormat(f);
    });
    cursor.endEditBlock();
}

void TPluginRichEditPopUp::UpdateToolbarState() {
    const bool editable = Editable();
    // Each of these names must be registered as an action, because the result of Action is used
    // without a check. Without an editor all of them are disabled.
    const QStringList editing{"CutButton",
                              "PasteButton",
                              "UndoButton",
                              "RedoButton",
                              "TextAttributesButton",
                              "TextBoldButton",
                              "TextItalicButton",
                              "TextUnderlineButton",
                              "TextSubscriptButton",
                              "TextSuperscriptButton",
                              "ParaAlignLeftButton",
                              "ParaAlignCenterButton",
                              "ParaAlignRightButton",
                              "NumberingBulletButton",
                              "NumberingArabicNumbersButton",
                              "UnindentButton",
                              "IndentButton"};
    for (const QString& name : editing)
        Action(name)->setEnabled(editable);
    if (!FMemo)
        return;
    // The table button works while the editable note has the focus.
    Action(QStringLiteral("TBRichEdBtnInsertTable"))->setEnabled(editable && FMemo->hasFocus());
    const QTextCharFormat f = FMemo->currentCharFormat();
    Action(QStringLiteral("TextBoldButton"))->setChecked(f.fontWeight() >= QFont::DemiBold);
    Action(QStringLiteral("TextItalicButton"))->setChecked(f.fontItalic());
    Action(QStringLiteral("TextUnderlineButton"))->setChecked(f.fontUnderline());
    Action(QStringLiteral("TextSubscriptButton"))
        ->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    Action(QStringLiteral("TextSuperscriptButton"))
        ->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    // Only the horizontal bits count. Justified text checks neither the centre nor the right
    // button, so it shows as left-aligned.
    const Qt::Alignment align = FMemo->alignment() & Qt::AlignHorizontal_Mask;
    Action(QStringLiteral("ParaAlignCenterButton"))->setChecked(align & Qt::AlignHCenter);
    Action(QStringLiteral("ParaAlignRightButton"))->setChecked(align & Qt::AlignRight);
    Action(QStringLiteral("ParaAlignLeftButton"))->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
    const QTextList* list = FMemo->textCursor().currentList();
    const bool bullet = list && list->format().style() == QTextListFormat::ListDisc;
    Action(QStringLiteral("NumberingBulletButton"))->setChecked(bullet);
    // Any list that is not a disc list counts as numbered.
    Action(QStringLiteral("NumberingArabicNumbersButton"))->setChecked(list && !bullet);
}

void TPluginRichEditPopUp::InsertTable() {
    if (!Editable())
        return;
    // The dialog is modal. Cancelling it leaves the note untouched.
    if (FInsertTable->exec() != QDialog::Accepted)
        return;
    // Straight into the note at the caret; the user's clipboard stays as it was.
    QTextCursor cursor = FMemo->textCursor();
    // The dialog's Spalten and Zeilen values are passed as columns then rows. After the call, the
    // cursor rests in the table's first cell.
    RtfTextDocument::InsertTable(cursor, FInsertTable->Spalten(), FInsertTable->Zeilen());
    FMemo->setTextCursor(cursor);
}

void TPluginRichEditPopUp::InsertDate(const QDate& date) {
    if (!Editable())
        return;
    QTextCursor cursor = FMemo->textCursor();
    // Inserts the date as a two-digit day, a two-digit month and a four-digit year, separated by
    // dots. Any selection is replaced.
    cursor.insertText(date.toString(QStringLiteral("dd.MM.yyyy")));
    FMemo->setTextCursor(cursor);
}

std::unique_ptr<QTextDocument> TPluginRichEditPopUp::PrintDocument() const {
    // Without an editor, the result is an empty document rather than a null pointer.
    auto doc = std::make_unique<QTextDocument>();
    if (!FMemo)
        return doc;
    // Works on a copy of the note's model, so swapping colours for printing does not change the
    // note in the editor.
    TRtfDocument model = FMemo->Document();
    // White text of a dark-mode note would vanish on paper.
    if (FDarkMode)
        SwapNoteColors(model, false);
    RtfTextDocument::Fill(*doc, model);
    // The editor's font becomes the default, so text without its own font prints as it appears on
    // screen.
    doc->setDefaultFont(FMemo->font());
    return doc;
}

void TPluginRichEditPopUp::SetPrintMargins(QPrinter& printer) {
    // The order of the values is left, top, right, bottom.
    printer.setPageMargins(QMarginsF(25, 5, 5, 5), QPageLayout::Millimeter);
}

void TPluginRichEditPopUp::Print() {
    if (!FMemo)
        return;
    QPrinter printer;
    // The margins are set before the dialog opens, so the dialog shows them and the user can still
    // change them.
    SetPrintMargins(printer);
    if (!ConfirmPrint(printer, FWindow))
        return;
    PrintDocument()->print(&printer);
}
