#pragma once

#include <QByteArray>
#include <QString>

class TTreeNode;

// Lists written as short outlines for tables of cases: one entry per line, two blanks of
// indentation per level below the root, then the label and, separated by "|", the kind
// (digits; 240 when left out), "=" and the file name, "{" the note "}" (one line). A first
// line that starts with "{" is the note of the list root.
//
//   "{Liste}\nKunden|200\n  Angebot|240|{alt}\nBrief|0|=brief.odt"

// The list file for an outline, as the program writes it.
QByteArray ListFromOutline(const QString& outline);
// The outline of the list below `root`, in tree order, kinds always given.
QString OutlineOf(const TTreeNode& root);
