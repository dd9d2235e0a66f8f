#include "main/Tfrmkor.h"

#include "appearance/Appearance.h"
#include "entries/StdEntry.h"
#include "main/ListsMenu.h"
#include "system/NetworkMounts.h"
#include "tree/DirectoryFill.h"
#include "tree/TreeModel.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

Tfrmkor::Tfrmkor(const QString& exeName, QWidget* parent)
    : QMainWindow(parent),
      FSession(std::make_unique<TkorSession>(TkorSession::TServices{
          FUi, FPlatform, FAssociations, FIcons, &FDarkMode, &FStarter, NetworkMounts::Snapshot()})) {
    setWindowTitle(QStringLiteral("kor 3"));
    FUi.SetMainWindow(this);
    FAutoStart = std::make_unique<TXdgAutoStart>(exeName);
    FSession->UserPar.SetAutoStartService(FAutoStart.get());
    CreateTree();
    CreateMenus();

    TSettingsStartupHooks hooks;
    hooks.SetImageSize = [this](int size) { TAppearance::ApplyImageSize(FView, size); };
    hooks.ApplyAppearance = [this] { TAppearance::ApplyDarstellung(FSession->Theme()); };
    TSettingsHooks& settings = FSession->Settings.Hooks;
    settings.Window.Bounds.Get = [this] { return geometry(); };
    settings.Window.Bounds.Set = [this](const QRect& r) { setGeometry(r); };
    resize(616, 677);
    FSession->StartUp(TProgramLocation::Portable(exeName), hooks);
    ApplyExpansion();
}

Tfrmkor::~Tfrmkor() {
    // The view must not look at nodes while they go.
    FView->setModel(nullptr);
    FSession->Close();
}

void Tfrmkor::CreateTree() {
    FModel = new TTreeModel(FSession->Tree.Tree(), this);
    FView = new QTreeView(this);
    FView->setModel(FModel);
    FView->setHeaderHidden(true);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCentralWidget(FView);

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
    QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* option = datei->addAction(QStringLiteral("Einstellungen"));
    option->setEnabled(false); // the settings dialog comes with its own window
    QAction* save =
        datei->addAction(QStringLiteral("Listen speichern"), this, &Tfrmkor::MainMenuListenSaveClick);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    datei->addAction(QStringLiteral("Beenden"), this, &QWidget::close);

    FListsMenu = menuBar()->addMenu(QStringLiteral("&Anzeige"));
    FListsMenuMirror = new TListsMenu(FSession->Listen, *FListsMenu, this);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&?"));
    hilfe->addAction(QStringLiteral("Inhalt"), this, [this] { ShowHelp(10); });
    hilfe->addAction(QStringLiteral("Information"), this, &Tfrmkor::ShowAbout);
}

void Tfrmkor::MainMenuListenSaveClick() {
    FSession->SaveLists();
}

void Tfrmkor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // An incomplete installation has been reported; the program ends.
    if (FSession->Aborted() && !FClosing)
        QTimer::singleShot(0, this, &QWidget::close);
    else
        FView->setFocus();
}

void Tfrmkor::closeEvent(QCloseEvent* event) {
    FClosing = true;
    if (!FSession->CloseQuery()) {
        FClosing = false;
        event->ignore();
        return;
    }
    event->accept();
}

void Tfrmkor::ApplyExpansion() {
    FSession->Tree.Tree().ForEach([this](TTreeNode& n) {
        if (n.Expanded())
            FView->setExpanded(FModel->IndexOf(&n), true);
    });
}

void Tfrmkor::ShowHelp(int context) {
    QUrl url = QUrl::fromLocalFile(FSession->SystemPar.VarFileNameHelp);
    url.setFragment(QString::number(context));
    QDesktopServices::openUrl(url);
}

void Tfrmkor::ShowAbout() {
    QMessageBox::about(this, QStringLiteral("kor 3"),
                       QStringLiteral("kor 3\n") + FSession->SystemPar.VarPgmVersion);
}
