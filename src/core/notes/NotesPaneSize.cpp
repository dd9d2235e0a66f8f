#include "notes/NotesPaneSize.h"

#include <algorithm>

namespace NotesPaneSize {

int Enlarged(int treeHeight, int total) {
    return std::max(MinTree, std::min(treeHeight, total) - Step);
}

int Reduced(int treeHeight, int total) {
    const int pane = total - treeHeight;
    if (pane < MinPane)
        return treeHeight;
    if (pane >= Step + MinPane)
        return treeHeight + Step;
    return treeHeight + pane - MinPane;
}

} // namespace NotesPaneSize
