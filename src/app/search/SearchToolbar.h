#pragma once

#include <QIcon>
#include <QToolBar>

#include <functional>

class QAction;
class QComboBox;
class QTimer;
class TTreeFilter;
class TkorSystemPar;
struct TSearchButtons;

// The search toolbar below the tree: the search box with its history and the filter timer, and
// the buttons of the filter. The filter rules live in TTreeFilter; this class only turns the
// widgets' events into its calls and mirrors its button state.
class TSearchToolbar final : public QToolBar {
    Q_OBJECT
public:
    // The picture of an index into the program's image list; a null icon when there is none.
    using TIconFor = std::function<QIcon(int imageIndex)>;
    static constexpr int HistoryLimit = 10;
    static constexpr int FilterDelay = 500; // ms without typing before the filter runs

    // Installs the search box hooks of `filter`; the other hooks stay with the caller.
    explicit TSearchToolbar(TTreeFilter& filter, QWidget* parent = nullptr);
    ~TSearchToolbar() override;

    // Pictures from the program's image list; any the list lacks keep their theme icon.
    void SetIcons(const TkorSystemPar& systemPar, const TIconFor& iconFor);

    // "Suche in Texten": check state and picture, without running a search.
    bool SearchInText() const;
    void SetSearchInText(bool value);
    // "Suchtexte": the history, newest first.
    QStringList History() const;
    void SetHistory(const QStringList& texts);
    // Puts the text at the top of the history (once, at most HistoryLimit texts).
    void AddToHistory(const QString& text);

    QComboBox* cbSearch = nullptr;
    QTimer* FilterTimer = nullptr;
    QAction* btnSearchInText = nullptr;
    QAction* btnRefresh = nullptr;
    QAction* btnClearSearch = nullptr;
    QAction* btnClearAndBack = nullptr;
    QAction* btnShowNodeExklusive = nullptr;
    QAction* btnCloseOther = nullptr;
    QAction* btnShowNode = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cbSearchChange(const QString& text);
    // Enter in the box: a text of the history runs at once.
    void cbSearchEnter();
    void HistoryActivated(int index);
    void ApplyButtons(const TSearchButtons& buttons);
    void UpdateSearchInTextIcon();
    QAction* AddButton(const QString& caption, const QString& hint, const QIcon& icon);

    TTreeFilter& FFilter;
    QIcon FIconPlus;
    QIcon FIconMinus;
    bool FPopupEnter = false;
};
