/*
 * Decides whether the current user may change a tree node, and explains a refusal in a message
 * dialog when asked.
 */
#include "settings/WriteRight.h"

#include "dialogs/DlgMeldungen.h"
#include "entries/StdEntry.h"
#include "tree/NodeTree.h"

bool GibSchreibRecht(TTreeNode* Node, bool AMeldung, bool Add, IUiServices& ui, const QString& title) {
    const TStdEntry* entry = Node ? Node->Entry() : nullptr;
    if (!entry)
        return false;
    TDlgMeldungen dlg(ui);
    dlg.SetTitle(title);
    const bool fixed = entry->Art() == artListe || entry->IsTemp();
    // Lists and temporary entries can only take new children. The exception is a root list with
    // write rights, which may still be edited itself.
    if (fixed && !Add && (Node->Parent() || !entry->HasWritableRights())) {
        if (AMeldung)
            dlg.StandardMeldung(51, QStringLiteral("Eintrag kann nicht\r\neditiert werden!"));
        return false;
    }
    const bool result = entry->HasWritableRights();
    if (!result && AMeldung)
        dlg.StandardMeldung(51, QStringLiteral("Für diesen Eintrag haben\r\nSie keine Schreibrechte"),
                            QStringLiteral("Fehlende Rechte"));
    return result;
}
