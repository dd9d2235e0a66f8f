#include "favorites/FavoritesBar.h"

#include "icons/QtIconProvider.h"
#include "settings/SettingsValues.h"
#include "shell/TrayIcon.h"
#include "tree/NodeTree.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace {

// "&" in a caption is shown, not taken for a mnemonic.
QString Shown(const QString& caption) {
    QString text = caption;
    return text.replace(u'&', QLatin1String("&&"));
}

// Takes every action off the widget; they go once the event that may have triggered one of
// them is handled.
void TakeActions(QWidget* widget) {
    for (QAction* a : widget->actions()) {
        widget->removeAction(a);
        if (a->parent() == widget || !a->parent())
            a->deleteLater();
    }
}

} // namespace

TFavoritesBar::TFavoritesBar(TFavorites& favorites, QToolBar* toolbar, TkorTrayIcon* tray,
                             QAction* menuButton, const TQtIconProvider& images,
                             std::function<void(TTreeNode*)> start, std::function<void()> restore,
                             QObject* parent)
    : QObject(parent), FFavorites(favorites), FToolbar(toolbar), FTray(tray), FMenuButton(menuButton),
      FButtonMenu(new QMenu), FPopup(new QMenu), FImages(images), FStart(std::move(start)),
      FRestore(std::move(restore)) {
    FButtonMenu->setObjectName(QStringLiteral("FavoritenMenu"));
    FPopup->setObjectName(QStringLiteral("TBFavoritenPopupMenu"));
    FMenuButton->setMenu(FButtonMenu);
    FToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FToolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int index = FToolbar->actions().indexOf(FToolbar->actionAt(pos));
        if (index >= 0)
            Popup(index)->popup(FToolbar->mapToGlobal(pos));
    });
    FFavorites.AddObserver(this);
    Rebuild();
}

TFavoritesBar::~TFavoritesBar() {
    FFavorites.RemoveObserver(this);
    FMenuButton->setMenu(nullptr);
    qDeleteAll(FTrayActions);
    delete FButtonMenu;
    delete FPopup;
}

QIcon TFavoritesBar::IconOf(int index) const {
    const TTreeNode* n = FFavorites.At(index).Node;
    return n ? FImages.Icon(n->ImageIndex()) : QIcon();
}

void TFavoritesBar::Rebuild() {
    TakeActions(FToolbar);
    TakeActions(FButtonMenu);
    QMenu* tray = FTray->TrayMenuPopup();
    for (QAction* a : std::as_const(FTrayActions)) {
        tray->removeAction(a);
        a->deleteLater();
    }
    FTrayActions.clear();
    for (int i = 0; i < FFavorites.Count(); ++i) {
        if (FFavorites.At(i).Separator) {
            FToolbar->addSeparator();
            FButtonMenu->addSeparator();
            auto* sep = new QAction(tray);
            sep->setSeparator(true);
            tray->insertAction(FTray->HistoryTrenner(), sep);
            FTrayActions.append(sep);
            continue;
        }
        const QString caption = Shown(FFavorites.Caption(i));
        const QIcon icon = IconOf(i);
        QAction* button = FToolbar->addAction(icon, caption);
        button->setToolTip(FFavorites.Caption(i));
        connect(button, &QAction::triggered, this, [this, i] { Click(i, false); });
        QAction* item = FButtonMenu->addAction(icon, caption);
        connect(item, &QAction::triggered, this, [this, i] { Click(i, true); });
        auto* trayItem = new QAction(icon, caption, tray);
        connect(trayItem, &QAction::triggered, this, [this, i] { Click(i, true); });
        tray->insertAction(FTray->HistoryTrenner(), trayItem);
        FTrayActions.append(trayItem);
    }
    // Everything favourites-related shows only while there are favourites.
    const bool visible = FFavorites.Visible();
    FToolbar->setVisible(visible);
    FMenuButton->setVisible(visible);
}

void TFavoritesBar::Click(int index, bool fromTray) {
    // The click may change the favourites; the loop that called it is done with them.
    if (FFavorites.ExecuteButton(index, FStart) && fromTray && FRestore)
        FRestore();
}

QMenu* TFavoritesBar::Popup(int index) {
    TakeActions(FPopup);
    const auto add = [&](const QString& caption, void (TFavorites::*command)(int), bool enabled = true) {
        QAction* a = FPopup->addAction(caption);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, command, index] { (FFavorites.*command)(index); });
    };
    const QString caption =
        FFavorites.At(index).Separator ? QStringLiteral("Trenner") : FFavorites.Caption(index);
    add(Shown(caption) + QStringLiteral(" entfernen"), &TFavorites::DeleteButton);
    add(QStringLiteral("Nach oben schieben"), &TFavorites::MoveUpButton);
    add(QStringLiteral("Nach unten schieben"), &TFavorites::MoveDownButton);
    add(QStringLiteral("An erste Stelle schieben"), &TFavorites::MoveToFirstButton);
    add(QStringLiteral("An letzte Stelle schieben"), &TFavorites::MoveToLastButton);
    add(QStringLiteral("Position anzeigen"), &TFavorites::ShowPosition, FFavorites.At(index).Node != nullptr);
    FPopup->addSeparator();
    add(QStringLiteral("Trenner einfügen"), &TFavorites::InsertSeparator,
        FFavorites.GetSeparatorInsertPos(index) >= 0);
    add(QStringLiteral("Trenner entfernen"), &TFavorites::DeleteSeparator,
        FFavorites.GetSeparatorDeletePos(index) >= 0);
    return FPopup;
}

namespace {

const struct {
    const char* Dock;
    Qt::ToolBarArea Area;
} Docks[] = {
    {"TBDockTop", Qt::TopToolBarArea},
    {"TBDockLeft", Qt::LeftToolBarArea},
    {"TBDockRight", Qt::RightToolBarArea},
    {"TBDockButtom", Qt::BottomToolBarArea},
};

} // namespace

void TFavoritesBar::ConnectSettings(TSettingsHooks& settings, QMainWindow* window) {
    settings.Favoriten.Get = [this] { return FFavorites.GetkorPathListe(); };
    settings.Favoriten.Set = [this](const QStringList& lines) { FFavorites.Load(lines); };
    const QString name = FToolbar->objectName();
    settings.Toolbars.Set = [this, window, name](const QList<TToolbarPosition>& positions) {
        FToolbarPositions = positions;
        for (const TToolbarPosition& p : positions)
            if (p.Name == name)
                for (const auto& d : Docks)
                    if (p.DockedTo == QLatin1String(d.Dock))
                        window->addToolBar(d.Area, FToolbar);
    };
    settings.Toolbars.Get = [this, window, name] {
        QList<TToolbarPosition> positions = FToolbarPositions;
        auto it = std::find_if(positions.begin(), positions.end(), [&](const auto& p) { return p.Name == name; });
        if (it == positions.end()) {
            positions.append(TToolbarPosition{});
            it = positions.end() - 1;
            it->Name = name;
            it->DockedTo = QStringLiteral("TBDockTop");
        }
        if (it->DockedTo != QLatin1String("+"))
            for (const auto& d : Docks)
                if (window->toolBarArea(FToolbar) == d.Area)
                    it->DockedTo = it->LastDock = QString::fromLatin1(d.Dock);
        return positions;
    };
}
