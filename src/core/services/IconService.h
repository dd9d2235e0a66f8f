#pragma once

#include <QString>

class TStdEntry;

// Image indices and icon computation for nodes. The full icon rules come with the icon
// worker; until then every node gets one of two fixed images.
class IIconService {
public:
    enum : int { SimpleDocument = 0, Folder = 1 };

    virtual ~IIconService() = default;
    // Image for an upper-cased extension ("PDF"), or -1 when the extension is unknown.
    virtual int GetFileIconIndexByExtention(const QString& upperExt) const { return -1; }
    virtual int SimpleDocumentImage() const { return SimpleDocument; }
    virtual int FolderImage() const { return Folder; }
    // Computes the final image and overlay of the entry's node.
    virtual void SetIcon(TStdEntry& entry) {}
};
