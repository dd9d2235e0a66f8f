#pragma once

#include "settings/SettingsValues.h"

#include <QAction>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QPrinter;
class QTextDocument;
class TStdMemo;
class TfrmInsertTable;

// The notes editor's popup menu, its edit toolbar and the editing aids behind both: text
// styles, standard font, word wrap, date, table insertion and printing.
class TPluginRichEditPopUp : public QObject {
    Q_OBJECT
public:
    explicit TPluginRichEditPopUp(QWidget* window);
    ~TPluginRichEditPopUp() override;

    // The note editor; its font becomes the standard font.
    void SetRichEdit(TStdMemo* memo);
    TStdMemo* RichEdit() const { return FMemo; }
    // Fills the edit toolbar with its buttons.
    void SetRichEditToolBar(QToolBar* toolbar);
    QToolBar* RichEditToolBar() const { return FToolbar; }
    // The search toolbar's "Editier-Toolbar anzeigen" button; its click toggles the toolbar.
    void SetBtnNotesShowEditTB(QAction* button);
    void SetIconTextMinus(const QIcon& icon);
    void SetIconTextPlus(const QIcon& icon);

    bool IsDarkMode() const { return FDarkMode; }
    void SetIsDarkMode(bool value);

    // The standard font with its colour.
    QFont StandardFont() const { return FStandardFont; }
    QColor StandardColor() const { return FStandardColor; }
    // Becomes the standard font and the editor's font.
    void SetStandardFont(const QFont& font, const QColor& color);
    // The standard font as the settings file keeps it (colour 0x00BBGGRR, height in pixels).
    TStandardFont StoredStandardFont() const;
    void SetStoredStandardFont(const TStandardFont& value);
    // The editor's current font in the settings' terms.
    TStandardFont EditorFont() const;

    static QFont FontOf(const TStandardFont& value);
    static QColor ColorOf(int bgr);
    static TStandardFont StoredOf(const QFont& font, const QColor& color);

    QMenu* RichEditPopUp() const { return FPopup; }
    // A menu item or toolbar action by its component name, e.g. "RichEdPopUpMenInsertDate".
    QAction* Action(const QString& name) const;
    TfrmInsertTable* InsertTableDialog() const { return FInsertTable; }

    bool EditToolbarVisible() const;
    void SetEditToolbarVisible(bool value);
    void btnNotesShowEditTBClick();

    void InsertTable();
    void InsertDate(const QDate& date = QDate::currentDate());
    // The document as it is printed: in dark mode white text comes out black.
    std::unique_ptr<QTextDocument> PrintDocument() const;
    // Margins left 25, top 5, right 5, bottom 5 mm.
    static void SetPrintMargins(QPrinter& printer);
    void Print();

    // Dialogs, replaceable for tests. ChooseFont answers nothing when cancelled.
    std::function<std::optional<QFont>(const QFont& current, QWidget* parent)> ChooseFont;
    std::function<bool(QPrinter& printer, QWidget* parent)> ConfirmPrint;

private:
    QAction* MakeAction(const QString& name, const QString& text, const QKeySequence& shortcut = {});
    void BuildPopup();
    void BuildToolbarActions();
    bool Editable() const;
    void ToggleStyle(int style);
    void ApplyStandardStyle();
    void ChooseStandardFont();
    void ChooseTextFont();
    void ToggleWordWrap();
    void SetAlignment(Qt::Alignment align);
    void SetNumbering(bool bullet);
    void ChangeIndent(int direction);
    void SetVAlign(int align);
    void UpdateToolbarState();
    void UpdateShowToolbarChecks();
    void RichEditPopUpPopup();
    // Black and white as the appearance's text colour.
    QColor AppearanceColor(const QColor& color) const;
    // The colour the editor shows for a standard colour: readable on its background.
    QColor DisplayColor(const QColor& color) const;

    QWidget* FWindow;
    QPointer<TStdMemo> FMemo;
    QPointer<QToolBar> FToolbar;
    QPointer<QAction> FShowButton;
    QIcon FIconTextMinus;
    QIcon FIconTextPlus;
    bool FDarkMode = false;
    QFont FStandardFont;
    QColor FStandardColor = Qt::black;
    QMenu* FPopup;
    TfrmInsertTable* FInsertTable;
    QList<QAction*> FEditActions; // toolbar actions that need an editable note
};
