#include "notes/StdMemo.h"

#include "notes/RtfTextDocument.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace {

const QRegularExpression& UrlPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"((?:(?:https?|ftp|file)://|mailto:|www\.)[^\s<>"]+[^\s<>".,;:!?)\]}'])"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Shows web addresses as links without putting anything into the note itself.
class TUrlHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override {
        QTextCharFormat link;
        link.setFontUnderline(true);
        link.setForeground(QColor(0x1E, 0x6F, 0xD9));
        for (auto it = UrlPattern().globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), link);
        }
    }
};

} // namespace

TStdMemo::TStdMemo(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("StdMemo"));
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFont(QFont(QStringLiteral("Tahoma"), 10));
    viewport()->setMouseTracking(true);
    new TUrlHighlighter(document());
}

void TStdMemo::LoadDocument(const TRtfDocument& doc) {
    document()->setUndoRedoEnabled(false);
    // A scroll bar that appears once the note is laid out narrows the text, and the whole note
    // would be laid out again (a big table takes seconds each time): it is there from the start.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RtfTextDocument::Fill(*document(), doc);
    setVerticalScrollBarPolicy(policy);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
}

TRtfDocument TStdMemo::Document() const {
    return RtfTextDocument::Read(*document());
}

void TStdMemo::Clear() {
    document()->setUndoRedoEnabled(false);
    clear();
    document()->setUndoRedoEnabled(true);
    setCurrentCharFormat(QTextCharFormat());
    document()->setModified(false);
}

void TStdMemo::SetReadOnly(bool value) {
    const bool changed = value != isReadOnly();
    setReadOnly(value);
    // Links stay clickable in a read-only note.
    setTextInteractionFlags(value ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                  : Qt::TextEditorInteraction);
    if (changed)
        emit ReadOnlyChanged(value);
}

void TStdMemo::MoveCaretToStart() {
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
}

QString TStdMemo::UrlAt(const QPoint& pos) const {
    const QString anchor = anchorAt(pos);
    if (!anchor.isEmpty())
        return anchor;
    const QTextCursor c = cursorForPosition(pos);
    const QTextBlock block = c.block();
    const int inBlock = c.position() - block.position();
    for (auto it = UrlPattern().globalMatch(block.text()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (inBlock >= m.capturedStart() && inBlock < m.capturedEnd()) {
            QString url = m.captured();
            if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                url.prepend(QStringLiteral("http://"));
            return url;
        }
    }
    return {};
}

QAction* TStdMemo::OwnAction(const QKeyEvent* event) const {
    const QKeySequence key(event->keyCombination());
    for (QAction* action : actions())
        if (action->isEnabled() && action->shortcut() == key)
            return action;
    return nullptr;
}

bool TStdMemo::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && OwnAction(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void TStdMemo::keyPressEvent(QKeyEvent* event) {
    if (QAction* action = OwnAction(event)) {
        action->trigger();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TStdMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = PopupMenu())
        menu->exec(event->globalPos());
    event->accept();
}

void TStdMemo::mousePressEvent(QMouseEvent* event) {
    FPressedUrl = event->button() == Qt::LeftButton ? UrlAt(event->position().toPoint()) : QString();
    QTextEdit::mousePressEvent(event);
}

void TStdMemo::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || FPressedUrl.isEmpty())
        return;
    const QString url = UrlAt(event->position().toPoint());
    const bool selecting = textCursor().hasSelection();
    FPressedUrl.clear();
    if (url.isEmpty() || selecting)
        return;
    if (OnUrlClick)
        OnUrlClick(url);
}

void TStdMemo::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    viewport()->setCursor(UrlAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor
                                                                       : Qt::PointingHandCursor);
}

void TStdMemo::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    emit Entered();
}

void TStdMemo::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // Opening the popup keeps the note "entered".
    if (event->reason() != Qt::PopupFocusReason)
        emit Exited();
}

bool TStdMemo::canInsertFromMimeData(const QMimeData* source) const {
    // Dropped or pasted files are not taken into a note; text is.
    if (source->hasUrls() && !source->hasText())
        return false;
    return QTextEdit::canInsertFromMimeData(source);
}

void TStdMemo::insertFromMimeData(const QMimeData* source) {
    if (source->hasUrls() && !source->hasText())
        return;
    QTextEdit::insertFromMimeData(source);
}
