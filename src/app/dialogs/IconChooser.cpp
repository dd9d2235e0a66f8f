/*
 * Lets the user choose either one image out of an image file or a named icon from the desktop
 * theme, with a preview of the result. Typing in either input switches the radio buttons to that
 * mode. LoadImages fills the image list from the file, and FilterThemeIcons fills the theme list
 * from a name cache that is built once. UpdatePreview redraws the preview and enables OK whenever
 * Choice() is non-empty. Choice() gives "absolute path,index" or a theme name, and the static
 * Choose runs the whole dialog for a caller.
 */
#include "dialogs/IconChooser.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int PreviewSize = 48;
// More matches than this are not listed; typing narrows them.
constexpr int MaxListedThemeIcons = 400;

// The file and the index of a stored "file,index"; a value without a valid index is a file.
void SplitIconName(const QString& value, QString& file, int& index) {
    // The defaults treat the whole value as a file with index 0. For example, "a.ico,2" gives
    // "a.ico" and 2, while "x,abc" and "x,-1" stay whole files with index 0.
    file = value;
    index = 0;
    const qsizetype comma = value.lastIndexOf(u',');
    if (comma < 0)
        return;
    bool ok = false;
    // Trimmed so "a.ico, 3" still yields index 3.
    const int i = value.mid(comma + 1).trimmed().toInt(&ok);
    if (ok && i >= 0) {
        file = value.left(comma);
        index = i;
    }
}

// The themes to look in: the current one, what it inherits, and hicolor last.
QStringList ThemeChain() {
    QStringList chain;
    // A queue walked in order, so the current theme comes first, then what it inherits, and
    // hicolor is only reached after the names queued before it; the contains check stops
    // inheritance cycles and repeats.
    QStringList pending{QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
    while (!pending.isEmpty()) {
        const QString theme = pending.takeFirst();
        if (theme.isEmpty() || chain.contains(theme))
            continue;
        chain << theme;
        // Only the first search path that holds an index.theme for this theme is read; the break
        // skips the rest.
        for (const QString& base : QIcon::themeSearchPaths()) {
            const QString index = base + u'/' + theme + QStringLiteral("/index.theme");
            if (!QFileInfo::exists(index))
                continue;
            const QSettings settings(index, QSettings::IniFormat);
            // Inherits is a comma-separated list, so one theme can queue several parents.
            pending << settings.value(QStringLiteral("Icon Theme/Inherits")).toStringList();
            break;
        }
    }
    return chain;
}

} // namespace

TfrmIconChoice::TfrmIconChoice(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIconChoice"));
    setWindowTitle(QStringLiteral("Icon auswählen"));
    setSizeGripEnabled(true);
    setMinimumSize(460, 420);

    FFileMode = new QRadioButton(QStringLiteral("Bild aus einer Datei"), this);
    FThemeMode = new QRadioButton(QStringLiteral("Symbol des Desktop-Designs"), this);
    FFile = new QLineEdit(this);
    FFile->setObjectName(QStringLiteral("edFile"));
    FBrowse = new QPushButton(QStringLiteral("..."), this);
    FBrowse->setObjectName(QStringLiteral("btnFileBrowse"));
    FBrowse->setAutoDefault(false);
    FImages = new QListWidget(this);
    FImages->setObjectName(QStringLiteral("lstImages"));
    FImages->setViewMode(QListView::IconMode);
    FImages->setIconSize(QSize(PreviewSize, PreviewSize));
    FImages->setMovement(QListView::Static);
    FThemeName = new QLineEdit(this);
    FThemeName->setObjectName(QStringLiteral("edThemeName"));
    FThemeName->setPlaceholderText(QStringLiteral("Name des Symbols, z. B. folder-documents"));
    FThemeIcons = new QListWidget(this);
    FThemeIcons->setObjectName(QStringLiteral("lstThemeIcons"));
    FThemeIcons->setIconSize(QSize(22, 22));
    FPreview = new QLabel(this);
    FPreview->setObjectName(QStringLiteral("lblPreview"));
    FPreview->setFixedSize(PreviewSize + 8, PreviewSize + 8);
    FPreview->setAlignment(Qt::AlignCenter);
    FPreview->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    FOk->setObjectName(QStringLiteral("BtnOk"));
    FOk->setDefault(true);
    buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(FFileMode, 0, 0, 1, 2);
    grid->addWidget(FFile, 1, 0);
    grid->addWidget(FBrowse, 1, 1);
    grid->addWidget(FImages, 2, 0, 1, 2);
    grid->addWidget(FThemeMode, 3, 0, 1, 2);
    grid->addWidget(FThemeName, 4, 0, 1, 2);
    grid->addWidget(FThemeIcons, 5, 0, 1, 2);
    auto* preview = new QHBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("Vorschau:"), this));
    preview->addWidget(FPreview);
    preview->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(preview);
    layout->addWidget(buttons);

    // The default picker is Qt's own file dialog, starting in the folder of the path currently
    // typed.
    ChooseFile = [this](const QString& start) {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Bilddatei auswählen"), start,
            QStringLiteral("Bilder (*.png *.svg *.ico *.xpm);;Alle Dateien (*)"), nullptr,
            QFileDialog::DontUseNativeDialog);
    };
    connect(FBrowse, &QPushButton::clicked, this, [this] {
        const QString file = ChooseFile(QFileInfo(FFile->text()).absolutePath());
        if (file.isEmpty())
            return;
        FFileMode->setChecked(true);
        FFile->setText(file);
    });
    // Any edit of the path, typed or set by code, switches to file mode and reloads the images
    // from index 0.
    connect(FFile, &QLineEdit::textChanged, this, [this](const QString& file) {
        FFileMode->setChecked(true);
        LoadImages(file, 0);
    });
    connect(FImages, &QListWidget::currentRowChanged, this, &TfrmIconChoice::UpdatePreview);
    // The preview is refreshed here because the image list's row signal does not fire on theme
    // edits.
    connect(FThemeName, &QLineEdit::textChanged, this, [this](const QString& text) {
        FThemeMode->setChecked(true);
        FilterThemeIcons(text);
        UpdatePreview();
    });
    // Copying the name into the field goes through its textChanged handler, which filters the list
    // and updates the preview.
    connect(FThemeIcons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { FThemeName->setText(item->text()); });
    // Only closes when the name is a known theme icon, the same test Choice() applies.
    connect(FThemeIcons, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FThemeName->setText(item->text());
        if (!Choice().isEmpty())
            accept();
    });
    // The two radio buttons share a parent and exclude each other, so this one signal fires on
    // every switch in either direction.
    connect(FFileMode, &QRadioButton::toggled, this, &TfrmIconChoice::UpdatePreview);

    // A value with a folder or an image file is a file; anything else a theme name.
    QString file;
    int index = 0;
    SplitIconName(current, file, index);
    // An empty value opens in file mode; "folder-documents" has no slash and is no existing file,
    // so it opens in theme mode.
    if (current.isEmpty() || file.contains(u'/') || QFileInfo(file).isFile()) {
        FFileMode->setChecked(true);
        // setText already calls LoadImages(file, 0) through textChanged; the next call reloads
        // with the stored index so that image is selected.
        FFile->setText(file);
        LoadImages(file, index);
    } else {
        // The whole value is used, not the split file part; this also switches to theme mode and
        // filters the list.
        FThemeName->setText(current);
    }
    // Needed when no text signal fired, e.g. for an empty value, so OK starts in the right state.
    UpdatePreview();
}

QStringList TfrmIconChoice::ThemeIconNames() {
    QStringList names;
    const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("svgz"),
                               QStringLiteral("xpm")};
    for (const QString& theme : ThemeChain())
        for (const QString& base : QIcon::themeSearchPaths()) {
            // Walks every file under the theme folder in each search path, recursively;
            // FilterThemeIcons caches the result so the walk runs once per dialog.
            QDirIterator it(base + u'/' + theme, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi = it.nextFileInfo();
                // The suffix is lowercased so "PNG" matches; completeBaseName drops only the last
                // suffix, so "a.b.png" gives "a.b".
                if (suffixes.contains(fi.suffix().toLower()))
                    names << fi.completeBaseName();
            }
        }
    // The names of all themes are merged in sorted order, and each name appears once.
    names.sort();
    names.removeDuplicates();
    return names;
}

void TfrmIconChoice::LoadImages(const QString& file, int index) {
    FImages->clear();
    QImageReader reader(file);
    // An empty or unreadable file leaves the list empty, so Choice() stays empty and OK is
    // disabled.
    if (file.isEmpty() || !reader.canRead()) {
        UpdatePreview();
        return;
    }
    // A reader that reports no count still gets one read attempt.
    const int count = qMax(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // The first image is read without a jump; reading stops at the first failed jump or null
        // image, so rows hold indices 0, 1, 2 … without gaps.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(image)),
            QStringLiteral("%1 (%2×%3)").arg(i).arg(image.width()).arg(image.height()), FImages);
        // Choice() reads this index back.
        item->setData(Qt::UserRole, i);
    }
    // A stored index past the end selects the first image instead; with no images there is no
    // current item.
    FImages->setCurrentRow(index < FImages->count() ? index : 0);
    UpdatePreview();
}

void TfrmIconChoice::FilterThemeIcons(const QString& text) {
    // Filled on first use; an empty result is scanned again on the next call.
    if (FAllThemeNames.isEmpty())
        FAllThemeNames = ThemeIconNames();
    FThemeIcons->clear();
    int listed = 0;
    for (const QString& name : std::as_const(FAllThemeNames)) {
        // An empty filter matches every name.
        if (!name.contains(text, Qt::CaseInsensitive))
            continue;
        // Stops at the 401st match, so at most 400 items are listed.
        if (++listed > MaxListedThemeIcons)
            break;
        new QListWidgetItem(QIcon::fromTheme(name), name, FThemeIcons);
    }
}

QString TfrmIconChoice::Choice() const {
    if (FThemeMode->isChecked()) {
        const QString name = FThemeName->text().trimmed();
        // Unknown names give an empty result, which keeps OK disabled.
        return QIcon::hasThemeIcon(name) ? name : QString();
    }
    const QListWidgetItem* item = FImages->currentItem();
    if (!item)
        return {};
    // The path is made absolute against the working directory: "img/a.ico" with row 2 selected
    // becomes "<cwd>/img/a.ico,2".
    return QFileInfo(FFile->text()).absoluteFilePath() + u',' +
           QString::number(item->data(Qt::UserRole).toInt());
}

void TfrmIconChoice::UpdatePreview() {
    QIcon icon;
    if (FThemeMode->isChecked())
        icon = QIcon::fromTheme(FThemeName->text().trimmed());
    else if (const QListWidgetItem* item = FImages->currentItem())
        icon = item->icon();
    FPreview->setPixmap(icon.pixmap(PreviewSize, PreviewSize));
    // Every input change ends here, so OK is enabled exactly while Choice() is non-empty.
    FOk->setEnabled(!Choice().isEmpty());
}

bool TfrmIconChoice::Choose(QWidget* parent, QString& iconName) {
    TfrmIconChoice form(iconName, parent);
    // Choice() is checked again so that an accept without a usable choice still returns false.
    if (form.exec() != QDialog::Accepted || form.Choice().isEmpty())
        return false;
    // On false, iconName keeps the caller's value.
    iconName = form.Choice();
    return true;
}
