#include "settings/WindowFit.h"

#include <algorithm>

namespace WindowFit {

namespace {

// A window narrower or lower than 200 gets 450 by 650.
qint64 UsableWidth(qint64 width) {
    return width < 200 ? 450 : width;
}

qint64 UsableHeight(qint64 height) {
    return height < 200 ? 650 : height;
}

qint64 Overlap(qint64 pos, qint64 size, qint64 areaPos, qint64 areaSize) {
    return std::max<qint64>(0, std::min(pos + size, areaPos + areaSize) - std::max(pos, areaPos));
}

// One axis of the fit. 64 bits, so that stored values near the integer limits cannot wrap.
void FitAxis(qint64& pos, qint64& size, qint64 areaPos, qint64 areaSize) {
    if (pos + size > areaPos + areaSize)
        pos = areaPos + areaSize - size;
    if (pos < areaPos)
        pos = areaPos + 1;
    // A window larger than the area keeps the one pixel gap at its start.
    if (size > areaSize)
        size = areaSize;
}

} // namespace

QRect ChooseWorkArea(const TStoredBounds& stored, const QList<QRect>& workAreas) {
    if (workAreas.isEmpty())
        return {};
    const qint64 width = UsableWidth(stored.Width);
    const qint64 height = UsableHeight(stored.Height);
    qsizetype best = 0;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < workAreas.size(); ++i) {
        const QRect& a = workAreas[i];
        // Both factors are below 2^33: the product fits.
        const qint64 area =
            Overlap(stored.Left, width, a.x(), a.width()) * Overlap(stored.Top, height, a.y(), a.height());
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return workAreas[best];
}

QRect FitWindowBounds(const TStoredBounds& stored, const QRect& workArea) {
    qint64 left = stored.Left;
    qint64 top = stored.Top;
    qint64 width = UsableWidth(stored.Width);
    qint64 height = UsableHeight(stored.Height);
    if (workArea.isValid()) {
        FitAxis(left, width, workArea.x(), workArea.width());
        FitAxis(top, height, workArea.y(), workArea.height());
    } else {
        // Far beyond any screen, but a rectangle whose edges an int still holds.
        constexpr qint64 Limit = 1 << 30;
        left = std::clamp(left, -Limit, Limit);
        top = std::clamp(top, -Limit, Limit);
        width = std::min(width, Limit - 1);
        height = std::min(height, Limit - 1);
    }
    return QRect(int(left), int(top), int(width), int(height));
}

int FitMemoHeight(int stored, int treePageHeight) {
    int height = stored == 0 ? treePageHeight - 50 : stored;
    height = std::max(height, 50);
    height = std::min(height, treePageHeight - 28);
    return std::max(height, 0);
}

QSize FitOpenDialogSize(const QSize& stored) {
    return QSize(std::max(stored.width(), 300), std::max(stored.height(), 200));
}

} // namespace WindowFit
