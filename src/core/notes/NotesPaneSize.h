#pragma once

// Heights of the tree above the notes pane for the two size buttons. The pane takes what the
// tree leaves of `total` (tree and pane together).
namespace NotesPaneSize {

constexpr int MinTree = 50;
constexpr int MinPane = 30;
constexpr int Step = 150;

// "Notizbereich vergrößern": the tree becomes lower, down to its minimum.
int Enlarged(int treeHeight, int total);
// "Notizbereich verkleinern": the tree becomes higher; at least MinPane of the pane stays.
int Reduced(int treeHeight, int total);

} // namespace NotesPaneSize
