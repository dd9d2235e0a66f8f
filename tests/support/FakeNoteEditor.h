#pragma once

#include "notes/NoteEditor.h"
#include "notes/RtfDocument.h"

// Holds the document as the widget would; "typing" replaces it.
class TFakeNoteEditor : public INoteEditor {
public:
    void LoadDocument(const TRtfDocument& doc) override {
        Doc = Loaded = doc;
        ++Loads;
    }
    TRtfDocument Document() const override { return Doc; }
    void Clear() override { Doc = Loaded = {}; }
    bool IsModified() const override { return !(Doc == Loaded); }
    bool IsReadOnly() const override { return ReadOnly; }
    void SetReadOnly(bool value) override { ReadOnly = value; }
    void MoveCaretToStart() override { CaretAtStart = true; }
    void SetNotice(const QString& text) override { Notice = text; }

    void Type(const QString& text) {
        TRtfParagraph p;
        p.Runs.append(TRtfRun{text, {}});
        Doc.Blocks.append(p);
    }

    TRtfDocument Doc;
    TRtfDocument Loaded;
    bool ReadOnly = false;
    bool CaretAtStart = false;
    QString Notice;
    int Loads = 0;
};
