#pragma once

#include "notes/RtfDocument.h"

#include <QString>

// What the note rules need of a rich-text editor. The editor shows a document of the model;
// reading RTF text and writing it stays with the rules, so the stored lines do not depend on
// the widget.
class INoteEditor {
public:
    virtual ~INoteEditor() = default;
    virtual void LoadDocument(const TRtfDocument& doc) = 0;
    virtual TRtfDocument Document() const = 0;
    virtual void Clear() = 0;
    // The user changed the content since it was loaded or cleared.
    virtual bool IsModified() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void SetReadOnly(bool value) = 0;
    // Removes the selection and puts the caret before the first character.
    virtual void MoveCaretToStart() = 0;
    // Why the shown note cannot be edited; empty when nothing is to be said.
    virtual void SetNotice(const QString& text) {}
};
