#include "dialogs/FrmInfo.h"

#include "notes/StdMemo.h"
#include "settings/UserPar.h"
#include "shell/HelpContext.h"
#include "widgets/CollapsibleGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const OptionCaptions[] = {"Dateiauswahl umkehren", "Verzeichnisse anzeigen",
                                      "versteckte Dateien anzeigen", "Systemdateien anzeigen"};

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

TCollapsibleGroup* Group(QWidget* parent, const char* name, const QString& caption) {
    auto* group = new TCollapsibleGroup(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

} // namespace

TfrmInfo::TfrmInfo(const TEntryProperties::TServices& services, TUserPar& userPar, bool darkMode,
                   QWidget* parent)
    : QDialog(parent), FProperties(services), FUserPar(userPar), FDarkMode(darkMode) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Information zum Eintrag"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(497, 410);
    SetHelpContext(this, HelpContextProperties);

    FGroupGeneral = Group(this, "grp_Allgemeines", QStringLiteral("Allgemeines"));
    FGroupFile = Group(this, "RzGroupFilename", QStringLiteral("Dateizugriff"));
    FGroupStart = Group(this, "RzGroupStartPar", QStringLiteral("Startpfad- und Parameter"));
    FGroupSelect = Group(this, "RzGroupDateiauswahl", QStringLiteral("Dateiauswahl"));
    FGroupNotes = Group(this, "RzGroupNotizen", QStringLiteral("Notizen"));
    BuildGeneral();
    BuildFile();
    BuildStart();
    BuildSelect();

    FMemo = new TStdMemo(FGroupNotes->Content());
    FMemo->setObjectName(QStringLiteral("frmInfoMemo"));
    FMemo->OnUrlClick = [](const QString& url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); };
    auto* notesLayout = new QVBoxLayout(FGroupNotes->Content());
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addWidget(FMemo);
    FGroupNotes->SetOpen(false);
    connect(FMemo, &QTextEdit::textChanged, this, [this] {
        if (!FLoading)
            FProperties.Modified = true;
    });

    FOk = Button(this, "frmInfoOK", QStringLiteral("OK"), QString());
    FCancel = Button(this, "frmInfoAbbruch", QStringLiteral("Abbruch"), QString());
    connect(FOk, &QPushButton::clicked, this, &TfrmInfo::frmInfoOKClick);
    // Enter in a field stands for "OK", which only stores what may be stored.
    for (QLineEdit* e : {FBez, FArt, FName, FSpez, FStartPar})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (!FProperties.Layout().OkVisible || FOk->isEnabled())
                frmInfoOKClick();
        });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);

    auto* layout = new QVBoxLayout(this);
    for (TCollapsibleGroup* g : {FGroupGeneral, FGroupFile, FGroupStart, FGroupSelect})
        layout->addWidget(g);
    layout->addWidget(FGroupNotes, 1);
    layout->addStretch(0);
    layout->addLayout(buttons);
    // The notes take the room the other groups leave when they fold.
    connect(FGroupNotes, &TCollapsibleGroup::OpenChanged, this,
            [layout, this](bool open) { layout->setStretchFactor(FGroupNotes, open ? 1 : 0); });

    const QRect& r = FUserPar.FWindowProperty;
    resize(qMax(r.width(), minimumWidth()), qMax(r.height(), minimumHeight()));
    move(r.left(), r.top());
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::BuildGeneral() {
    QWidget* c = FGroupGeneral->Content();
    FBez = Edit(c, "edBez");
    FArt = Edit(c, "edArt");
    FIcon = Edit(c, "edIcon");
    FIconLabel = new QLabel(QStringLiteral("Icon"), c);
    FIconDelete =
        Button(c, "btnIconDelete", QStringLiteral("Löschen"), QStringLiteral("Eigenes Icon entfernen"));
    FIconBrowse = Button(c, "btnIconBrowse", QStringLiteral("..."), QStringLiteral("Icon auswählen"));
    auto* grid = new QGridLayout(c);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bezeichnung"), c), 0, 0);
    grid->addWidget(FBez, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Art"), c), 1, 0);
    grid->addWidget(FArt, 1, 1, 1, 3);
    grid->addWidget(FIconLabel, 2, 0);
    grid->addWidget(FIcon, 2, 1);
    grid->addWidget(FIconDelete, 2, 2);
    grid->addWidget(FIconBrowse, 2, 3);
    grid->setColumnStretch(1, 1);
    for (QLineEdit* e : {FBez, FArt})
        connect(e, &QLineEdit::textEdited, this, &TfrmInfo::frmInfoChange);
    connect(FIcon, &QLineEdit::textChanged, this, [this] {
        if (FLoading)
            return;
        FProperties.Fields.Icon = FIcon->text();
        FProperties.Modified = true;
        UpdateButtons();
    });
    connect(FIconBrowse, &QPushButton::clicked, this, [this] {
        if (FProperties.BrowseIcon())
            FIcon->setText(FProperties.Fields.Icon);
    });
    connect(FIconDelete, &QPushButton::clicked, this, [this] {
        FProperties.ClearIcon();
        FIcon->setText(FProperties.Fields.Icon);
    });
}

void TfrmInfo::BuildFile() {
    QWidget* c = FGroupFile->Content();
    FNameLabel = new QLabel(c);
    FNameLabel->setObjectName(QStringLiteral("lblName"));
    FSpezLabel = new QLabel(c);
    FSpezLabel->setObjectName(QStringLiteral("lblSpez"));
    FName = Edit(c, "edName");
    FSpez = Edit(c, "edSpez");
    FSpezBrowse = Button(c, "btnSpezBrowse", QStringLiteral("..."), QStringLiteral("Auswählen"));
    auto* grid = new QGridLayout(c);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->addWidget(FNameLabel, 0, 0);
    grid->addWidget(FName, 0, 1, 1, 2);
    grid->addWidget(FSpezLabel, 1, 0);
    grid->addWidget(FSpez, 1, 1);
    grid->addWidget(FSpezBrowse, 1, 2);
    grid->setColumnStretch(1, 1);
    for (QLineEdit* e : {FName, FSpez})
        connect(e, &QLineEdit::textEdited, this, &TfrmInfo::frmInfoChange);
    connect(FSpezBrowse, &QPushButton::clicked, this, [this] {
        if (!FProperties.BrowseSpez())
            return;
        ShowFields();
        UpdateButtons();
    });
}

void TfrmInfo::BuildStart() {
    QWidget* c = FGroupStart->Content();
    FStartBox = new QCheckBox(QStringLiteral("Arbeitsverzeichnis für Anwendung setzen"), c);
    FStartBox->setObjectName(QStringLiteral("frmInfoStartpfad"));
    FStartDir = Edit(c, "frmInfoStartDir");
    FStartDir->setReadOnly(true); // chosen through its folder dialog only
    FStartDirBrowse = new QToolButton(c);
    FStartDirBrowse->setObjectName(QStringLiteral("frmInfoStartDirBrowse"));
    FStartDirBrowse->setText(QStringLiteral("..."));
    FStartPar = Edit(c, "frmInfoStartPar");
    auto* grid = new QGridLayout(c);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->addWidget(FStartBox, 0, 0, 1, 3);
    grid->addWidget(FStartDir, 1, 1);
    grid->addWidget(FStartDirBrowse, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("StartParameter"), c), 2, 0);
    grid->addWidget(FStartPar, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(FStartPar, &QLineEdit::textEdited, this, &TfrmInfo::frmInfoChange);
    connect(FStartBox, &QCheckBox::clicked, this, [this](bool checked) {
        FProperties.SetStartDirChecked(checked);
        ShowFields();
        UpdateButtons();
    });
    connect(FStartDirBrowse, &QToolButton::clicked, this, [this] {
        if (FProperties.ChooseStartDir())
            ShowFields();
        UpdateButtons();
    });
}

void TfrmInfo::BuildSelect() {
    QWidget* c = FGroupSelect->Content();
    auto* optionsBox = new QGroupBox(QStringLiteral("Optionen zur Dateiauswahl"), c);
    FOptions = new QListWidget(optionsBox);
    FOptions->setObjectName(QStringLiteral("frmInfoReiterSelectOpt"));
    for (const char* caption : OptionCaptions) {
        auto* item = new QListWidgetItem(QString::fromUtf8(caption), FOptions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FOptions->setMaximumHeight(FOptions->sizeHintForRow(0) * 4 + 2 * FOptions->frameWidth() + 4);
    (new QVBoxLayout(optionsBox))->addWidget(FOptions);
    auto* masksBox = new QGroupBox(QStringLiteral("Liste der Endungen/-namen"), c);
    FMasks = new QPlainTextEdit(masksBox);
    FMasks->setObjectName(QStringLiteral("frmInfoReiterSelectExt"));
    FMasks->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMasks->installEventFilter(this);
    (new QVBoxLayout(masksBox))->addWidget(FMasks);
    auto* row = new QHBoxLayout(c);
    row->setContentsMargins(8, 0, 0, 0);
    row->addWidget(optionsBox);
    row->addWidget(masksBox);
    connect(FMasks, &QPlainTextEdit::textChanged, this, &TfrmInfo::frmInfoReiterSelectExtChange);
    connect(FOptions, &QListWidget::itemChanged, this, [this] {
        if (FLoading)
            return;
        TDataSpezDir& o = FProperties.Fields.Options;
        bool* values[] = {&o.FAuswahlDrehen, &o.FIncludeDir, &o.FIncludeHidden, &o.FIncludeSystem};
        for (int i = 0; i < 4; ++i)
            *values[i] = FOptions->item(i)->checkState() == Qt::Checked;
        FProperties.Modified = true;
    });
}

void TfrmInfo::SetEditable(QLineEdit* edit, bool editable) {
    // Whether a field may be changed shows in its colours as well.
    QPalette p = edit->palette();
    const QPalette standard = QApplication::palette(edit);
    p.setColor(QPalette::Base, editable ? standard.color(QPalette::Base) : standard.color(QPalette::Button));
    p.setColor(QPalette::Text,
               editable ? standard.color(QPalette::Text) : standard.color(QPalette::ButtonText));
    edit->setPalette(p);
    edit->setReadOnly(!editable);
}

void TfrmInfo::ShowFields() {
    const bool loading = FLoading;
    FLoading = true;
    const TPropertyFields& f = FProperties.Fields;
    FBez->setText(f.Bez);
    FArt->setText(f.Art);
    FIcon->setText(f.Icon);
    FName->setText(f.Name);
    FSpez->setText(f.Spez);
    FStartPar->setText(f.StartPar);
    FStartDir->setText(f.StartDir);
    FStartBox->setChecked(f.StartDirSet);
    FLoading = loading;
}

void TfrmInfo::frmOpen(TTreeNode* node) {
    FLoading = true;
    FProperties.Open(node, *FMemo, FDarkMode);
    const TPropertyLayout& l = FProperties.Layout();
    const TPropertyFields& f = FProperties.Fields;
    ShowFields();
    {
        const QSignalBlocker block(FMasks);
        FMasks->setPlainText(f.Masks.join(u'\n'));
    }
    const bool options[] = {f.Options.FAuswahlDrehen, f.Options.FIncludeDir, f.Options.FIncludeHidden,
                            f.Options.FIncludeSystem};
    for (int i = 0; i < 4; ++i)
        FOptions->item(i)->setCheckState(options[i] ? Qt::Checked : Qt::Unchecked);

    FGroupFile->setVisible(l.FileGroup);
    FGroupSelect->setVisible(l.SelectGroup);
    FNameLabel->setText(l.NameCaption);
    FSpezLabel->setText(l.SpezCaption);
    for (QWidget* w : {static_cast<QWidget*>(FIconLabel), static_cast<QWidget*>(FIcon),
                       static_cast<QWidget*>(FIconBrowse), static_cast<QWidget*>(FIconDelete)})
        w->setVisible(l.IconRow);
    FIconBrowse->setEnabled(l.IconBrowse);
    FSpezBrowse->setVisible(l.SpezBrowseVisible);
    FSpezBrowse->setEnabled(l.SpezBrowse);
    SetEditable(FBez, !l.BezReadOnly && FProperties.Node());
    SetEditable(FArt, false);
    SetEditable(FIcon, false);
    SetEditable(FName, !l.NameReadOnly);
    SetEditable(FSpez, !l.SpezReadOnly);
    SetEditable(FStartPar, !l.StartParReadOnly);
    FStartBox->setEnabled(l.StartBox);
    FMasks->setReadOnly(l.MasksReadOnly);
    FOptions->setEnabled(!l.MasksReadOnly);
    FOk->setVisible(l.OkVisible);
    UpdateButtons();
    FLoading = false;
    FProperties.Modified = false;
    if (!l.NoteReadOnly) {
        FBez->setFocus();
        FBez->selectAll();
    } else {
        FCancel->setFocus();
    }
}

void TfrmInfo::UpdateButtons() {
    const TPropertyLayout& l = FProperties.Layout();
    FOk->setEnabled(FProperties.OkEnabled());
    FIconDelete->setEnabled(FProperties.IconDeleteEnabled());
    FGroupStart->setVisible(FProperties.StartGroupVisible());
    const bool startDir = l.StartBox && FProperties.Fields.StartDirSet;
    SetEditable(FStartDir, false);
    FStartDir->setEnabled(startDir);
    FStartDirBrowse->setEnabled(startDir);
}

void TfrmInfo::frmInfoChange() {
    if (FLoading)
        return;
    TPropertyFields& f = FProperties.Fields;
    f.Bez = FBez->text();
    f.Name = FName->text();
    f.Spez = FSpez->text();
    f.StartPar = FStartPar->text();
    FProperties.Modified = true;
    UpdateButtons();
}

void TfrmInfo::frmInfoReiterSelectExtChange() {
    // "|" separates the stored masks, so it cannot stand inside one, pasted or not.
    QString text = FMasks->toPlainText();
    if (text.contains(u'|')) {
        QTextCursor cursor = FMasks->textCursor();
        const int position = cursor.position();
        const int removedBefore = int(text.left(position).count(u'|'));
        text.remove(u'|');
        const QSignalBlocker block(FMasks);
        FMasks->setPlainText(text);
        cursor = FMasks->textCursor();
        cursor.setPosition(position - removedBefore);
        FMasks->setTextCursor(cursor);
    }
    if (FLoading)
        return;
    FProperties.Fields.Masks = text.split(u'\n');
    FProperties.Modified = true;
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FMasks && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed == QLatin1String("\\") || typed == QLatin1String("|"))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmInfo::frmInfoClose() {
    // The note editor's own edits count only when it may be edited.
    if (FProperties.Store(*FMemo, FDarkMode) != TEntryProperties::TStoreResult::LabelTaken)
        return true;
    FLoading = true;
    FBez->setText(FProperties.Fields.Bez);
    FLoading = false;
    FBez->setFocus();
    FBez->selectAll();
    return false;
}

void TfrmInfo::frmInfoOKClick() {
    if (frmInfoClose())
        accept();
}

void TfrmInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitIntoWorkArea();
}

void TfrmInfo::FitIntoWorkArea() {
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    QRect r = geometry();
    r.setWidth(qMin(r.width(), area.width()));
    r.setHeight(qMin(r.height(), area.height()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left() + 1);
    if (r.top() < area.top())
        r.moveTop(area.top() + 1);
    setGeometry(r);
}

void TfrmInfo::done(int result) {
    // The place and size are kept whether anything was stored or not.
    const QRect g = geometry();
    FUserPar.FWindowProperty = QRect(g.left(), g.top(), g.width(), g.height());
    QDialog::done(result);
}
