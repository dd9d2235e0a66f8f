#pragma once

#include "merge/ListSnapshot.h"
#include "util/SafeFile.h"

#include <QString>
#include <QStringList>

class TStdTree;
class TTreeNode;
class IAssociationLookup;

// Outcome of reading one list file.
struct TListReadResult {
    TTreeNode* Root = nullptr; // the new list root; none when the file could not be read at all
    bool Complete = false;     // read to its end
    QString Error;             // German message naming the file (and the line)
};

// Reads list files into the tree and writes list roots back into the text format.
class TListFile {
public:
    TListFile(TStdTree& tree, const IAssociationLookup& associations);

    TStdTree& Tree() const { return FTree; }
    const IAssociationLookup& Associations() const { return FAssociations; }
    // Whether a list read completely keeps the snapshot of what was read (on by default); a
    // version read only to be compared or merged needs none.
    void SetKeepsBasis(bool value) { FKeepsBasis = value; }
    // Receives, while a list is read completely, its stored nodes with their keys and records,
    // parents first; left empty when two siblings share a label and kind class.
    void SetIndex(std::vector<ListKeys::TKeyed>* index) { FIndex = index; }

    // `path` is the folder with trailing "/". The caller sorts the tree afterwards.
    // A file that breaks off keeps the nodes read so far and is marked never to be saved.
    TListReadResult ReadListFile(const QString& path, const QString& fileName, const QString& displayName,
                                 bool schreiben);

    // The file's lines for the list below `root`; none, with `error` set, when a value stored on
    // one line (names, paths, parameters, icons) holds a line break, which would turn into records
    // of their own when read back. Labels are written with their control characters as blanks.
    static QStringList WriteEntryTree(const TTreeNode* root, QString* error = nullptr);
    // The same as one text, every line ended by CR LF; empty when refused.
    static QString WriteEntryText(const TTreeNode* root, QString* error = nullptr);
    // Appends the record of one node, every line ended by CR LF; false, appending nothing,
    // when one of its values holds a line break.
    static bool WriteEntryLines(const TTreeNode* node, bool rootMode, QString& out);
    // Writes the list to `fileName` so that a failure leaves the old file or its backup copy;
    // false with a German message on failure. A list refused as above writes
    // nothing, so the old file stays.
    static bool SaveListFile(const TTreeNode* root, const QString& fileName, QString* error,
                             const SafeFile::TWriteOptions& options = {});

    // The name a list file shows in the tree: without "Std-" and without extension.
    static QString DisplayNameOf(const QString& fileName);

private:
    TStdTree& FTree;
    const IAssociationLookup& FAssociations;
    bool FKeepsBasis = true;
    std::vector<ListKeys::TKeyed>* FIndex = nullptr;
};
