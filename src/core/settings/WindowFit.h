#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// How stored window sizes are made usable on the screens at hand. Pure functions: a rectangle
// is Left, Top, Width, Height.
namespace WindowFit {

// Window bounds as a settings file holds them: any integers, also those whose right or bottom
// edge a QRect could not hold.
struct TStoredBounds {
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Width = 0;
    qint64 Height = 0;
};

// The work area a stored window belongs to: the one it overlaps most, or the first (the
// primary screen's) when it overlaps none, e.g. on a screen that is no longer connected.
// An invalid rectangle when there are no work areas.
QRect ChooseWorkArea(const TStoredBounds& stored, const QList<QRect>& workAreas);

// The main window's stored bounds made fully visible in `workArea`: a width below 200 becomes
// 450 and a height below 200 becomes 650; a window past the right or bottom edge moves back;
// one past the left or top edge moves to one pixel inside it; one larger than the work area
// gets its size. An invalid work area applies only the minimum size (and keeps the window
// within the coordinates a screen can have).
QRect FitWindowBounds(const TStoredBounds& stored, const QRect& workArea);

// Height of the tree above the notes: 0 stands for the page height minus 50; it is at least 50
// and at most the page height minus 28 (never negative).
int FitMemoHeight(int stored, int treePageHeight);

// The file-open dialog is at least 300 by 200.
QSize FitOpenDialogSize(const QSize& stored);

} // namespace WindowFit
