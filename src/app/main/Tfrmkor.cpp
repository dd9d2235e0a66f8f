#include "main/Tfrmkor.h"

#include "commands/CommandController.h"
#include "commands/ContextMenu.h"
#include "commands/TreeGestures.h"
#include "dialogs/FrmLogo.h"
#include "entries/StdEntry.h"
#include "favorites/FavoritesBar.h"
#include "icons/IconUpdater.h"
#include "icons/TreeIcons.h"
#include "launch/DesktopApps.h"
#include "main/ListsMenu.h"
#include "notes/NoteBinding.h"
#include "notes/NotesPane.h"
#include "notes/PluginRichEditPopUp.h"
#include "notes/StdMemo.h"
#include "search/SearchToolbar.h"
#include "shell/GlobalHotKey.h"
#include "shell/HelpContext.h"
#include "shell/StatusBar.h"
#include "shell/TerminationSignals.h"
#include "shell/TrayIcon.h"
#include "system/NetworkMounts.h"
#include "tree/DirectoryFill.h"
#include "tree/NoteTextReader.h"
#include "tree/TreeDragDrop.h"
#include "tree/TreeEditing.h"
#include "tree/TreeFilter.h"
#include "tree/TreeModel.h"
#include "tree/TreeView.h"
#include "tree/TreeVisibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

Tfrmkor::Tfrmkor(const QString& exeName, const TWindowServices& services, TTerminationSignals* termination,
                 QWidget* parent)
    : QMainWindow(parent), FServices(services) {
    Init(exeName, termination);
}

Tfrmkor::Tfrmkor(const QString& exeName, TTerminationSignals* termination, QWidget* parent)
    : Tfrmkor(exeName, std::make_unique<TDesktopServices>(), termination, parent) {}

Tfrmkor::Tfrmkor(const QString& exeName, std::unique_ptr<TDesktopServices> own,
                 TTerminationSignals* termination, QWidget* parent)
    : QMainWindow(parent), FOwnServices(std::move(own)), FServices(FOwnServices->Services()) {
    Init(exeName, termination);
}

void Tfrmkor::Init(const QString& exeName, TTerminationSignals* termination) {
    FSession = std::make_unique<TkorSession>(
        TkorSession::TServices{FServices.Ui, FServices.Platform, FServices.Associations, FIcons,
                               FServices.DarkMode, &FServices.Starter, NetworkMounts::Snapshot()});
    FOpenUrl = [](const QUrl& url) {
        // The browser itself gets the address: a generic opener may drop the topic's "#".
        if (!DesktopApps::LaunchInBrowser(url.toEncoded()))
            QDesktopServices::openUrl(url);
    };
    setWindowTitle(QStringLiteral("kor 3"));
    if (FServices.QtUi)
        FServices.QtUi->SetMainWindow(this);
    // Before anything can process events: the start-up shows messages and lets events through.
    if (termination) {
        connect(termination, &TTerminationSignals::Requested, this, &Tfrmkor::Terminate);
        if (termination->Pending())
            Terminate();
    }
    FAutoStart = std::make_unique<TXdgAutoStart>(exeName);
    FSession->UserPar.SetAutoStartService(FAutoStart.get());
    CreateLayout();
    CreateTree();
    CreateSearchBar();
    CreateMenus();
    CreateShell();

    TSettingsStartupHooks hooks;
    hooks.SetImageSize = [this](int size) { ApplyImageSize(size); };
    // The launcher exists and the lists are not read yet: the program's own images load.
    hooks.CreateLauncher = [this] {
        FIcons.Create(FSession->SystemPar);
        FIcons.SetLauncher(FSession->PgmExtern.get());
    };
    hooks.ApplyAppearance = [this] { ApplyAppearance(); };
    hooks.ApplyHotKey = [this](int, bool) { ApplyHotKey(); };
    connect(&FSession->Apply, &TSettingsApply::Changed, this, &Tfrmkor::SettingsChanged);
    ConnectSettings(FSession->Settings.Hooks);
    FSession->CanCheckDisk = [this] { return CanCheckDisk(); };
    FSession->OnDiskStatus = [this](const QString& text) { FStatusBar->SetStatusText(text); };
    resize(616, 677);
    FSession->StartUp(TProgramLocation::Detect(exeName), hooks);
    CreateCommands();
    ApplyImages();
    FTreeFilter->SetFilterActiv(false);
    ApplyExpansion();
    FNoteTexts->Start();
    FTray->Activate();
    FStarted = true;
    if (FTerminating)
        QTimer::singleShot(0, this, &Tfrmkor::CloseUnattended);
}

void Tfrmkor::ConnectSettings(TSettingsHooks& settings) {
    TWindowHooks& window = settings.Window;
    window.WorkAreas = [] {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen == QGuiApplication::primaryScreen())
                areas.prepend(screen->availableGeometry());
            else
                areas.append(screen->availableGeometry());
        return areas;
    };
    window.ProcessMessages = [] { QApplication::processEvents(); };
    window.Bounds.Get = [this] { return geometry(); };
    window.Bounds.Set = [this](const QRect& r) {
        setGeometry(r);
        // The tree page gets its height now, before the window shows.
        layout()->activate();
        centralWidget()->layout()->activate();
    };
    window.TreePageHeight = [this] { return FSplitter->height(); };
    window.MemoHeight.Get = [this] { return FSplitter->sizes().value(0); };
    window.MemoHeight.Set = [this](const int& height) { SetTreeHeight(height); };
    FNotes->ConnectSettings(settings);
    FFavoritesBar->ConnectSettings(settings, this);
    if (TQtUiServices* qt = FServices.QtUi) {
        settings.OpenDialogSize.Get = [qt] { return qt->OpenDialogSize(); };
        settings.OpenDialogSize.Set = [qt](const QSize& size) { qt->SetOpenDialogSize(size); };
    }
    settings.SearchInTexts.Get = [this] { return FSearchToolbar->SearchInText(); };
    settings.SearchInTexts.Set = [this](const bool& v) { FSearchToolbar->SetSearchInText(v); };
    settings.SearchHistory.Get = [this] { return FSearchToolbar->History(); };
    settings.SearchHistory.Set = [this](const QStringList& v) { FSearchToolbar->SetHistory(v); };
    settings.SearchBarVisible = [this] { return FPanelSearch->isVisible(); };
    // The note being edited goes into its entry before lists are saved.
    FSession->Listen.OnStoreNote = [this] { FNotes->StoreNote(); };
}

Tfrmkor::~Tfrmkor() {
    FDragDrop.reset();
    FTreeEditing.reset();
    FFavoritesBar.reset();
    // The view must not look at nodes while they go.
    FView->setModel(nullptr);
    FContextMenu.reset();
    FGestures.reset();
    // No icon work may touch the nodes once they start to go.
    FTreeIcons->Updater().Stop();
    FSession->Close();
}

void Tfrmkor::SetTreeHeight(int height) {
    // Before the first show the splitter is not final yet: apply it again then.
    if (!isVisible())
        FPendingTreeHeight = height;
    const int total = FSplitter->height() - FSplitter->handleWidth();
    if (total > 0)
        FSplitter->setSizes({height, qMax(0, total - height)});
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
    TNodeTree& tree = FSession->Tree.Tree();
    FDirFill = std::make_unique<TDirectoryFill>(FSession->Tree, FServices.Ui);
    FTreeFilter = std::make_unique<TTreeFilter>(FSession->Tree);
    // The notes' text for the search is read in the background once the lists are loaded.
    FNoteTexts = std::make_unique<TNoteTextReader>(tree);
    FModel = std::make_unique<TTreeModel>(tree);
    FView = new TTreeView;
    FView->setObjectName(QStringLiteral("StdElTree"));
    FView->setModel(FModel.get());
    FView->setHeaderHidden(true);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setMinimumHeight(50);
    // Every row has the same height: the view need not measure each of 100 000 rows.
    FView->setUniformRowHeights(true);
    SetHelpContext(FView, HelpContextMainWindow);
    FSplitter->insertWidget(0, FView);
    FSplitter->setStretchFactor(0, 1);
    FTreeVisibility = std::make_unique<TTreeVisibility>(tree, *FModel, *FView);

    FNotes = std::make_unique<TNotesPane>(tree, this);
    FPanelNotizLayout->addWidget(FNotes.get());
    FTreeFilter->Hooks.StoreNote = [this] { FNotes->StoreNote(); };
    FTreeFilter->Hooks.ClearNoteEditor = [this] {
        FNotes->Binding().StdElTreeItemSelectedChange(nullptr, false);
    };
    FTreeFilter->Hooks.SetBusy = [this](bool v) { SetBusy(v); };

    connect(FModel.get(), &TTreeModel::NodeExpandedChanged, FView,
            [this](const QModelIndex& i, bool expanded) {
                if (FView->isExpanded(i) != expanded)
                    FView->setExpanded(i, expanded);
            });
    connect(FModel.get(), &TTreeModel::NodesExpandedChanged, this, &Tfrmkor::MirrorExpansion);
    connect(FModel.get(), &TTreeModel::TreeWasReset, this, &Tfrmkor::ApplyExpansion);
    connect(FModel.get(), &TTreeModel::NodeSelected, this, [this](const QModelIndex& i) {
        FView->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        FView->scrollTo(i);
        FScrollPending = FSession->Tree.Tree().IsUpdating();
    });
    connect(FView, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        TTreeNode* node = TTreeModel::NodeOf(i);
        FSession->Tree.Tree().SetExpanded(node, true);
        // Restoring the view after a reset must not fill again: a fill resets the tree.
        if (FApplyingExpansion)
            return;
        // A directory entry shows its folder's content when it is opened; below a filter the
        // children of a node without a visible one show.
        FDirFill->StdElTreeItemExpanding(node);
    });
    // After the handler above, so that a directory is filled before its children are queued.
    FTreeIcons = std::make_unique<TTreeIcons>(FIcons, FImages, tree, FView, FModel.get());
    FDirFill->IsIconQueued = [this](const TTreeNode* n) { return FTreeIcons->Updater().IsUpdating(n); };
    connect(FView, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        FSession->Tree.Tree().SetExpanded(TTreeModel::NodeOf(i), false);
    });
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                FSession->Tree.Tree().SetSelected(TTreeModel::NodeOf(current));
            });
}

void Tfrmkor::CreateSearchBar() {
    FSearchToolbar = std::make_unique<TSearchToolbar>(*FTreeFilter, FPanelSearch);
    FPanelSearch->layout()->addWidget(FSearchToolbar.get());
    FSearchToolbar->addSeparator();
    QAction* up = FNotesSizeUp = FSearchToolbar->addAction(QIcon::fromTheme(QStringLiteral("go-up")),
                                                           QStringLiteral("Notizbereich vergrößern"));
    up->setObjectName(QStringLiteral("btnNotesSizeUp"));
    connect(up, &QAction::triggered, this, [this] { TNotesPane::btnNotesSizeUpClick(FSplitter); });
    QAction* down = FNotesSizeDown = FSearchToolbar->addAction(QIcon::fromTheme(QStringLiteral("go-down")),
                                                               QStringLiteral("Notizbereich verkleinern"));
    down->setObjectName(QStringLiteral("btnNotesSizeDown"));
    connect(down, &QAction::triggered, this, [this] { TNotesPane::btnNotesSizeDownClick(FSplitter); });
    QAction* editTB = FSearchToolbar->addAction(QStringLiteral("Editier-Toolbar anzeigen"));
    editTB->setObjectName(QStringLiteral("btnNotesShowEditTB"));
    FNotes->PopUp()->SetBtnNotesShowEditTB(editTB);
}

void Tfrmkor::CreateCommands() {
    const TDesktopApp settingsApp = FSession->PgmExtern
                                        ? FSession->PgmExtern->GetSpezialFolder(TPgmExtern::CSIDL_CONTROLS)
                                        : TDesktopApp{};
    FTreeEditing = std::make_unique<TTreeEditing>(
        TEntryEditing::TServices{FSession->Tree, FServices.Ui, FServices.Associations, FDirFill.get(),
                                 settingsApp.Name.isEmpty() ? QStringLiteral("Systemeinstellungen")
                                                            : settingsApp.Name},
        FView, *FModel, *FNotes, *FFavorites, FServices.QtUi);
    FDragDrop = std::make_unique<TTreeDragDrop>(FView, *FModel, FTreeEditing->Editing());
    FCommands = std::make_unique<TCommandController>(
        TCommandController::TServices{FSession->Tree, *FDirFill, FServices.Ui, FServices.Starter,
                                      FServices.Associations, FTreeEditing->Editing(), *FTreeFilter,
                                      FFavorites.get()},
        FSession->PgmExtern.get());
    FCommands->Busy = {[this] { return FShellStart; }, [this](bool v) { SetBusy(v); }};
    FContextMenu =
        std::make_unique<TContextMenu>(FView, *FCommands, [this](int i) { return FImages.Icon(i); });
    ApplyExternalPrograms();
    SetHelpContext(FContextMenu->Menu(), HelpContextContextMenu);
    FGestures = std::make_unique<TTreeGestures>(FView, *FCommands);
}

void Tfrmkor::CreateMenus() {
    QMenuBar* bar = menuBar();
    SetHelpContext(bar, HelpContextMenuBar);
    QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
    datei->addAction(QStringLiteral("Einstellungen"), this, &Tfrmkor::MainMenuDateiOptionClick);
    QAction* save =
        datei->addAction(QStringLiteral("Listen speichern"), this, &Tfrmkor::MainMenuListenSaveClick);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    datei->addAction(QStringLiteral("Beenden"), this, &Tfrmkor::MenuDateiBeendenClick);

    FListsMenu = bar->addMenu(QStringLiteral("&Anzeige"));
    FListsMenuMirror = std::make_unique<TListsMenu>(FSession->Listen, *FListsMenu);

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
    const QIcon icon(QStringLiteral(":/kor/kor.svg"));
    setWindowIcon(icon);
    FTray = new TkorTrayIcon(icon, this);
    connect(FTray, &TkorTrayIcon::ShowRequested, this, &Tfrmkor::ShowMainWindow);
    connect(FTray, &TkorTrayIcon::QuitRequested, this, &Tfrmkor::MenuDateiBeendenClick);
    connect(FTray, &TkorTrayIcon::InfoRequested, this, [this] {
        ShowMainWindow();
        MainMenuHilfeInformationClick();
    });
    FHotKey = new TGlobalHotKey(this);
    connect(FHotKey, &TGlobalHotKey::HotKeyHotKey, this, &Tfrmkor::HotKeyHotKey);
    // The desktop may refuse a hot key after the start-up has set it.
    connect(FHotKey, &TGlobalHotKey::NoticeChanged, FStatusBar, &TkorStatusBar::SetStatusText);
    // Logging off or shutting down runs the close query like "Beenden"; a refusal cancels it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without leave to ask, nobody is there to answer: nothing is asked, nothing is lost.
        if (!manager.allowsInteraction()) {
            FTerminating = true;
            FServices.Ui.SetUnattended();
        }
        FQuitRequested = true;
        const bool closed = close();
        FQuitRequested = false;
        if (!closed)
            manager.cancel();
    });
    FFavorites = std::make_unique<TFavorites>(FSession->Tree, *FTreeFilter, FServices.Ui);
    FFavoritesBar = std::make_unique<TFavoritesBar>(
        *FFavorites, FFavoriteToolbar, FTray, FMainMenuFavoriten, FImages,
        [this](TTreeNode* n) {
            if (FCommands)
                FCommands->ActivateEntry(n);
        },
        [this] { ShowMainWindow(); });
    auto* help = new THelpRequests(this);
    connect(help, &THelpRequests::HelpRequested, this, &Tfrmkor::ShowHelp);
}

void Tfrmkor::ApplyImages() {
    const TkorSystemPar& p = FSession->SystemPar;
    TListPopUpMain& menu = FCommands->ListPopUpMain();
    const std::pair<PopUp::Item, int> menuImages[] = {
        {PopUp::ListPopUpDir, p.FIconFolder},
        {PopUp::ListPopUpNeueGruppe, p.FIconGroup},
        {PopUp::ListPopUpNeuWWW, FIcons.GetFileIconIndex(p.VarFileNameDummy + QStringLiteral("HTML"), {})},
        {PopUp::ListPopUpNeuesDoc, p.FIconDocumentSimple},
        {PopUp::ListPopUpNeuPGM, p.FIconLink},
        {PopUp::ListPopUpNeueNotiz, p.FIconNotiz},
        {PopUp::ListPopUpCloseOther, p.FIconCloseOther},
        {PopUp::ListPopUpShowNodeExklusive, p.FIconShowNodeExklusive},
        {PopUp::ListPopUpAkt, p.FIconRefresh},
    };
    for (const auto& [item, image] : menuImages)
        menu[item].ImageIndex = image;
    FContextMenu->Apply();
    FSearchToolbar->SetIcons(p, [this](int i) { return FImages.Icon(i); });
    FNotes->PopUp()->SetIconTextMinus(FImages.Icon(p.FIconTextMinus));
    FNotes->PopUp()->SetIconTextPlus(FImages.Icon(p.FIconTextPlus));
    FNotesSizeUp->setIcon(FImages.Icon(p.FIconArrowUp));
    FNotesSizeDown->setIcon(FImages.Icon(p.FIconArrowDown));
    FMainMenuFavoriten->setIcon(FImages.Icon(p.FIconFavoriten));
}

TEntryEditing& Tfrmkor::Editing() const {
    return FTreeEditing->Editing();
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

void Tfrmkor::Terminate() {
    FTerminating = true;
    FServices.Ui.SetUnattended();
    // Queued: the closed dialogs' loops unwind first. During the start-up the end of the
    // constructor takes this up.
    if (FStarted)
        QTimer::singleShot(0, this, &Tfrmkor::CloseUnattended);
}

void Tfrmkor::CloseUnattended() {
    // A close query still on the stack returns first (its question was cancelled); its end
    // comes back here.
    if (FClosing)
        return;
    FQuitRequested = true;
    close();
    FQuitRequested = false;
}

void Tfrmkor::SetBusy(bool value) {
    if (value == FShellStart)
        return; // calls do not nest
    FShellStart = value;
    // Before the parts are disabled: disabling takes the focus away.
    if (value)
        FFocusBeforeBusy = QApplication::focusWidget();
    // The window's parts, not the window: messages shown while busy are its children and
    // must stay usable.
    for (QWidget* part :
         {centralWidget(), static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(FFavoriteToolbar)})
        part->setEnabled(!value);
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
        if (FFocusBeforeBusy)
            FFocusBeforeBusy->setFocus();
    }
}

bool Tfrmkor::CanHideToTray() const {
    // Without a notification area a hidden window could not be brought back.
    return FTray && FTray->IsAvailable();
}

bool Tfrmkor::CanCheckDisk() const {
    return FStarted && !FClosing && !FTerminating && !FShellStart && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget() && FView->IsIdle();
}

void Tfrmkor::CheckDisk() {
    if (!CanCheckDisk())
        return;
    if (const QString text = FSession->CheckDisk(true); !text.isEmpty())
        FStatusBar->SetStatusText(text);
}

void Tfrmkor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The stored tree height, once the splitter has its final size.
    if (FPendingTreeHeight >= 0)
        QTimer::singleShot(0, this, [this] { SetTreeHeight(std::exchange(FPendingTreeHeight, -1)); });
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
    // Another user may have saved a list or the rights meanwhile; looked at once the
    // activation is through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &Tfrmkor::CheckDisk);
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
    // A second request while the close query asks its questions waits for their answer.
    if (FClosing) {
        event->ignore();
        return;
    }
    FClosing = true;
    if (FTerminating) {
        FSession->CloseUnattended();
    } else if (!FSession->CloseQuery()) {
        FClosing = false;
        event->ignore();
        // A request to end that cancelled the query's question closes now, unattended.
        if (FTerminating)
            QTimer::singleShot(0, this, &Tfrmkor::CloseUnattended);
        return;
    }
    event->accept();
    emit Closed();
}

void Tfrmkor::ApplyExpansion() {
    const QScopedValueRollback applying(FApplyingExpansion, true);
    FView->MirrorExpansion(FSession->Tree.Tree(), *FModel);
}

void Tfrmkor::MirrorExpansion() {
    std::vector<TTreeNode*> opened;
    {
        const QScopedValueRollback applying(FApplyingExpansion, true);
        opened = FView->MirrorExpansion(FSession->Tree.Tree(), *FModel);
    }
    // As when each node opens on its own: a directory entry fills, hidden children below a
    // filter show.
    for (TTreeNode* n : opened)
        FDirFill->StdElTreeItemExpanding(n);
    if (std::exchange(FScrollPending, false) && FView->currentIndex().isValid())
        FView->scrollTo(FView->currentIndex());
}

void Tfrmkor::ShowHelp(int context) {
    FOpenUrl(HelpUrl(FSession->SystemPar.VarFileNameHelp, context));
}

void Tfrmkor::MainMenuHilfeInformationClick() {
    TfrmLogo logo(FSession->SystemPar.VarFileNameLogo, FSession->SystemPar.VarPgmVersion,
                  FSession->SystemPar.FFileNameTextUpdate, this);
    logo.exec();
}
