#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IUiServices;
class TStdTree;
class TTreeFilter;
class TTreeNode;

// One element of the favourites: an entry pinned by its node and korPath, or a separator.
struct TFavorite {
    bool Separator = false;
    TTreeNode* Node = nullptr; // none while unbound (its node went)
    QString KorPath;           // kept for the unbound state
};

// Told when the favourites change, so that the toolbar and the menus can mirror them.
class IFavoritesObserver {
public:
    virtual ~IFavoritesObserver() = default;
    // Elements were added, removed or moved: the whole list is shown again.
    virtual void FavoritesChanged() = 0;
    // Element `index` shows another caption or image.
    virtual void FavoriteChanged(int index) = 0;
};

// The pinned entries and separators in their order, at most 50. Each favourite follows its
// node through renaming and is unbound, not dropped, when its node goes; it is looked up again
// by its korPath when used. Kept as korPath lines in the user settings.
class TFavorites {
public:
    static constexpr int MaxCount = 50;
    static QString SeparatorMark() { return QStringLiteral("#Separator#"); }

    TFavorites(TStdTree& tree, TTreeFilter& filter, IUiServices& ui);
    ~TFavorites();
    TFavorites(const TFavorites&) = delete;
    TFavorites& operator=(const TFavorites&) = delete;

    void AddObserver(IFavoritesObserver* observer);
    void RemoveObserver(IFavoritesObserver* observer);

    int Count() const { return int(FItems.size()); }
    const TFavorite& At(int index) const { return FItems[size_t(index)]; }
    // Whether anything favourites-related shows: at least one favourite or separator.
    bool Visible() const { return !FItems.empty(); }
    // The caption of a favourite: its node's text, or the last part of its korPath.
    QString Caption(int index) const;
    // The favourite's current korPath.
    QString KorPath(int index) const;

    bool IsIncluded(const TTreeNode* node) const;
    // Pins the node; a full list is refused with the error unless `silent`. False when
    // nothing was added.
    bool AddButton(TTreeNode* node, bool silent);
    // The stored lines of the settings, in order. A line whose list is loaded but which no
    // longer resolves is dropped; a line into a list that is not loaded stays, unbound.
    void Load(const QStringList& lines);
    // The lines to store: separators only between favourites, never two in a row.
    QStringList GetkorPathListe() const;
    TTreeNode* FindNode(const QString& korPath) const;

    void DeleteEntry(int index);
    // The popup's commands on element `index`; each ends without double separators.
    void DeleteButton(int index);
    void MoveUpButton(int index);
    void MoveDownButton(int index);
    void MoveToFirstButton(int index);
    void MoveToLastButton(int index);
    // Where "Trenner einfügen" / "Trenner entfernen" act for element `index`; -1: disabled.
    int GetSeparatorInsertPos(int index) const;
    int GetSeparatorDeletePos(int index) const;
    void InsertSeparator(int index);
    void DeleteSeparator(int index);
    void DeleteDoubleSeparator();

    // The favourite's node, looked up again by path when it is unbound; message 302 and none
    // when it is gone.
    TTreeNode* Resolve(int index);
    // A click: an entry that can be started is started with `start` (true returned: nothing
    // else); any other is shown in the tree, only its branch or with the others closed as the
    // user wants it. Returns whether the tree was shown, so a click from the tray brings the
    // window back.
    bool ExecuteButton(int index, const std::function<void(TTreeNode*)>& start);
    // "Position anzeigen": the favourite's bound node with the other branches closed.
    void ShowPosition(int index);
    // After a rename: the favourite takes the node's new label.
    void UpdateNode(TTreeNode* node);
    // A list was renamed: favourites into it follow, also those of a list not shown.
    void ListRenamed(const QString& oldName, const QString& newName);

private:
    void DeleteNode(TTreeNode& node);
    void Move(int from, int to);
    void Changed();
    // Whether the list that the korPath begins with is loaded.
    bool ListLoaded(const QString& korPath) const;

    TStdTree& FTree;
    TTreeFilter& FFilter;
    IUiServices& FUi;
    std::vector<TFavorite> FItems;
    std::vector<IFavoritesObserver*> FObservers;
    std::shared_ptr<TFavorites*> FAlive;
};
