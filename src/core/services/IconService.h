#pragma once

#include <QString>

class TStdEntry;

// Image indices and icon computation for nodes, as the tree asks for them. The base class is
// the headless stand-in: fixed images, no computation. TkorIcons (icons/KorIcons.h) holds the
// real rules.
class IIconService {
public:
    enum : int { SimpleDocument = 0, Folder = 1 };

    virtual ~IIconService() = default;
    // Image for an upper-cased extension ("PDF" or ".PDF"), or -1 when no image of that type
    // is known yet or the type's files have icons of their own.
    virtual int GetFileIconIndexByExtention(const QString& upperExt) const { return -1; }
    virtual int SimpleDocumentImage() const { return SimpleDocument; }
    virtual int FolderImage() const { return Folder; }
    // Computes the final image and overlay of the entry's node.
    virtual void SetIcon(TStdEntry& entry) {}
    // Image for the file `value`, or for the chosen icon `iconName` ("file,number") when that
    // is not empty: -1 none, -2 the chosen icon cannot be loaded.
    virtual int GetFileIconIndex(const QString& value, const QString& iconName) { return -1; }
};
