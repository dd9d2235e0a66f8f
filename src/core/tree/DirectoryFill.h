#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

class TStdTree;
class TStdEntry;
class TTreeNode;
class IUiServices;

// The file-name masks of a directory entry, compiled once into one case-insensitive
// expression. A mask knows "*" (any run), "?" (one character) and "[...]" sets with ranges
// ("a-z") and "!" for "none of".
class TDirectoryMasks {
public:
    explicit TDirectoryMasks(const QStringList& masks);

    bool IsEmpty() const { return FEmpty; }
    // False when a mask cannot be read (an unclosed "["); InvalidMask names it.
    bool IsValid() const { return FInvalidMask.isNull(); }
    const QString& InvalidMask() const { return FInvalidMask; }
    // True when the name matches at least one mask.
    bool Matches(const QString& name) const;

    // Splits the stored mask text: "|" and blanks outside double quotes separate masks, a
    // doubled double quote inside quotes stands for one.
    static QStringList Split(const QString& spezString);
    // The stored form of masks: "|" between them, a mask with blanks, "|" or a double quote
    // in double quotes with inner ones doubled. Split reads it back.
    static QString Join(const QStringList& masks);
    // The expression for one mask, without anchors; false for an unclosed set.
    static bool ToPattern(const QString& mask, QString& pattern);

private:
    QRegularExpression FExpression;
    QString FInvalidMask;
    bool FEmpty = true;
};

// The live content of directory entries (kinds 201 and 202): reading a folder into the
// tree, expanding and activating directory nodes, and the refresh command.
class TDirectoryFill {
public:
    TDirectoryFill(TStdTree& tree, IUiServices& ui);

    // Whether the background icon computation still has the node queued; a refresh of such
    // a node waits until it is done. Without it nothing counts as queued.
    std::function<bool(const TTreeNode*)> IsIconQueued;

    // (Re)builds the children of a kind-201 or kind-202 node from its folder. False when the
    // folder is missing or a mask is invalid; the old children stay then.
    bool FillDirectory(TTreeNode* node);

    // The tree is about to expand `node`: an unfilled directory node is filled, children that
    // a search hid all are shown again. Always allows the expansion.
    bool StdElTreeItemExpanding(TTreeNode* node);

    // The directory part of activating a node (double click, Enter, "Öffnen").
    void ActivateDirectory(TTreeNode* node);

    // The command "Aktualisieren" on `node`.
    void Aktualisieren(TTreeNode* node);

    // Recomputes the icons of the direct children: all of them, or those without an image.
    void RefreshChildIcons(TTreeNode* node, bool all);

    // The additional text of a missing-folder message when the view is refreshed after it.
    static QString RefreshNotice() { return QStringLiteral("Verzeichnis wird aktualisiert!"); }

private:
    // The entry whose masks and flags rule the node's content.
    static TStdEntry* SettingsEntry(TTreeNode* node);
    void ShowMissingFolder(const QString& path, const QString& zusatz = {});
    void ShowInvalidMask(const QString& mask);

    TStdTree& FTree;
    IUiServices& FUi;
};
