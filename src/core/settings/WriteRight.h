#pragma once

#include <QString>

class IUiServices;
class TTreeNode;

// May the current user change the node (`Add`: add a child below it)? List roots and the
// folders and files shown inside a directory entry cannot be changed themselves; everything
// else follows its list's write right. With `AMeldung` a refusal is explained in a dialog
// titled `title`.
bool GibSchreibRecht(TTreeNode* Node, bool AMeldung, bool Add, IUiServices& ui, const QString& title);
