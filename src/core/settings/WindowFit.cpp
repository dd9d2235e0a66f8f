#include "settings/WindowFit.h"

#include <algorithm>

namespace WindowFit {

namespace {

qint64 OverlapArea(const QRect& a, const QRect& b) {
    const QRect r = a.intersected(b);
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// One axis of the fit. 64 bits, so that stored values near the integer limits cannot wrap.
void FitAxis(qint64& pos, qint64& size, qint64 areaPos, qint64 areaSize) {
    if (pos + size > areaPos + areaSize)
        pos = areaPos + areaSize - size;
    if (pos < areaPos)
        pos = areaPos + 1;
    if (size > areaSize)
        size = areaSize;
    // A window that had to shrink may still reach one pixel past the edge.
    if (pos + size > areaPos + areaSize)
        pos = areaPos + areaSize - size;
}

} // namespace

QRect ChooseWorkArea(const QRect& stored, const QList<QRect>& workAreas) {
    if (workAreas.isEmpty())
        return {};
    const QRect normal(stored.x(), stored.y(), std::max(stored.width(), 1), std::max(stored.height(), 1));
    qsizetype best = 0;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < workAreas.size(); ++i) {
        const qint64 area = OverlapArea(normal, workAreas[i]);
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return workAreas[best];
}

QRect FitWindowBounds(const QRect& stored, const QRect& workArea) {
    qint64 left = stored.x();
    qint64 top = stored.y();
    qint64 width = stored.width() < 200 ? 450 : stored.width();
    qint64 height = stored.height() < 200 ? 650 : stored.height();
    if (workArea.isValid()) {
        FitAxis(left, width, workArea.x(), workArea.width());
        FitAxis(top, height, workArea.y(), workArea.height());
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
