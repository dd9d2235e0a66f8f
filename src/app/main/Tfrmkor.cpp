#include "main/Tfrmkor.h"

#include "appearance/Appearance.h"
#include "dialogs/FrmLogo.h"
#include "entries/StdEntry.h"
#include "main/ListsMenu.h"
#include "shell/GlobalHotKey.h"
#include "shell/HelpContext.h"
#include "shell/StatusBar.h"
#include "shell/TrayIcon.h"
#include "system/NetworkMounts.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

Tfrmkor::Tfrmkor(const QString& exeName, QWidget* parent)
    : QMainWindow(parent),
      FSession(std::make_unique<TkorSession>(TkorSession::TServices{
          FUi, FPlatform, FAssociations, FIcons, &FDarkMode, &FStarter, NetworkMounts::Snapshot()})),
      FOpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setWindowTitle(QStringLiteral("kor 3"));
    FUi.SetMainWindow(this);
    FAutoStart = std::make_unique<TXdgAutoStart>(exeName);
    FSession->UserPar.SetAutoStartService(FAutoStart.get());
    CreateLayout();
    CreateTree();
    CreateMenus();
    CreateShell();

    TSettingsStartupHooks hooks;
    hooks.SetImageSize = [this](int size) { TAppearance::ApplyImageSize(FView, size); };
    hooks.ApplyAppearance = [this] { TAppearance::ApplyDarstellung(FSession->Theme()); };
    hooks.ApplyHotKey = [this](int shortcut, bool active) {
        // Where the desktop allows no global key, say so instead of failing silently.
        if (!FHotKey->SetHotKey(shortcut, active))
            FStatusBar->SetStatusText(FHotKey->Notice());
    };
    TSettingsHooks& settings = FSession->Settings.Hooks;
    settings.Window.Bounds.Get = [this] { return geometry(); };
    settings.Window.Bounds.Set = [this](const QRect& r) { setGeometry(r); };
    settings.Window.MemoHeight.Get = [this] { return FView->height(); };
    settings.Window.MemoHeight.Set = [this](const int& h) {
        const int total = FSplitter->height();
        FSplitter->setSizes({h, qMax(0, total - h)});
    };
    resize(616, 677);
    FSession->StartUp(TProgramLocation::Portable(exeName), hooks);
    ApplyExpansion();
    FTray->Activate();
}

Tfrmkor::~Tfrmkor() {
    // The view must not look at nodes while they go.
    FView->setModel(nullptr);
    FSession->Close();
}

void Tfrmkor::CreateLayout() {
    // Favourites toolbar: filled by the favourites once there are any.
    FFavoriteToolbar = addToolBar(QStringLiteral("Favoriten"));
    FFavoriteToolbar->setObjectName(QStringLiteral("TBToolbarFavorite"));
    FFavoriteToolbar->setVisible(false);

    auto* panelTree = new QWidget(this);
    panelTree->setObjectName(QStringLiteral("PanelTree"));
    auto* layout = new QVBoxLayout(panelTree);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FSplitter = new QSplitter(Qt::Vertical, panelTree);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setHandleWidth(3);
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter, 1);

    FPanelNotiz = new QWidget(FSplitter);
    FPanelNotiz->setObjectName(QStringLiteral("PanelNotiz"));
    FPanelNotizLayout = new QVBoxLayout(FPanelNotiz);
    FPanelNotizLayout->setContentsMargins(0, 0, 0, 0);
    FPanelNotizLayout->setSpacing(0);
    SetHelpContext(FPanelNotiz, HelpContextMainWindow);

    FPanelSearch = new QWidget(panelTree);
    FPanelSearch->setObjectName(QStringLiteral("PanelSearch"));
    auto* searchLayout = new QHBoxLayout(FPanelSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPanelSearch);

    setCentralWidget(panelTree);
    FStatusBar = new TkorStatusBar(this);
    setStatusBar(FStatusBar);
    SetHelpContext(this, HelpContextMainWindow);
}

void Tfrmkor::CreateTree() {
    FModel = new TTreeModel(FSession->Tree.Tree(), this);
    FView = new QTreeView;
    FView->setObjectName(QStringLiteral("StdElTree"));
    FView->setModel(FModel);
    FView->setHeaderHidden(true);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setMinimumHeight(50);
    SetHelpContext(FView, HelpContextMainWindow);
    FSplitter->insertWidget(0, FView);
    FSplitter->setStretchFactor(0, 1);

    connect(FModel, &TTreeModel::NodeExpandedChanged, FView, [this](const QModelIndex& i, bool expanded) {
        if (FView->isExpanded(i) != expanded)
            FView->setExpanded(i, expanded);
    });
    connect(FModel, &TTreeModel::TreeWasReset, this, &Tfrmkor::ApplyExpansion);
    connect(FModel, &TTreeModel::NodeSelected, this, [this](const QModelIndex& i) {
        FView->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    });
    connect(FView, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        TTreeNode* node = TTreeModel::NodeOf(i);
        FSession->Tree.Tree().SetExpanded(node, true);
        // A directory entry shows its folder's content when it is opened.
        if (node && node->Entry() && node->Entry()->IsDir() && !node->HasChildren())
            TDirectoryFill(FSession->Tree, FUi).StdElTreeItemExpanding(node);
    });
    connect(FView, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        FSession->Tree.Tree().SetExpanded(TTreeModel::NodeOf(i), false);
    });
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                FSession->Tree.Tree().SetSelected(TTreeModel::NodeOf(current));
            });
}

void Tfrmkor::CreateMenus() {
    QMenuBar* bar = menuBar();
    SetHelpContext(bar, HelpContextMenuBar);
    QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
    QAction* option = datei->addAction(QStringLiteral("Einstellungen"));
    option->setEnabled(false); // the settings dialog comes with its own window
    QAction* save =
        datei->addAction(QStringLiteral("Listen speichern"), this, &Tfrmkor::MainMenuListenSaveClick);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    datei->addAction(QStringLiteral("Beenden"), this, &Tfrmkor::MenuDateiBeendenClick);

    FListsMenu = bar->addMenu(QStringLiteral("&Anzeige"));
    FListsMenuMirror = new TListsMenu(FSession->Listen, *FListsMenu, this);

    QMenu* hilfe = bar->addMenu(QStringLiteral("&?"));
    hilfe->addAction(QStringLiteral("Inhalt"), this, [this] { ShowHelp(HelpContextMainWindow); });
    hilfe->addAction(QStringLiteral("Information"), this, &Tfrmkor::MainMenuHilfeInformationClick);
    for (QMenu* m : {datei, FListsMenu, hilfe})
        SetHelpContext(m, HelpContextMenuBar);

    // Hidden while there are no favourites.
    FMainMenuFavoriten = bar->addAction(QStringLiteral("Favoriten"));
    FMainMenuFavoriten->setVisible(false);
}

void Tfrmkor::CreateShell() {
    FTray = new TkorTrayIcon(QApplication::windowIcon(), this);
    connect(FTray, &TkorTrayIcon::ShowRequested, this, &Tfrmkor::ShowMainWindow);
    connect(FTray, &TkorTrayIcon::QuitRequested, this, &Tfrmkor::MenuDateiBeendenClick);
    connect(FTray, &TkorTrayIcon::InfoRequested, this, [this] {
        ShowMainWindow();
        MainMenuHilfeInformationClick();
    });
    FHotKey = new TGlobalHotKey(this);
    connect(FHotKey, &TGlobalHotKey::HotKeyHotKey, this, &Tfrmkor::HotKeyHotKey);
    auto* help = new THelpRequests(this);
    connect(help, &THelpRequests::HelpRequested, this, &Tfrmkor::ShowHelp);
}

void Tfrmkor::MainMenuListenSaveClick() {
    FSession->SaveLists();
}

void Tfrmkor::ShowMainWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Tfrmkor::HotKeyHotKey() {
    if (isVisible() && isActiveWindow())
        hide();
    else
        ShowMainWindow();
}

void Tfrmkor::MenuDateiBeendenClick() {
    FQuitRequested = true;
    close();
    FQuitRequested = false;
}

void Tfrmkor::SetBusy(bool value) {
    if (value == FShellStart)
        return; // calls do not nest
    FShellStart = value;
    setEnabled(!value);
    if (value) {
        FStatusBar->SetStatusText(QStringLiteral("In Arbeit ..."));
        FTray->SetMenuAttached(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Let the text show and let clicks already queued meet the busy state.
        QApplication::processEvents();
    } else {
        QApplication::restoreOverrideCursor();
        FTray->SetMenuAttached(true);
        FStatusBar->SetStatusText({});
    }
}

bool Tfrmkor::CanHideToTray() const {
    // Without a notification area a hidden window could not be brought back.
    return FTray && FTray->IsAvailable();
}

void Tfrmkor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // An incomplete installation has been reported; the program ends.
    if (FSession->Aborted() && !FClosing)
        QTimer::singleShot(0, this, [this] {
            FQuitRequested = true;
            close();
        });
    else if (isEnabled())
        FView->setFocus();
}

void Tfrmkor::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising hides the window; only the tray icon remains.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        CanHideToTray())
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
}

void Tfrmkor::closeEvent(QCloseEvent* event) {
    if (!FQuitRequested && FSession->UserPar.FMiniToTray && CanHideToTray()) {
        hide();
        event->ignore();
        return;
    }
    FClosing = true;
    if (!FSession->CloseQuery()) {
        FClosing = false;
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void Tfrmkor::ApplyExpansion() {
    FSession->Tree.Tree().ForEach([this](TTreeNode& n) {
        if (n.Expanded())
            FView->setExpanded(FModel->IndexOf(&n), true);
    });
}

void Tfrmkor::ShowHelp(int context) {
    FOpenUrl(HelpUrl(FSession->SystemPar.VarFileNameHelp, context));
}

void Tfrmkor::MainMenuHilfeInformationClick() {
    TfrmLogo logo(FSession->SystemPar.VarFileNameLogo, FSession->SystemPar.VarPgmVersion,
                  FSession->SystemPar.FFileNameTextUpdate, this);
    logo.exec();
}
