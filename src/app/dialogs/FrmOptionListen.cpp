/*
 * Shows three trees side by side, for the lists on disk, the user groups and the users, each
 * filled from the TRechteEditor's data. Every change, whether from the popup, an Add button, an
 * inline rename or a drop, goes to the editor; when the editor reports success, Refresh refills
 * all three trees and Modified is emitted. Each item keeps its node's root, image and child in
 * item data roles, so NodeOf turns an item back into a TRechteKnoten and ItemOf finds it again
 * after a refill. FLastPopUpListe names the tree that the popup and the F2/Del keys act on, so
 * tsListenOnContextPopUp must run before tsListenPopUpHandler.
 */
#include "dialogs/FrmOptionListen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The trees accept drags only in this format, so drags from other widgets or programs are refused
// in dragEnterEvent.
const QString MimeType = QStringLiteral("application/x-kor-rechteknoten");
// The roles start at Qt::UserRole so they do not collide with the text and icon roles of the same
// column.
enum TRole { RoleRoot = Qt::UserRole, RoleImage, RoleChild };

// Uses the desktop theme's icon where there is one, otherwise the style's icon; any other image
// value, lists included, gets the generic file icon.
QIcon ImageIcon(int image) {
    QStyle* style = QApplication::style();
    switch (image) {
    case RechteImage::Gruppe:
        return QIcon::fromTheme(QStringLiteral("system-users"), style->standardIcon(QStyle::SP_DirIcon));
    case RechteImage::Anwender:
        return QIcon::fromTheme(QStringLiteral("user-identity"),
                                style->standardIcon(QStyle::SP_ComputerIcon));
    case RechteImage::Admin:
        return QIcon::fromTheme(QStringLiteral("user-admin"), style->standardIcon(QStyle::SP_VistaShield));
    default:
        return QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
    }
}

// A root is made with a null child, so its data keeps image 0 and an empty child while its icon
// still shows the given image; NodeOf and ItemOf rely on this to tell roots from children.
QTreeWidgetItem* Item(const QString& text, const QString& root, int image, const QString& child) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, RoleRoot, root);
    item->setData(0, RoleImage, child.isNull() ? 0 : image);
    item->setData(0, RoleChild, child);
    item->setIcon(0, ImageIcon(image));
    return item;
}

// The parts are joined with newlines, so a newline inside a name would produce extra parts, and
// NodeOfMime would then refuse the drag.
QString Key(const TRechteKnoten& n) {
    return n.Root + u'\n' + QString::number(n.Image) + u'\n' + n.Child;
}

} // namespace

// ---- the trees ----

TRechteTree::TRechteTree(TRechteBaum baum, TOptionListen& owner) : FBaum(baum), FOwner(owner) {
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Nothing is dragged out of the user tree; nothing is dropped onto the list tree.
    setDragDropMode(baum == TRechteBaum::Liste      ? QAbstractItemView::DragOnly
                    : baum == TRechteBaum::Anwender ? QAbstractItemView::DropOnly
                                                    : QAbstractItemView::DragDrop);
    // Drops arrive at the viewport, not at the view, so the viewport must accept them as well.
    viewport()->setAcceptDrops(baum != TRechteBaum::Liste);
    // No indicator is shown, because a drop always applies to a whole root entry, not to a place
    // between rows.
    setDropIndicatorShown(false);
}

QStringList TRechteTree::mimeTypes() const {
    return {MimeType};
}

// Only the first item is encoded, which is enough under single selection; an empty list returns
// null, and no drag starts.
QMimeData* TRechteTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    return items.isEmpty() ? nullptr : TOptionListen::MimeOf(TOptionListen::NodeOf(FBaum, items.first()));
}

// For example, dropping onto a list-right child under user "Meier" makes the target the root
// "Meier"; the editor then decides, through ZielNodeOK, whether the source may go there.
bool TRechteTree::Target(const QMimeData* mime, const QPoint& pos, TRechteKnoten& source,
                         TRechteKnoten& target) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item || !TOptionListen::NodeOfMime(mime, source))
        return false;
    // A child stands for its root.
    while (item->parent())
        item = item->parent();
    target = TOptionListen::NodeOf(FBaum, item);
    return FOwner.Editor().ZielNodeOK(source, target);
}

void TRechteTree::dragEnterEvent(QDragEnterEvent* event) {
    // Only nodes of the trees; what may go where is decided over each row.
    if (event->mimeData()->hasFormat(MimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

// CopyAction keeps Qt from removing the dragged item from its own tree; the trees are refilled
// from the editor's data after a drop in any case.
void TRechteTree::dragMoveEvent(QDragMoveEvent* event) {
    TRechteKnoten source, target;
    if (Target(event->mimeData(), event->position().toPoint(), source, target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The target is checked again at the drop itself, because the pointer may have moved since the
// last move event.
void TRechteTree::dropEvent(QDropEvent* event) {
    TRechteKnoten source, target;
    if (!Target(event->mimeData(), event->position().toPoint(), source, target)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    // A refused drop (the target has it already) changes nothing and says nothing.
    event->setAccepted(FOwner.tsListenDragDrop(source, target));
}

// ---- the group ----

TOptionListen::TOptionListen(TRechteEditor& editor, const QString& user, QWidget* parent)
    : QWidget(parent), FEditor(editor) {
    // Each column gets stretch 1, so the three trees share the width equally.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Column(TRechteBaum::Liste, QStringLiteral("Listen"),
                             QStringLiteral("Vorhandene Listen auf Festplatte")),
                      1);
    layout->addWidget(Column(TRechteBaum::Gruppe, QStringLiteral("Anwendergruppen"),
                             QStringLiteral("Definierte Anwendergruppen")),
                      1);
    layout->addWidget(Column(TRechteBaum::Anwender, QStringLiteral("Anwender"),
                             QStringLiteral("Liste der regristrierten Anwender")),
                      1);

    // A single popup serves all three trees; its actions are looked up by TPopUpItem in
    // FPopUpActions.
    FPopUp = new QMenu(this);
    FPopUp->setObjectName(QStringLiteral("tsListenPopUp"));
    const auto action = [this](TPopUpItem item, const char* name, const QString& text, bool checkable) {
        QAction* a = FPopUp->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, item] { tsListenPopUpHandler(item); });
        FPopUpActions[size_t(item)] = a;
        return a;
    };
    action(PopUpWrite, "tsListenPopUpWrite", QStringLiteral("Schreibrechte"), true);
    action(PopUpAdmin, "tsListenPopUpAdmin", QStringLiteral("Administrative Rechte"), true);
    FPopUp->addSeparator();
    // The shortcut here only appears as a hint in the menu; the keys themselves are handled by the
    // actions that Column adds to each tree.
    action(PopUpRen, "tsListenPopUpRen", QStringLiteral("Eintrag umbenennen"), false)
        ->setShortcut(QKeySequence(Qt::Key_F2));
    action(PopUpDel, "tsListenPopUpDel", QStringLiteral("Eintrag löschen"), false)
        ->setShortcut(QKeySequence(QKeySequence::Delete));

    // FListDirect only exists once Column has built the list column, and Refresh needs FUserWie
    // from the user column, so both calls must follow the three Column calls.
    FListDirect->setText(QStringLiteral("Rechte für ") + user + QStringLiteral(" setzen"));
    Refresh();
}

QWidget* TOptionListen::Column(TRechteBaum baum, const QString& caption, const QString& hint) {
    // These arrays are indexed by the TRechteBaum value, so their order must be list, group, user,
    // the same 0..2 range that NodeOfMime accepts.
    static const char* const trees[] = {"tsListenListe", "tsListenGruppe", "tsListenUser"};
    static const char* const names[] = {"tsListenListeName", "tsListenGruppeName", "tsListenUserName"};
    static const char* const buttons[] = {"tsListenListeNameButton", "tsListenGruppeAdd", "tsListenUserAdd"};
    const size_t i = size_t(baum);
    auto* box = new QGroupBox(caption, this);
    auto* layout = new QVBoxLayout(box);
    auto* tree = new TRechteTree(baum, *this);
    tree->setParent(box);
    tree->setObjectName(QString::fromLatin1(trees[i]));
    tree->setToolTip(hint);
    FTrees[i] = tree;
    layout->addWidget(tree, 1);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, baum](const QPoint& pos) { OpenPopup(baum, pos); });
    // itemChanged also fires while Fill sets data and flags; FFilling screens those calls out, and
    // since children are not editable, only roots can be renamed.
    connect(tree, &QTreeWidget::itemChanged, this, [this, baum](QTreeWidgetItem* item) {
        if (FFilling || item->parent())
            return;
        // After the editor has closed: the tree is filled anew then.
        const TRechteKnoten node = NodeOf(baum, item);
        const QString text = item->text(0);
        // The rename is deferred to the event loop because tsListenEdited refills the tree, which
        // would delete the item while this signal is still being handled.
        QTimer::singleShot(0, this, [this, node, text] { tsListenEdited(node, text); });
    });
    // F2 and Del on the tree act like the popup's items.
    auto* rename = new QAction(tree);
    rename->setShortcut(QKeySequence(Qt::Key_F2));
    // WidgetShortcut limits the keys to the focused tree; tsListenOnContextPopUp prepares the
    // actions and sets FLastPopUpListe before the visibility or enabled state is checked.
    rename->setShortcutContext(Qt::WidgetShortcut);
    connect(rename, &QAction::triggered, this, [this, baum] {
        if (tsListenOnContextPopUp(baum) && FPopUpActions[PopUpRen]->isVisible())
            tsListenPopUpHandler(PopUpRen);
    });
    auto* remove = new QAction(tree);
    remove->setShortcut(QKeySequence(QKeySequence::Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this, baum] {
        if (tsListenOnContextPopUp(baum) && FPopUpActions[PopUpDel]->isEnabled())
            tsListenPopUpHandler(PopUpDel);
    });
    tree->addActions({rename, remove});

    if (baum == TRechteBaum::Liste) {
        FListDirect = new QCheckBox(box);
        FListDirect->setObjectName(QStringLiteral("tsListenCbListDirect"));
        // The check box starts checked; AddListe receives its state when a list is added.
        FListDirect->setChecked(true);
        layout->addWidget(FListDirect);
    }
    if (baum == TRechteBaum::Anwender) {
        layout->addWidget(new QLabel(QStringLiteral("Gleiche Rechte wie Anwender"), box));
        FUserWie = new QComboBox(box);
        FUserWie->setObjectName(QStringLiteral("tsListenUserWie"));
        FUserWie->setToolTip(QStringLiteral("Beim Einfügen Rechte von anderen Anwender übernehmen"));
        layout->addWidget(FUserWie);
    }
    auto* row = new QHBoxLayout;
    auto* name = new QLineEdit(box);
    name->setObjectName(QString::fromLatin1(names[i]));
    name->setToolTip(
        QStringLiteral("Nicht erlaubte Zeichen:   \\  /  :  *  ?  \"  <  >  und senkrechter Strich"));
    auto* add = new QPushButton(QStringLiteral("Hinzufügen"), box);
    add->setObjectName(QString::fromLatin1(buttons[i]));
    add->setEnabled(false);
    add->setAutoDefault(false);
    FNames[i] = name;
    FAdd[i] = add;
    row->addWidget(name, 1);
    row->addWidget(add);
    layout->addLayout(row);
    // Add is enabled only while the name field holds text, so an empty name never reaches the
    // editor.
    connect(name, &QLineEdit::textChanged, add,
            [add](const QString& text) { add->setEnabled(!text.isEmpty()); });
    const auto click = [this, baum] {
        if (baum == TRechteBaum::Liste)
            tsListenListeNameButtonClick();
        else
            tsListenAddClick(baum);
    };
    connect(add, &QPushButton::clicked, this, click);
    // Enter in the field adds the entry; it does not close the dialog.
    name->installEventFilter(this);
    return box;
}

// Return or Enter in a name field is always consumed, even when Add is disabled, so the key never
// reaches the dialog's default button.
bool TOptionListen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (size_t i = 0; i < FNames.size(); ++i)
        if (watched == FNames[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (FAdd[i]->isEnabled())
                FAdd[i]->click();
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

TRechteKnoten TOptionListen::NodeOf(TRechteBaum baum, const QTreeWidgetItem* item) {
    // A missing item yields a node with an empty root; Fill takes an empty root to mean that
    // nothing was selected.
    if (!item)
        return {baum, {}, 0, {}};
    return {baum, item->data(0, RoleRoot).toString(), item->data(0, RoleImage).toInt(),
            item->data(0, RoleChild).toString()};
}

// Roots are matched by name through SameName; a child must then match both its image and its child
// name. Only roots and their direct children are searched.
QTreeWidgetItem* TOptionListen::ItemOf(const TRechteKnoten& node) const {
    QTreeWidget* tree = Tree(node.Baum);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        if (!TRechteDaten::SameName(root->data(0, RoleRoot).toString(), node.Root))
            continue;
        if (node.IsRoot())
            return root;
        for (int k = 0; k < root->childCount(); ++k)
            if (NodeOf(node.Baum, root->child(k)).Image == node.Image &&
                TRechteDaten::SameName(root->child(k)->data(0, RoleChild).toString(), node.Child))
                return root->child(k);
    }
    return nullptr;
}

bool TOptionListen::Select(const TRechteKnoten& node) {
    QTreeWidgetItem* item = ItemOf(node);
    if (!item)
        return false;
    Tree(node.Baum)->setCurrentItem(item);
    // Selecting also makes this tree the target of the popup and the keys.
    FLastPopUpListe = node.Baum;
    return true;
}

// clear() destroys the items, so expanded roots are remembered by root name and the current item
// as a node. For example, a group renamed from "Verkauf" comes back collapsed, because its new
// name is not in the saved set.
void TOptionListen::Fill(TRechteBaum baum) {
    QTreeWidget* tree = Tree(baum);
    QSet<QString> open;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isExpanded())
            open.insert(tree->topLevelItem(i)->data(0, RoleRoot).toString());
    const TRechteKnoten current = NodeOf(baum, tree->currentItem());
    tree->clear();
    const TRechteDaten& d = FEditor.Daten();
    // Roots can be edited (renamed) and, except in the user tree, dragged; children are never
    // editable and can be dragged only in the group tree.
    const Qt::ItemFlags rootFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                                    (baum == TRechteBaum::Anwender ? Qt::NoItemFlags : Qt::ItemIsDragEnabled);
    const auto add = [&](QTreeWidgetItem* root, QTreeWidgetItem* child) {
        child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                        (baum == TRechteBaum::Gruppe ? Qt::ItemIsDragEnabled : Qt::NoItemFlags));
        root->addChild(child);
    };
    QList<QTreeWidgetItem*> roots;
    // The list tree has roots only, one per list the editor reports.
    if (baum == TRechteBaum::Liste) {
        for (const QString& name : FEditor.Listen())
            roots.append(Item(name, name, RechteImage::Liste, QString()));
    } else if (baum == TRechteBaum::Gruppe) {
        for (const TRechteGruppe& g : d.Gruppen) {
            QTreeWidgetItem* root = Item(g.Name, g.Name, RechteImage::Gruppe, QString());
            for (const TListenRecht& r : g.Rechte)
                add(root, Item(r.Text(), g.Name, RechteImage::Liste, r.Liste));
            roots.append(root);
        }
    } else {
        // Under each user come first its groups, then its list rights.
        for (const TRechteAnwender& u : d.Anwender) {
            QTreeWidgetItem* root = Item(TRechteEditor::UserText(u), u.Name,
                                         u.Admin ? RechteImage::Admin : RechteImage::Anwender, QString());
            for (const QString& g : u.Gruppen)
                add(root, Item(g, u.Name, RechteImage::Gruppe, g));
            for (const TListenRecht& r : u.Rechte)
                add(root, Item(r.Text(), u.Name, RechteImage::Liste, r.Liste));
            roots.append(root);
        }
    }
    for (QTreeWidgetItem* root : std::as_const(roots))
        root->setFlags(rootFlags);
    tree->addTopLevelItems(roots);
    // Expansion is set only after the roots have been added, because an item must already be in a
    // tree before it can be expanded.
    for (QTreeWidgetItem* root : std::as_const(roots))
        root->setExpanded(open.contains(root->data(0, RoleRoot).toString()));
    if (QTreeWidgetItem* item = current.Root.isEmpty() ? nullptr : ItemOf(current))
        tree->setCurrentItem(item);
}

void TOptionListen::Refresh() {
    // FFilling stays true while the trees are refilled, so the itemChanged handler ignores them;
    // the rollback restores the earlier value on return.
    const QScopedValueRollback filling(FFilling, true);
    for (TRechteBaum baum : {TRechteBaum::Liste, TRechteBaum::Gruppe, TRechteBaum::Anwender})
        Fill(baum);
    const QString wie = FUserWie->currentText();
    FUserWie->clear();
    FUserWie->addItems(FEditor.UserWie());
    // The earlier choice is kept by its text; if it is gone, findText returns -1 and qMax selects
    // the first entry.
    FUserWie->setCurrentIndex(qMax(0, FUserWie->findText(wie)));
}

void TOptionListen::Changed(bool done) {
    // A refused action leaves the trees and the modified state untouched.
    if (!done)
        return;
    Refresh();
    emit Modified();
}

// ---- popup ----

void TOptionListen::OpenPopup(TRechteBaum baum, const QPoint& pos) {
    QTreeWidget* tree = Tree(baum);
    QTreeWidgetItem* item = tree->itemAt(pos);
    if (!item)
        return;
    // The item under the pointer is made current first, because tsListenOnContextPopUp reads the
    // tree's current item.
    tree->setCurrentItem(item);
    if (tsListenOnContextPopUp(baum))
        FPopUp->popup(tree->viewport()->mapToGlobal(pos));
}

bool TOptionListen::tsListenOnContextPopUp(TRechteBaum baum) {
    // All actions are hidden first, so with no current item the method returns false and nothing
    // remains visible. Delete is always shown but may be disabled.
    for (QAction* a : FPopUpActions)
        a->setVisible(false);
    FLastPopUpListe = baum;
    QTreeWidgetItem* item = Tree(baum)->currentItem();
    if (!item)
        return false;
    const TRechtePopup p = FEditor.Popup(NodeOf(baum, item));
    FPopUpActions[PopUpWrite]->setVisible(p.WriteVisible);
    FPopUpActions[PopUpWrite]->setChecked(p.WriteChecked);
    FPopUpActions[PopUpAdmin]->setVisible(p.AdminVisible);
    FPopUpActions[PopUpAdmin]->setChecked(p.AdminChecked);
    FPopUpActions[PopUpRen]->setVisible(p.RenameVisible);
    FPopUpActions[PopUpDel]->setVisible(true);
    FPopUpActions[PopUpDel]->setEnabled(p.DeleteEnabled);
    return true;
}

void TOptionListen::tsListenPopUpHandler(TPopUpItem item) {
    // Acts on the current item of the tree last prepared by tsListenOnContextPopUp, not on
    // whichever tree has focus.
    QTreeWidget* tree = Tree(FLastPopUpListe);
    QTreeWidgetItem* current = tree->currentItem();
    if (!current)
        return;
    const TRechteKnoten node = NodeOf(FLastPopUpListe, current);
    switch (item) {
    case PopUpWrite:
        FEditor.ToggleSchreiben(node);
        // A toggle always counts as a change, so the trees are refilled and Modified is emitted.
        Changed(true);
        break;
    case PopUpAdmin:
        FEditor.ToggleAdmin(node);
        Changed(true);
        break;
    case PopUpRen:
        if (FEditor.CanRename(node))
            tree->editItem(current);
        break;
    case PopUpDel:
        Changed(FEditor.Delete(node));
        break;
    }
}

// ---- new entries, renaming, dropping ----

void TOptionListen::tsListenAddClick(TRechteBaum baum) {
    QLineEdit* field = NameField(baum);
    // A new user takes over the rights of the user chosen in FUserWie. The field is cleared only
    // on success, so a refused name stays there for correction.
    const bool done = baum == TRechteBaum::Gruppe
                          ? FEditor.AddGruppe(field->text())
                          : FEditor.AddAnwender(field->text(), FUserWie->currentText());
    if (done)
        field->clear();
    Changed(done);
}

void TOptionListen::tsListenListeNameButtonClick() {
    QLineEdit* field = NameField(TRechteBaum::Liste);
    const bool done = FEditor.AddListe(field->text(), FListDirect->isChecked());
    if (done)
        field->clear();
    Changed(done);
}

bool TOptionListen::tsListenEdited(const TRechteKnoten& node, const QString& text) {
    const bool done = FEditor.Rename(node, text);
    // A refused name goes back to the old text.
    Refresh();
    if (done)
        emit Modified();
    return done;
}

bool TOptionListen::tsListenDragDrop(const TRechteKnoten& source, const TRechteKnoten& target) {
    const bool done = FEditor.Drop(source, target);
    Changed(done);
    return done;
}

QMimeData* TOptionListen::MimeOf(const TRechteKnoten& node) {
    auto* mime = new QMimeData;
    // The data is the tree number followed by Key, four newline-separated parts in all; for
    // example, a group root "Verkauf" gives "1", "Verkauf", "0" and an empty child.
    mime->setData(MimeType, (QString::number(int(node.Baum)) + u'\n' + Key(node)).toUtf8());
    return mime;
}

bool TOptionListen::NodeOfMime(const QMimeData* mime, TRechteKnoten& node) {
    if (!mime || !mime->hasFormat(MimeType))
        return false;
    const QStringList parts = QString::fromUtf8(mime->data(MimeType)).split(u'\n');
    // Exactly four parts and a tree number from 0 to 2 are required; anything else is not treated
    // as a node.
    if (parts.size() != 4)
        return false;
    const int baum = parts.at(0).toInt();
    if (baum < 0 || baum > 2)
        return false;
    node = {TRechteBaum(baum), parts.at(1), parts.at(2).toInt(), parts.at(3)};
    return true;
}
