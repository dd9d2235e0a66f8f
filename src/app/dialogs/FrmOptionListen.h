#pragma once

#include "settings/RechteEditor.h"

#include <QTreeWidget>
#include <QWidget>

#include <array>

class IUiServices;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class TOptionListen;

// One of the three trees: its nodes can be dragged onto the others as the rules allow.
class TRechteTree final : public QTreeWidget {
    Q_OBJECT
public:
    TRechteTree(TRechteBaum baum, TOptionListen& owner);
    TRechteBaum Baum() const { return FBaum; }

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The node dragged onto `pos` and where it would go, when the rules allow it.
    bool Target(const QMimeData* mime, const QPoint& pos, TRechteKnoten& source, TRechteKnoten& target) const;

    TRechteBaum FBaum;
    TOptionListen& FOwner;
};

// "Systemeinstellungen Konfiguration Listen": the trees of lists, groups and users with their
// entry fields, popup menu and drag rules, showing what the rights editor holds.
class TOptionListen final : public QWidget {
    Q_OBJECT
public:
    enum TPopUpItem { PopUpWrite, PopUpAdmin, PopUpRen, PopUpDel };

    // `user`: the current user, whose rights the list tree's check box sets.
    TOptionListen(TRechteEditor& editor, const QString& user, QWidget* parent = nullptr);

    TRechteEditor& Editor() const { return FEditor; }
    TRechteTree* Tree(TRechteBaum baum) const { return FTrees[size_t(baum)]; }
    QLineEdit* NameField(TRechteBaum baum) const { return FNames[size_t(baum)]; }
    QPushButton* AddButton(TRechteBaum baum) const { return FAdd[size_t(baum)]; }
    QCheckBox* tsListenCbListDirect() const { return FListDirect; }
    QComboBox* tsListenUserWie() const { return FUserWie; }
    QMenu* tsListenPopUp() const { return FPopUp; }
    QAction* PopUpAction(TPopUpItem item) const { return FPopUpActions[size_t(item)]; }

    // Shows the editor's content again, keeping opened branches and the selection.
    void Refresh();
    static TRechteKnoten NodeOf(TRechteBaum baum, const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOf(const TRechteKnoten& node) const;
    // Selects the node and makes its tree the one the popup acts on.
    bool Select(const TRechteKnoten& node);

    // The popup for the selected node of `baum`: false (no menu) without one.
    bool tsListenOnContextPopUp(TRechteBaum baum);
    void tsListenPopUpHandler(TPopUpItem item);
    // The entry fields' buttons.
    void tsListenAddClick(TRechteBaum baum);
    void tsListenListeNameButtonClick();
    // An in-place edit of a root ended with `text`.
    bool tsListenEdited(const TRechteKnoten& node, const QString& text);
    bool tsListenDragDrop(const TRechteKnoten& source, const TRechteKnoten& target);

    static QMimeData* MimeOf(const TRechteKnoten& node);
    static bool NodeOfMime(const QMimeData* mime, TRechteKnoten& node);

signals:
    // The rights or the lists changed.
    void Modified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Column(TRechteBaum baum, const QString& caption, const QString& hint);
    void Fill(TRechteBaum baum);
    void Changed(bool done);
    void OpenPopup(TRechteBaum baum, const QPoint& pos);

    TRechteEditor& FEditor;
    std::array<TRechteTree*, 3> FTrees{};
    std::array<QLineEdit*, 3> FNames{};
    std::array<QPushButton*, 3> FAdd{};
    QCheckBox* FListDirect = nullptr;
    QComboBox* FUserWie = nullptr;
    QMenu* FPopUp = nullptr;
    std::array<QAction*, 4> FPopUpActions{};
    TRechteBaum FLastPopUpListe = TRechteBaum::Liste;
    bool FFilling = false;
};
