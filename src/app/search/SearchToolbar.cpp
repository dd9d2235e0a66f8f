#include "search/SearchToolbar.h"

#include "settings/KorSystemPar.h"
#include "tree/TreeFilter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

namespace {

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget) {
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback));
}

// Tells when its popup has opened: the popup takes its keys through its own event filter,
// which it installs again on every opening.
class TSearchComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnPopupShown;
    void showPopup() override {
        QComboBox::showPopup();
        if (OnPopupShown)
            OnPopupShown();
    }
};

bool IsEnter(const QEvent* event, QEvent::Type type = QEvent::KeyPress) {
    if (event->type() != type)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TSearchToolbar::TSearchToolbar(TTreeFilter& filter, QWidget* parent)
    : QToolBar(QStringLiteral("Suche"), parent), FFilter(filter) {
    setObjectName(QStringLiteral("TBToolbarSearch"));

    auto* combo = new TSearchComboBox(this);
    // Our filter first: Enter in the list runs the search at once.
    combo->OnPopupShown = [this] {
        FPopupEnter = false;
        cbSearch->view()->installEventFilter(this);
    };
    cbSearch = combo;
    cbSearch->setObjectName(QStringLiteral("cbSearch"));
    cbSearch->setEditable(true);
    cbSearch->setInsertPolicy(QComboBox::NoInsert);
    cbSearch->setMaxCount(HistoryLimit);
    cbSearch->setMaxVisibleItems(HistoryLimit);
    cbSearch->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbSearch->setMinimumContentsLength(12);
    cbSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addWidget(cbSearch);

    FilterTimer = new QTimer(this);
    FilterTimer->setObjectName(QStringLiteral("FilterTimer"));
    FilterTimer->setInterval(FilterDelay);
    FilterTimer->setSingleShot(true);
    connect(FilterTimer, &QTimer::timeout, this, [this] { FFilter.FilterTimerTimer(); });

    FIconPlus = ThemeIcon("list-add", QStyle::SP_ArrowDown, this);
    FIconMinus = ThemeIcon("list-remove", QStyle::SP_ArrowUp, this);
    const QString inText = QStringLiteral("Suche auch in den Texten");
    btnSearchInText = AddButton(inText, inText, FIconMinus);
    btnSearchInText->setCheckable(true);
    btnSearchInText->setChecked(FFilter.SucheInText());
    btnRefresh = AddButton(QStringLiteral("Suche aktualisieren"), QStringLiteral("Suche aktualisieren"),
                           ThemeIcon("view-refresh", QStyle::SP_BrowserReload, this));
    btnClearSearch = AddButton(QStringLiteral("Filter löschen"), QStringLiteral("Filter löschen"),
                               ThemeIcon("edit-clear", QStyle::SP_DialogResetButton, this));
    btnClearAndBack =
        AddButton(QStringLiteral("Filter löschen und zurück"), QStringLiteral("Filter löschen und zurück"),
                  ThemeIcon("go-previous", QStyle::SP_ArrowBack, this));
    btnShowNodeExklusive =
        AddButton(QStringLiteral("Nur diesen Zweig anzeigen"), QStringLiteral("Nur diesen Zweig anzeigen"),
                  ThemeIcon("zoom-fit-best", QStyle::SP_FileDialogListView, this));
    btnCloseOther = AddButton(QStringLiteral("Alle anderen Zweige schließen"),
                              QStringLiteral("Alle anderen Zweige schließen"),
                              ThemeIcon("view-restore", QStyle::SP_TitleBarShadeButton, this));
    btnShowNode = AddButton(QStringLiteral("Alle Unterknoten sichtbar"),
                            QStringLiteral("Alle Unterknoten sichtbar setzen"),
                            ThemeIcon("view-list-tree", QStyle::SP_FileDialogDetailedView, this));
    UpdateSearchInTextIcon();

    connect(btnSearchInText, &QAction::triggered, this, [this](bool checked) {
        UpdateSearchInTextIcon();
        FFilter.btnSearchInTextClick(checked);
    });
    connect(btnRefresh, &QAction::triggered, this, [this] { FFilter.btnRefreshClick(); });
    connect(btnClearSearch, &QAction::triggered, this, [this] { FFilter.btnClearSearchClick(); });
    connect(btnClearAndBack, &QAction::triggered, this, [this] { FFilter.btnClearAndBackClick(); });
    connect(btnShowNodeExklusive, &QAction::triggered, this, [this] { FFilter.btnShowNodeExklusiveClick(); });
    connect(btnCloseOther, &QAction::triggered, this, [this] { FFilter.btnCloseOtherClick(); });
    connect(btnShowNode, &QAction::triggered, this, [this] { FFilter.btnShowNodeClick(); });

    // Typing only; a program that sets the text does not start the timer.
    connect(cbSearch->lineEdit(), &QLineEdit::textEdited, this, &TSearchToolbar::cbSearchChange);
    connect(cbSearch, &QComboBox::activated, this, &TSearchToolbar::HistoryActivated);
    // The box holds the keyboard for its line edit and hands the keys on directly, past any
    // filter of the line edit: both are watched.
    cbSearch->installEventFilter(this);
    cbSearch->lineEdit()->installEventFilter(this);
    cbSearch->view()->installEventFilter(this);

    FFilter.Hooks.SearchBoxText = [this] { return cbSearch->currentText(); };
    // A pending filter run of the old text must not undo what cleared the box.
    FFilter.Hooks.ClearSearchBox = [this] {
        FilterTimer->stop();
        cbSearch->setEditText(QString());
    };
    FFilter.OnButtonsChanged = [this](const TSearchButtons& b) { ApplyButtons(b); };
    ApplyButtons(FFilter.Buttons());
}

TSearchToolbar::~TSearchToolbar() {
    FFilter.Hooks.SearchBoxText = nullptr;
    FFilter.Hooks.ClearSearchBox = nullptr;
    FFilter.OnButtonsChanged = nullptr;
}

QAction* TSearchToolbar::AddButton(const QString& caption, const QString& hint, const QIcon& icon) {
    QAction* a = addAction(icon, caption);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

void TSearchToolbar::SetIcons(const TkorSystemPar& par, const TIconFor& iconFor) {
    const auto set = [&](QAction* a, int index) {
        const QIcon icon = index >= 0 && iconFor ? iconFor(index) : QIcon();
        if (!icon.isNull())
            a->setIcon(icon);
    };
    set(btnClearSearch, par.FIconFileNotFound);
    set(btnRefresh, par.FIconRefresh);
    set(btnClearAndBack, par.FIconClearAndBack);
    set(btnShowNode, par.FIconShowNode);
    set(btnCloseOther, par.FIconCloseOther);
    set(btnShowNodeExklusive, par.FIconShowNodeExklusive);
    if (iconFor) {
        if (const QIcon plus = par.FIconSearchInTextPlus >= 0 ? iconFor(par.FIconSearchInTextPlus) : QIcon();
            !plus.isNull())
            FIconPlus = plus;
        if (const QIcon minus =
                par.FIconSearchInTextMinus >= 0 ? iconFor(par.FIconSearchInTextMinus) : QIcon();
            !minus.isNull())
            FIconMinus = minus;
    }
    UpdateSearchInTextIcon();
}

void TSearchToolbar::UpdateSearchInTextIcon() {
    btnSearchInText->setIcon(btnSearchInText->isChecked() ? FIconMinus : FIconPlus);
}

bool TSearchToolbar::SearchInText() const {
    return btnSearchInText->isChecked();
}

void TSearchToolbar::SetSearchInText(bool value) {
    btnSearchInText->setChecked(value);
    FFilter.SetSucheInText(value);
    UpdateSearchInTextIcon();
}

QStringList TSearchToolbar::History() const {
    QStringList out;
    for (int i = 0; i < cbSearch->count(); ++i)
        out << cbSearch->itemText(i);
    return out;
}

void TSearchToolbar::SetHistory(const QStringList& texts) {
    const QString text = cbSearch->currentText();
    cbSearch->clear();
    cbSearch->addItems(texts.mid(0, HistoryLimit));
    cbSearch->setEditText(text);
}

void TSearchToolbar::AddToHistory(const QString& text) {
    if (text.isEmpty() || (cbSearch->count() > 0 && cbSearch->itemText(0) == text))
        return;
    QStringList items = History();
    items.removeAll(text);
    items.prepend(text);
    SetHistory(items);
}

void TSearchToolbar::cbSearchChange(const QString& text) {
    FFilter.cbSearchChange(text);
    // A running timer keeps its start: the filter runs 500 ms after the first key of a burst.
    if (!FilterTimer->isActive())
        FilterTimer->start();
}

void TSearchToolbar::cbSearchEnter() {
    const QString typed = cbSearch->currentText();
    const int index = typed.isEmpty() ? -1 : cbSearch->findText(typed, Qt::MatchFixedString);
    if (index < 0) {
        // Without a history entry Enter only keeps the text in the history.
        AddToHistory(typed);
        return;
    }
    const QString text = cbSearch->itemText(index);
    cbSearch->setEditText(text);
    cbSearch->lineEdit()->end(false);
    // The search runs now; a pending run of the same burst would only repeat it.
    FilterTimer->stop();
    FFilter.RunHistoryEntry(text);
    AddToHistory(text);
}

void TSearchToolbar::HistoryActivated(int index) {
    const bool enter = FPopupEnter;
    FPopupEnter = false;
    if (index < 0)
        return;
    const QString text = cbSearch->itemText(index);
    cbSearch->setEditText(text);
    cbSearch->lineEdit()->end(false);
    if (enter) {
        FilterTimer->stop();
        FFilter.RunHistoryEntry(text);
    } else
        cbSearchChange(text);
}

bool TSearchToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbSearch || watched == cbSearch->lineEdit()) {
        if (IsEnter(event)) {
            cbSearchEnter();
            return true;
        }
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            AddToHistory(cbSearch->currentText());
    } else if (watched == cbSearch->view() &&
               (IsEnter(event) || IsEnter(event, QEvent::ShortcutOverride))) // the list takes it there
        FPopupEnter = true;
    return QToolBar::eventFilter(watched, event);
}

void TSearchToolbar::ApplyButtons(const TSearchButtons& b) {
    btnClearSearch->setEnabled(b.ClearSearch);
    btnClearAndBack->setEnabled(b.ClearAndBack);
    btnRefresh->setEnabled(b.Refresh);
    btnShowNode->setEnabled(b.ShowNode);
    btnShowNodeExklusive->setEnabled(b.ShowNodeExklusive);
    btnCloseOther->setEnabled(b.CloseOther);
}
