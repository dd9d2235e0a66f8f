#include "notes/PluginRichEditPopUp.h"

#include "appearance/Legibility.h"
#include "notes/NotesIcons.h"
#include "notes/StdMemo.h"
#include "notes/frmInsertTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

TPluginRichEditPopUp::TPluginRichEditPopUp(QWidget* window)
    : QObject(window), FWindow(window), FPopup(new QMenu(window)), FInsertTable(new TfrmInsertTable(window)) {
    setObjectName(QStringLiteral("PluginRichEditPopUp"));
    FPopup->setObjectName(QStringLiteral("RichEditPopUp"));
    ChooseFont = [](const QFont& current, QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, parent);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    ConfirmPrint = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    BuildPopup();
    BuildToolbarActions();
    connect(FPopup, &QMenu::aboutToShow, this, &TPluginRichEditPopUp::RichEditPopUpPopup);
}

TPluginRichEditPopUp::~TPluginRichEditPopUp() = default;

QAction* TPluginRichEditPopUp::MakeAction(const QString& name, const QString& text,
                                          const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Only while the note has the focus, so the tree keeps its own Ctrl+C, Ctrl+V, Ctrl+D.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

QAction* TPluginRichEditPopUp::Action(const QString& name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TPluginRichEditPopUp::BuildPopup() {
    auto hint = [](QAction* a, const QString& text) {
        const qsizetype bar = text.indexOf(u'|');
        a->setToolTip(text.left(bar));
        a->setStatusTip(text.mid(bar + 1));
    };
    QAction* copy = MakeAction(QStringLiteral("RichEdPopUpMenCopy"), QStringLiteral("&Kopieren"),
                               QKeySequence(QStringLiteral("Ctrl+C")));
    hint(copy, QStringLiteral("Kopieren|Markiertes Objekt in die Zwischenablage kopieren"));
    connect(copy, &QAction::triggered, this, [this] {
        if (FMemo)
            FMemo->copy();
    });
    QAction* cut = MakeAction(QStringLiteral("RichEdPopUpMenCut"), QStringLiteral("&Ausschneiden"),
                              QKeySequence(QStringLiteral("Ctrl+X")));
    hint(cut, QStringLiteral("Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben"));
    connect(cut, &QAction::triggered, this, [this] {
        if (Editable())
            FMemo->cut();
    });
    QAction* paste = MakeAction(QStringLiteral("RichEdPopUpMenPaste"), QStringLiteral("&Einfügen"),
                                QKeySequence(QStringLiteral("Ctrl+V")));
    hint(paste, QStringLiteral("Einfügen|Inhalt der Zwischenablage einfügen"));
    connect(paste, &QAction::triggered, this, [this] {
        if (Editable())
            FMemo->paste();
    });
    QAction* all = MakeAction(QStringLiteral("RichEdPopUpMenMarkAll"), QStringLiteral("Alles &markieren"),
                              QKeySequence(QStringLiteral("Ctrl+A")));
    hint(all, QStringLiteral("Alles markieren|Gesamtes Dokument markieren"));
    connect(all, &QAction::triggered, this, [this] {
        if (FMemo)
            FMemo->selectAll();
    });
    QAction* undo = MakeAction(QStringLiteral("RichEdPopUpBack"), QStringLiteral("&Rückgängig"),
                               QKeySequence(QStringLiteral("Ctrl+Z")));
    hint(undo, QStringLiteral("Rückgängig|Letzte Aktuion rückgängig machen"));
    connect(undo, &QAction::triggered, this, [this] {
        if (Editable())
            FMemo->undo();
    });
    FPopup->addActions({copy, cut, paste, all, undo});
    FPopup->addSeparator();

    QMenu* format = FPopup->addMenu(QStringLiteral("Formatierung"));
    format->menuAction()->setObjectName(QStringLiteral("RichEdPopUpMenFormat"));
    QAction* wrap = MakeAction(QStringLiteral("RichEdPopUpMenFormatAutoLine"),
                               QStringLiteral("Automatischer Zeilenumbruch"));
    wrap->setCheckable(true);
    wrap->setChecked(true);
    connect(wrap, &QAction::triggered, this, &TPluginRichEditPopUp::ToggleWordWrap);
    QAction* left =
        MakeAction(QStringLiteral("RichEdPopUpMenFormatAllignLeft"), QStringLiteral("Links ausrichten"));
    connect(left, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignLeft); });
    QAction* center =
        MakeAction(QStringLiteral("RichEdPopUpMenFormatAllignCenter"), QStringLiteral("Zentrieren"));
    connect(center, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignHCenter); });
    QAction* right =
        MakeAction(QStringLiteral("RichEdPopUpMenFormatAllignRight"), QStringLiteral("Rechts ausrichten"));
    connect(right, &QAction::triggered, this, [this] { SetAlignment(Qt::AlignRight); });
    QAction* dots = MakeAction(QStringLiteral("RichEdPopUpMenFormatDots"), QStringLiteral("Aufzählung"),
                               QKeySequence(QStringLiteral("Ctrl+.")));
    connect(dots, &QAction::triggered, this, [this] { SetNumbering(true); });
    format->addActions({wrap, left, center, right, dots});

    QMenu* style = FPopup->addMenu(QStringLiteral("Textstyle"));
    style->menuAction()->setObjectName(QStringLiteral("RichEdPopUpMenTextStyle"));
    QAction* choose =
        MakeAction(QStringLiteral("RichEdPopUpMenTextStyleChoise"), QStringLiteral("Fontauswahl"));
    connect(choose, &QAction::triggered, this, &TPluginRichEditPopUp::ChooseTextFont);
    QAction* bold = MakeAction(QStringLiteral("RichEdPopUpMenTextStyleBold"), QStringLiteral("Fett"),
                               QKeySequence(QStringLiteral("Ctrl+B")));
    connect(bold, &QAction::triggered, this, [this] { ToggleStyle(fsBold); });
    QAction* italic = MakeAction(QStringLiteral("RichEdPopUpMenTextStyleItalic"), QStringLiteral("Kursiv"),
                                 QKeySequence(QStringLiteral("Ctrl+I")));
    connect(italic, &QAction::triggered, this, [this] { ToggleStyle(fsItalic); });
    QAction* cross =
        MakeAction(QStringLiteral("RichEdPopUpMenTextStyleCross"), QStringLiteral("Durchgestrichen"));
    connect(cross, &QAction::triggered, this, [this] { ToggleStyle(fsStrikeOut); });
    QAction* underline = MakeAction(QStringLiteral("RichEdPopUpMenTextStyleUnderline"),
                                    QStringLiteral("Unterstrichen"), QKeySequence(QStringLiteral("Ctrl+U")));
    connect(underline, &QAction::triggered, this, [this] { ToggleStyle(fsUnderline); });
    QAction* standard =
        MakeAction(QStringLiteral("RichEdPopUpMenStandardFont"), QStringLiteral("Standardfont festlegen"));
    connect(standard, &QAction::triggered, this, &TPluginRichEditPopUp::ChooseStandardFont);
    style->addActions({choose, bold, italic, cross, underline});
    style->addSeparator();
    style->addAction(standard);

    QAction* setStandard =
        MakeAction(QStringLiteral("RichEdPopUpMenTextStyleStandard"), QStringLiteral("Standardstyle setzen"));
    connect(setStandard, &QAction::triggered, this, &TPluginRichEditPopUp::ApplyStandardStyle);
    FPopup->addAction(setStandard);
    FPopup->addSeparator();
    QAction* table =
        MakeAction(QStringLiteral("RichEdPopUpMenInsertTable"), QStringLiteral("Tabelle einfügen"));
    connect(table, &QAction::triggered, this, &TPluginRichEditPopUp::InsertTable);
    QAction* date = MakeAction(QStringLiteral("RichEdPopUpMenInsertDate"), QStringLiteral("Datum"),
                               QKeySequence(QStringLiteral("Ctrl+D")));
    connect(date, &QAction::triggered, this, [this] { InsertDate(); });
    FPopup->addActions({table, date});
    FPopup->addSeparator();
    QAction* print = MakeAction(QStringLiteral("RichEdPopUpMenPrint"), QStringLiteral("Drucken"));
    print->setIcon(NotesIcons::Icon(QStringLiteral("document-print"), NotesIcons::PrintPicture()));
    connect(print, &QAction::triggered, this, &TPluginRichEditPopUp::Print);
    QAction* show =
        MakeAction(QStringLiteral("RichEdPopUpMenShowToolbar"), QStringLiteral("Editier-Toolbar anzeigen"));
    show->setCheckable(true);
    connect(show, &QAction::triggered, this, &TPluginRichEditPopUp::btnNotesShowEditTBClick);
    FPopup->addActions({print, show});
}

void TPluginRichEditPopUp::BuildToolbarActions() {
    struct TDef {
        const char* Name;
        const char* Hint;
        const char* Theme;
        NotesIcons::TPicture Picture;
    };
    // A picture for what no theme has.
    const auto glyph = [](const char* text) { return NotesIcons::Glyph(QString::fromUtf8(text)); };
    auto make = [this](const TDef& d) {
        QAction* a = MakeAction(QString::fromLatin1(d.Name), QString::fromUtf8(d.Hint));
        a->setToolTip(QString::fromUtf8(d.Hint));
        a->setIcon(NotesIcons::Icon(QString::fromLatin1(d.Theme), d.Picture));
        return a;
    };
    auto on = [this](QAction* a, auto f) { connect(a, &QAction::triggered, this, f); };
    on(make({"CutButton", "Cut", "edit-cut", glyph("✂")}), [this] {
        if (Editable())
            FMemo->cut();
    });
    on(make({"CopyButton", "Copy", "edit-copy", NotesIcons::CopyPicture()}), [this] {
        if (FMemo)
            FMemo->copy();
    });
    on(make({"PasteButton", "Paste", "edit-paste", NotesIcons::PastePicture()}), [this] {
        if (Editable())
            FMemo->paste();
    });
    on(make({"UndoButton", "Undo", "edit-undo", glyph("↶")}), [this] {
        if (Editable())
            FMemo->undo();
    });
    on(make({"RedoButton", "Redo", "edit-redo", glyph("↷")}), [this] {
        if (Editable())
            FMemo->redo();
    });
    on(make({"TextAttributesButton", "Fontauswahl", "preferences-desktop-font", glyph("A")}),
       [this] { ChooseTextFont(); });
    QAction* bold = make({"TextBoldButton", "Bold", "format-text-bold", glyph("B")});
    QAction* italic = make({"TextItalicButton", "Italic", "format-text-italic", glyph("I")});
    QAction* underline = make({"TextUnderlineButton", "Underline", "format-text-underline", glyph("U")});
    for (QAction* a : {bold, italic, underline})
        a->setCheckable(true);
    on(bold, [this] { ToggleStyle(fsBold); });
    on(italic, [this] { ToggleStyle(fsItalic); });
    on(underline, [this] { ToggleStyle(fsUnderline); });

    auto* vgroup = new QActionGroup(this);
    vgroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction* sub = make({"TextSubscriptButton", "Subscript", "format-text-subscript", glyph("x₂")});
    QAction* super = make({"TextSuperscriptButton", "Superscript", "format-text-superscript", glyph("x²")});
    for (QAction* a : {sub, super}) {
        a->setCheckable(true);
        vgroup->addAction(a);
    }
    on(sub, [this] { SetVAlign(QTextCharFormat::AlignSubScript); });
    on(super, [this] { SetVAlign(QTextCharFormat::AlignSuperScript); });

    auto* agroup = new QActionGroup(this);
    QAction* aleft = make({"ParaAlignLeftButton", "Left Justify", "format-justify-left", glyph("⇤")});
    QAction* acenter = make({"ParaAlignCenterButton", "Center Justify", "format-justify-center", glyph("↔")});
    QAction* aright = make({"ParaAlignRightButton", "Right Justify", "format-justify-right", glyph("⇥")});
    for (QAction* a : {aleft, acenter, aright}) {
        a->setCheckable(true);
        agroup->addAction(a);
    }
    aleft->setChecked(true);
    on(aleft, [this] { SetAlignment(Qt::AlignLeft); });
    on(acenter, [this] { SetAlignment(Qt::AlignHCenter); });
    on(aright, [this] { SetAlignment(Qt::AlignRight); });

    auto* ngroup = new QActionGroup(this);
    ngroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction* bullet = make({"NumberingBulletButton", "Bullet", "format-list-unordered", glyph("•")});
    QAction* numbers =
        make({"NumberingArabicNumbersButton", "Arabic Numbers", "format-list-ordered", glyph("1)")});
    for (QAction* a : {bullet, numbers}) {
        a->setCheckable(true);
        ngroup->addAction(a);
    }
    on(bullet, [this] { SetNumbering(true); });
    on(numbers, [this] { SetNumbering(false); });
    on(make({"UnindentButton", "Decrease indent", "format-indent-less", glyph("⇠")}),
       [this] { ChangeIndent(-1); });
    on(make({"IndentButton", "Increase indent", "format-indent-more", glyph("⇢")}),
       [this] { ChangeIndent(1); });
    QAction* table = make({"TBRichEdBtnInsertTable", "Tabelle einfügen", "insert-table", glyph("▦")});
    table->setEnabled(false);
    on(table, [this] { InsertTable(); });
}

void TPluginRichEditPopUp::SetRichEdit(TStdMemo* memo) {
    FMemo = memo;
    if (!memo)
        return;
    memo->SetPopupMenu(FPopup);
    // The popup's shortcuts work while the note has the focus.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!a->shortcut().isEmpty())
            memo->addAction(a);
    FStandardFont = memo->font();
    // The font's own colour, black; what the appearance shows for it is DisplayColor's business.
    // The palette's text colour would store a colour of whatever look was on screen at start.
    FStandardColor = Qt::black;
    connect(memo, &QTextEdit::currentCharFormatChanged, this, &TPluginRichEditPopUp::UpdateToolbarState);
    connect(memo, &QTextEdit::cursorPositionChanged, this, &TPluginRichEditPopUp::UpdateToolbarState);
    connect(memo, &TStdMemo::ReadOnlyChanged, this, &TPluginRichEditPopUp::UpdateToolbarState);
    connect(memo, &TStdMemo::Entered, this, [this] {
        if (QAction* t = Action(QStringLiteral("TBRichEdBtnInsertTable")))
            t->setEnabled(Editable());
    });
    connect(memo, &TStdMemo::Exited, this, [this] {
        if (QAction* t = Action(QStringLiteral("TBRichEdBtnInsertTable")))
            t->setEnabled(false);
    });
    memo->setLineWrapMode(Action(QStringLiteral("RichEdPopUpMenFormatAutoLine"))->isChecked()
                              ? QTextEdit::WidgetWidth
                              : QTextEdit::NoWrap);
    UpdateToolbarState();
}

void TPluginRichEditPopUp::SetRichEditToolBar(QToolBar* toolbar) {
    FToolbar = toolbar;
    if (!toolbar)
        return;
    toolbar->setObjectName(QStringLiteral("RichEdToolbar"));
    auto add = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            toolbar->addAction(Action(QString::fromLatin1(n)));
    };
    add({"CutButton", "CopyButton", "PasteButton"});
    toolbar->addSeparator();
    add({"UndoButton", "RedoButton"});
    toolbar->addSeparator();
    add({"TextAttributesButton"});
    toolbar->addSeparator();
    add({"TextBoldButton", "TextItalicButton", "TextUnderlineButton"});
    toolbar->addSeparator();
    add({"TextSubscriptButton", "TextSuperscriptButton"});
    add({"ParaAlignLeftButton", "ParaAlignCenterButton", "ParaAlignRightButton"});
    toolbar->addSeparator();
    add({"NumberingBulletButton", "NumberingArabicNumbersButton"});
    toolbar->addSeparator();
    add({"UnindentButton", "IndentButton"});
    toolbar->addSeparator();
    add({"TBRichEdBtnInsertTable"});
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::SetBtnNotesShowEditTB(QAction* button) {
    FShowButton = button;
    if (!button)
        return;
    button->setCheckable(true);
    connect(button, &QAction::triggered, this, &TPluginRichEditPopUp::btnNotesShowEditTBClick);
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::SetIconTextMinus(const QIcon& icon) {
    FIconTextMinus = icon;
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::SetIconTextPlus(const QIcon& icon) {
    FIconTextPlus = icon;
    UpdateShowToolbarChecks();
}

void TPluginRichEditPopUp::SetIsDarkMode(bool value) {
    FDarkMode = value;
}

bool TPluginRichEditPopUp::Editable() const {
    return FMemo && !FMemo->isReadOnly();
}

namespace {

bool IsBlackOrWhite(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb == QColor(Qt::black) || rgb == QColor(Qt::white);
}

} // namespace

QColor TPluginRichEditPopUp::AppearanceColor(const QColor& color) const {
    if (IsBlackOrWhite(color))
        return FDarkMode ? QColor(Qt::white) : QColor(Qt::black);
    return color;
}

QColor TPluginRichEditPopUp::DisplayColor(const QColor& color) const {
    if (!FMemo || IsBlackOrWhite(color))
        return AppearanceColor(color);
    // Any other colour that vanishes into the note's background (a light grey in a light look)
    // is shown in the look's own text colour; the stored colour stays as it is.
    return Legibility::Readable(color, FMemo->palette().color(QPalette::Base),
                                QApplication::palette().color(QPalette::Text));
}

void TPluginRichEditPopUp::SetStandardFont(const QFont& font, const QColor& color) {
    FStandardFont = font;
    FStandardColor = color;
    if (!FMemo)
        return;
    FMemo->setFont(font);
    QPalette pal = FMemo->palette();
    // The editor's text stays readable in the current appearance.
    pal.setColor(QPalette::Text, DisplayColor(color));
    FMemo->setPalette(pal);
}
