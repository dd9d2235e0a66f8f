#pragma once

#include "notes/NoteEditor.h"

#include <QTextEdit>

#include <functional>

class QMenu;

// The note editor: rich text, web addresses shown as links and opened by a left click, no
// dropped files, no built-in context menu. Its popup is the notes popup, and only while the
// note is editable.
class TStdMemo : public QTextEdit, public INoteEditor {
    Q_OBJECT
public:
    explicit TStdMemo(QWidget* parent = nullptr);

    void LoadDocument(const TRtfDocument& doc) override;
    TRtfDocument Document() const override;
    void Clear() override;
    bool IsReadOnly() const override { return isReadOnly(); }
    bool IsModified() const override { return document()->isModified(); }
    void SetNotice(const QString& text) override { setToolTip(text); }
    void SetReadOnly(bool value) override;
    void MoveCaretToStart() override;

    // Shown on a right click while the editor is editable.
    void SetPopupMenu(QMenu* menu) { FPopup = menu; }
    QMenu* PopupMenu() const { return isReadOnly() ? nullptr : FPopup; }

    // The address under `pos` (viewport coordinates): a link of the note or a web address
    // in its text; empty when there is none.
    QString UrlAt(const QPoint& pos) const;

    // Opens a clicked address; the window hands it to the desktop.
    std::function<void(const QString&)> OnUrlClick;

signals:
    void ReadOnlyChanged(bool readOnly);
    void Entered();
    void Exited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The editor's own action for a key, which wins over the window's shortcuts while the
    // note has the focus.
    QAction* OwnAction(const QKeyEvent* event) const;

    QMenu* FPopup = nullptr;
    QString FPressedUrl;
};
