#include "dialogs/FrmOption.h"

#include "widgets/CollapsibleGroup.h"
#include "dialogs/FrmOptionListen.h"
#include "settings/KorSystemPar.h"
#include "settings/Themes.h"
#include "settings/UserPar.h"
#include "settings/WindowFit.h"
#include "shell/HotKeyCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The check items in the order of `TUserOptions::TPar`; what names Windows things names their
// counterparts here.
const char16_t* const ParCaptions[] = {
    u"Automatisches Speichern der Standardlisten",
    u"Verschieben von Einträgen ohne Bestätigung",
    u"im Kontextmenü \"Terminal hier öffnen\"",
    u"im Kontextmenü \"Ausführen als Administrator\"",
    u"Neue Einträge ohne Dateiendung übernehmen",
    u"\"Fenster schließen\" (X-Button) entspricht Minimierung in den Infobereich",
    u"kor bei der Anmeldung am Desktop starten",
    u"Aufrufe aus Favoritenliste exklusive anzeigen",
};

const TOptionGroup GroupMembers[] = {og_UserAllgemein, og_UserApps, og_SysAllgemein, og_SysListen};

} // namespace

TfrmOption::TfrmOption(const TServices& services, QWidget* parent) : QDialog(parent), FServices(services) {
    const TkorSystemPar& sp = FServices.SystemPar;
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(sp.VarPgmName + QStringLiteral(" Einstellungen"));
    setMinimumSize(650, 480);
    setSizeGripEnabled(true);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    static const char* const names[] = {"gbUser_Allgemein", "gbUser_ExterneApp", "gbSys_Einstellungen",
                                        "gbSys_Listen"};
    static const char16_t* const captions[] = {u"Allgemeine Einstellungen", u"Externe Programme",
                                               u"Systemeinstellungen",
                                               u"Systemeinstellungen Konfiguration Listen"};
    for (size_t i = 0; i < FGroups.size(); ++i) {
        FGroups[i] = new TCollapsibleGroup(QString::fromUtf16(captions[i]), page);
        FGroups[i]->setObjectName(QString::fromLatin1(names[i]));
        pageLayout->addWidget(FGroups[i]);
    }
    pageLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);

    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setObjectName(QStringLiteral("frmOptionbtnOK"));
    FOk->setToolTip(QStringLiteral("Fenster schließen und Änderungen übernehmen"));
    FOk->setDefault(true);
    FSave = new QPushButton(QStringLiteral("Übernehmen"), this);
    FSave->setObjectName(QStringLiteral("frmOptionbtnSave"));
    FSave->setToolTip(QStringLiteral("Änderungen auf dieser Seite übernehmen"));
    FSave->setAutoDefault(false);
    FCancel = new QPushButton(QStringLiteral("Abbruch"), this);
    FCancel->setObjectName(QStringLiteral("frmOptionSystemAbbruch"));
    FCancel->setToolTip(QStringLiteral("Fenster schließen und Änderungen verwerfen"));
    FCancel->setAutoDefault(false);
    connect(FOk, &QPushButton::clicked, this, &TfrmOption::frmOptionbtnOKKlick);
    connect(FSave, &QPushButton::clicked, this, &TfrmOption::frmOptionbtnSaveClick);
    connect(FCancel, &QPushButton::clicked, this, &TfrmOption::frmOptionSystemAbbruchKlick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->setSpacing(15);
    buttons->addWidget(FOk);
    buttons->addWidget(FSave);
    buttons->addWidget(FCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    CreateUserGroup(FGroups[0]->Content());
    CreateAppsGroup(FGroups[1]->Content());
    LoadUserSettings();

    // The system part for administrators only.
    const bool admin = FServices.UserPar.FWartung;
    FGroups[2]->setVisible(admin);
    FGroups[3]->setVisible(admin);
    if (admin) {
        FEditor = std::make_unique<TRechteEditor>(sp, FServices.Ui);
        FEditor->Hooks = FServices.ListHooks;
        FEditor->LoadRightsTrees();
        CreateSystemGroup(FGroups[2]->Content());
        FListen = new TOptionListen(*FEditor, sp.VarUser, FGroups[3]->Content());
        FListen->setEnabled(FEditor->Readable());
        auto* listLayout = new QVBoxLayout(FGroups[3]->Content());
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->addWidget(FListen);
        FListen->setMinimumHeight(260);
        connect(FListen, &TOptionListen::Modified, this, &TfrmOption::UpdateButtons);
    }

    // Where the dialog stood last time, fully on the screen.
    const QRect stored = FServices.UserPar.FWindowOption;
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const WindowFit::TStoredBounds bounds{stored.x(), stored.y(), qMax(stored.width(), minimumWidth()),
                                          qMax(stored.height(), minimumHeight())};
    setGeometry(WindowFit::FitWindowBounds(bounds, WindowFit::ChooseWorkArea(bounds, areas)));

    FTabs->setCurrentIndex(0);
    ShowPgm(0);
    RestoreOpenGroups();
    FFirstCall = false;
    UpdateButtons();
}

TfrmOption::~TfrmOption() = default;

// ---- building ----

void TfrmOption::CreateUserGroup(QWidget* content) {
    FUserPar = new QListWidget(content);
    FUserPar->setObjectName(QStringLiteral("tsUserPar"));
    for (const char16_t* caption : ParCaptions) {
        auto* item = new QListWidgetItem(QString::fromUtf16(caption), FUserPar);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    FUserPar->setMinimumHeight(FUserPar->sizeHintForRow(0) * TUserOptions::ParCount + 6);
    connect(FUserPar, &QListWidget::itemChanged, this, &TfrmOption::SetUserMod);

    auto* look = new QGroupBox(QStringLiteral("Darstellung"), content);
    auto* lookLayout = new QVBoxLayout(look);
    FDarstellung = new QComboBox(look);
    FDarstellung->setObjectName(QStringLiteral("tsUserDarstellung"));
    FDarstellung->addItems(FServices.Themes.Themes());
    FImageSize = new QComboBox(look);
    FImageSize->setObjectName(QStringLiteral("tsUserImageSize"));
    FImageSize->addItems({QStringLiteral("Icons kleiner"), QStringLiteral("Icons größer")});
    lookLayout->addWidget(FDarstellung);
    lookLayout->addWidget(FImageSize);
    lookLayout->addStretch(1);
    connect(FDarstellung, &QComboBox::currentIndexChanged, this, &TfrmOption::SetUserMod);
    connect(FImageSize, &QComboBox::currentIndexChanged, this, &TfrmOption::SetUserMod);

    auto* editor = new QGroupBox(QStringLiteral("Dateinamen für Editor"), content);
    auto* editorLayout = new QVBoxLayout(editor);
    FMemExtention = new QPlainTextEdit(editor);
    FMemExtention->setObjectName(QStringLiteral("tsUserMemExtention"));
    FMemExtention->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FNotRegisterFiles = new QCheckBox(QStringLiteral("Alle nicht registrierten Dateien"), editor);
    FNotRegisterFiles->setObjectName(QStringLiteral("cbNotRegisterFiles"));
    editorLayout->addWidget(FMemExtention);
    editorLayout->addWidget(FNotRegisterFiles);
    connect(FMemExtention, &QPlainTextEdit::textChanged, this, &TfrmOption::SetUserMod);
    connect(FNotRegisterFiles, &QCheckBox::toggled, this, &TfrmOption::SetUserMod);

    auto* hotkey = new QGroupBox(QStringLiteral("Hotkey"), content);
    auto* hotkeyLayout = new QFormLayout(hotkey);
    FHotkey = new QKeySequenceEdit(hotkey);
    FHotkey->setObjectName(QStringLiteral("tsUserHotkey"));
    FHotkey->setClearButtonEnabled(true);
    hotkeyLayout->addRow(QStringLiteral("Programm"), FHotkey);
    FHotkeyNotice = new QLabel(hotkey);
    FHotkeyNotice->setObjectName(QStringLiteral("tsUserHotkeyHinweis"));
    FHotkeyNotice->setWordWrap(true);
    hotkeyLayout->addRow(FHotkeyNotice);
    connect(FHotkey, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& keys) {
        if (FFirstCall)
            return;
        // One key combination: the first one pressed.
        if (keys.count() > 1) {
            FHotkey->setKeySequence(QKeySequence(keys[0]));
            return;
        }
        const int code = keys.isEmpty() ? 0 : THotKeyCode::ShortCutOf(keys[0]);
        if (!keys.isEmpty() && !code) {
            // A key the stored code cannot hold: refused, and said why.
            FHotkeyNotice->setText(
                QStringLiteral("Diese Taste kann nicht als globaler Hotkey verwendet werden."));
            FHotkeyNotice->setVisible(true);
            const QSignalBlocker block(FHotkey);
            FHotkey->clear();
        } else if (code) {
            FHotkeyNotice->setText(FServices.HotKeyNotice);
            FHotkeyNotice->setVisible(!FServices.HotKeyNotice.isEmpty());
        }
        FHotKeyCode = code;
        SetUserMod();
    });

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(look);
    boxes->addWidget(editor, 1);
    boxes->addWidget(hotkey);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(FUserPar);
    layout->addLayout(boxes);
}

void TfrmOption::CreateAppsGroup(QWidget* content) {
    FTabs = new QTabBar(content);
    FTabs->setObjectName(QStringLiteral("frmOptionSysTCExtPgm"));
    FTabs->addTab(QStringLiteral("Editor"));
    FTabs->addTab(QStringLiteral("Dateimanager"));
    FTabs->addTab(QStringLiteral("Terminal"));
    static const char* const names[] = {"frmOptionSysEdName", "frmOptionSysEdBez", "frmOptionSysEdPraefix",
                                        "frmOptionSysEdSuffix"};
    auto* form = new QFormLayout;
    for (size_t i = 0; i < FPgmFields.size(); ++i) {
        FPgmFields[i] = new QLineEdit(content);
        FPgmFields[i]->setObjectName(QString::fromLatin1(names[i]));
        connect(FPgmFields[i], &QLineEdit::textChanged, this, &TfrmOption::SetUserMod);
    }
    auto* name = new QToolButton(content);
    name->setObjectName(QStringLiteral("frmOptionSysbtnName"));
    name->setText(QStringLiteral("..."));
    connect(name, &QToolButton::clicked, this, &TfrmOption::frmOptionSysbtnNameClick);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(FPgmFields[0], 1);
    pathRow->addWidget(name);
    form->addRow(QStringLiteral("Programm"), pathRow);
    form->addRow(QStringLiteral("Bezeichnung"), FPgmFields[1]);
    form->addRow(QStringLiteral("Präfix"), FPgmFields[2]);
    form->addRow(QStringLiteral("Suffix"), FPgmFields[3]);
    auto* reload = new QPushButton(QStringLiteral("Standard wiederherstellen"), content);
    reload->setObjectName(QStringLiteral("frmOptionSysbtnReload"));
    reload->setAutoDefault(false);
    connect(reload, &QPushButton::clicked, this, &TfrmOption::frmOptionSysbtnReloadClick);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(FTabs);
    layout->addLayout(form);
    layout->addWidget(reload, 0, Qt::AlignRight);
    connect(FTabs, &QTabBar::currentChanged, this, &TfrmOption::frmOptionSysTCExtPgmChange);
    // Without a launcher there is no table to edit.
    FGroups[1]->setVisible(FServices.Apply.Launcher() != nullptr);
}

void TfrmOption::CreateSystemGroup(QWidget* content) {
    FSuchCheck = new QCheckBox(QStringLiteral("Programmpfad für Anwenderdateien benutzen"), content);
    FSuchCheck->setObjectName(QStringLiteral("tsSystemSuchCheck"));
    FSuchpfad = new QLineEdit(content);
    FSuchpfad->setObjectName(QStringLiteral("tsSystemSuchpfad"));
    FSuchpfad->setReadOnly(true);
    FSuchpfadButton = new QPushButton(QStringLiteral("..."), content);
    FSuchpfadButton->setObjectName(QStringLiteral("tsSystemSuchpfadButton"));
    FSuchpfadButton->setAutoDefault(false);
    FSuchCheck->setChecked(FEditor->SuchCheck());
    FSuchpfad->setText(FEditor->Suchpfad());
    const bool own = !FEditor->SuchCheck();
    FSuchpfad->setEnabled(own);
    FSuchpfadButton->setEnabled(own);
    connect(FSuchCheck, &QCheckBox::toggled, this, &TfrmOption::tsSystemsuchCheckKlick);
    connect(FSuchpfadButton, &QPushButton::clicked, this, &TfrmOption::tsSystemSuchpfadClick);
    auto* row = new QHBoxLayout;
    row->addWidget(FSuchpfad, 1);
    row->addWidget(FSuchpfadButton);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(FSuchCheck);
    layout->addLayout(row);
}

// ---- user settings ----

void TfrmOption::LoadUserSettings() {
    const TUserOptions o = TUserOptions::Of(FServices.UserPar, FServices.Themes, FServices.Apply.Launcher());
    for (int i = 0; i < TUserOptions::ParCount; ++i)
        FUserPar->item(i)->setCheckState(o.Par[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    FNotRegisterFiles->setChecked(o.NotRegisterFiles);
    FHotKeyCode = o.HotKey;
    FHotkey->setKeySequence(QKeySequence(THotKeyCode::KeyOf(o.HotKey)));
    FHotkeyNotice->setText(FServices.HotKeyNotice);
    FHotkeyNotice->setVisible(!FServices.HotKeyNotice.isEmpty());
    FDarstellung->setCurrentIndex(FServices.Themes.GetThemesIndex(o.Darstellung));
    FImageSize->setCurrentIndex(o.ImageSize == 24 ? 1 : 0);
    FMemExtention->setPlainText(o.EditorPatterns.join(u'\n'));
    FPgm = o.Pgm;
}

TUserOptions TfrmOption::UserValues() const {
    TUserOptions o = TUserOptions::Of(FServices.UserPar, FServices.Themes, FServices.Apply.Launcher());
    for (int i = 0; i < TUserOptions::ParCount; ++i)
        o.Par[size_t(i)] = FUserPar->item(i)->checkState() == Qt::Checked;
    o.NotRegisterFiles = FNotRegisterFiles->isChecked();
    o.EditorPatterns = FMemExtention->toPlainText().split(u'\n');
    o.HotKey = FHotKeyCode;
    o.Darstellung = FDarstellung->currentText();
    o.ImageSize = FImageSize->currentIndex() == 1 ? 24 : 16;
    o.Pgm = FPgm;
    return o;
}

void TfrmOption::SetUserMod() {
    if (FFirstCall)
        return;
    FUserMod = true;
    UpdateButtons();
}

void TfrmOption::UpdateButtons() {
    FSave->setEnabled(FUserMod || RechteMod());
}

// ---- external programs ----

void TfrmOption::ShowPgm(int index) {
    const QScopedValueRollback filling(FFirstCall, true);
    const TPgmExternArt& p = FPgm[size_t(index)];
    FPgmFields[0]->setText(p.Pfad);
    FPgmFields[1]->setText(p.Name);
    FPgmFields[2]->setText(p.Praefix);
    FPgmFields[3]->setText(p.Suffix);
    FPgmTab = index;
}

void TfrmOption::StorePgm(int index) {
    TPgmExternArt& p = FPgm[size_t(index)];
    p.Pfad = FPgmFields[0]->text();
    p.Name = FPgmFields[1]->text();
    p.Praefix = FPgmFields[2]->text();
    p.Suffix = FPgmFields[3]->text();
}

void TfrmOption::frmOptionSysTCExtPgmChange(int index) {
    if (index < 0 || index > 2)
        return;
    StorePgm(FPgmTab);
    ShowPgm(index);
}

void TfrmOption::frmOptionSysbtnNameClick() {
    const QString path = FPgmFields[0]->text();
    const QString ext = QFileInfo(path).suffix();
    const QString all = QStringLiteral("Alle Dateien (*)");
    const QString filter = ext.isEmpty() ? all : QStringLiteral(".%1-Dateien (*.%1);;").arg(ext) + all;
    TFileChoice choice;
    if (FServices.Ui.ChooseFiles(QStringLiteral("Programm auswählen"), QFileInfo(path).absolutePath(), path,
                                 filter, choice) &&
        !choice.Files.isEmpty())
        FPgmFields[0]->setText(choice.Files.first());
}

void TfrmOption::frmOptionSysbtnReloadClick() {
    TPgmExtern* launcher = FServices.Apply.Launcher();
    TDlgMeldungen dlg(FServices.Ui);
    dlg.SetTitle(FServices.SystemPar.FPgmExternalName);
    if (!launcher || dlg.Confirm(304, FTabs->tabText(FPgmTab)) != DlgResult::Yes)
        return;
    const TPgmExternArt& d = launcher->PgmDefault(FPgmTab + 1);
    FPgmFields[0]->setText(d.Pfad);
    FPgmFields[1]->setText(d.Name);
    FPgmFields[2]->setText(d.Praefix);
    FPgmFields[3]->setText(d.Suffix);
}

// ---- the user directory ----

void TfrmOption::tsSystemsuchCheckKlick() {
    const bool own = !FSuchCheck->isChecked();
    FSuchpfad->setEnabled(own);
    FSuchpfadButton->setEnabled(own);
    FEditor->SetSuchCheck(FSuchCheck->isChecked());
    UpdateButtons();
}

void TfrmOption::tsSystemSuchpfadClick() {
    const QString folder =
        FServices.Ui.ChooseFolder(QStringLiteral("Standardsuchpfad auswählen"), FSuchpfad->text());
    if (folder.isEmpty())
        return;
    FEditor->SetSuchpfad(folder);
    FSuchpfad->setText(FEditor->Suchpfad());
    UpdateButtons();
}

// ---- applying and closing ----

bool TfrmOption::Apply() {
    TSettingsChanges what;
    if (FUserMod) {
        StorePgm(FPgmTab);
        QStringList errors;
        what = FServices.Apply.ApplyUserSettings(UserValues(), &errors);
        FUserMod = false;
        if (!errors.isEmpty()) {
            TDlgMeldungen dlg(FServices.Ui);
            dlg.SetTitle(FServices.SystemPar.FPgmExternalName);
            dlg.StandardMeldung(51, errors.join(QStringLiteral("\r\n")), QStringLiteral("Einstellungen"));
        }
    }
    const bool rights = !FEditor || FEditor->ApplyRights();
    if (FEditor && FEditor->FReloadRechte) {
        what |= TSettingsChange::Rights;
        FEditor->FReloadRechte = false;
    }
    FServices.Apply.Announce(what);
    UpdateButtons();
    return rights;
}

void TfrmOption::frmOptionbtnOKKlick() {
    if (Apply())
        accept();
}

void TfrmOption::frmOptionbtnSaveClick() {
    Apply();
}

void TfrmOption::frmOptionSystemAbbruchKlick() {
    reject();
}

void TfrmOption::RestoreOpenGroups() {
    TOptionGroups open = FServices.UserPar.FVisibleOptionGroup;
    if (!open)
        open = og_UserAllgemein;
    for (size_t i = 0; i < FGroups.size(); ++i)
        FGroups[i]->SetOpen(open.testFlag(GroupMembers[i]));
}

void TfrmOption::StoreOpenGroups() {
    TOptionGroups open;
    for (size_t i = 0; i < FGroups.size(); ++i)
        if (FGroups[i]->IsOpen())
            open |= GroupMembers[i];
    FServices.UserPar.FVisibleOptionGroup = open;
}

void TfrmOption::done(int result) {
    if (!FClosed) {
        FClosed = true;
        const QRect g = geometry();
        FServices.UserPar.FWindowOption = QRect(g.x(), g.y(), g.width(), g.height());
        StoreOpenGroups();
        // A list file went while the dialog was open: the lists are read again all the same.
        if (FEditor && FEditor->FReloadRechte) {
            FEditor->FReloadRechte = false;
            FServices.Apply.Announce(TSettingsChange::Rights);
        }
    }
    QDialog::done(result);
}
