#pragma once

#include "services/ProcessStarter.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

// Results of dialog buttons, numbered like the classic Windows dialog results that the
// callers compare against (6 = yes, 7 = no, ...).
namespace DlgResult {
inline constexpr int None = 0;
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int Close = 8;
} // namespace DlgResult

// The icon kind of a dialog.
enum class TMsgDlgType { None, Error, Information, Warning, Question };

// Buttons of a standard message box. A box shows its set in the order of this enum.
enum class TMsgDlgBtn : unsigned {
    Yes = 0x01,
    No = 0x02,
    Ok = 0x04,
    Cancel = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    Close = 0x80,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

struct TDlgButton {
    QString Caption;
    int Result = DlgResult::None;
    friend bool operator==(const TDlgButton&, const TDlgButton&) = default;
};

// Captions and results of a message box's button set, in display order.
inline QList<TDlgButton> MessageBoxButtons(TMsgDlgButtons buttons) {
    static const struct {
        TMsgDlgBtn Button;
        const char16_t* Caption;
        int Result;
    } table[] = {
        {TMsgDlgBtn::Yes, u"Ja", DlgResult::Yes},
        {TMsgDlgBtn::No, u"Nein", DlgResult::No},
        {TMsgDlgBtn::Ok, u"OK", DlgResult::Ok},
        {TMsgDlgBtn::Cancel, u"Abbrechen", DlgResult::Cancel},
        {TMsgDlgBtn::Abort, u"Abbruch", DlgResult::Abort},
        {TMsgDlgBtn::Retry, u"Wiederholen", DlgResult::Retry},
        {TMsgDlgBtn::Ignore, u"Ignorieren", DlgResult::Ignore},
        {TMsgDlgBtn::Close, u"Schließen", DlgResult::Close},
    };
    QList<TDlgButton> result;
    for (const auto& b : table)
        if (buttons.testFlag(b.Button))
            result.append({QString::fromUtf16(b.Caption), b.Result});
    return result;
}

// A task dialog: a bold instruction line above the content text and its own buttons.
struct TTaskDialogContent {
    TMsgDlgType Type = TMsgDlgType::None;
    QString Title;
    QString Instruction;
    QString Content;
    QList<TDlgButton> Buttons;
    int DefaultResult = DlgResult::None;
};

class TTreeNode;

// What the file dialog answered.
struct TFileChoice {
    QStringList Files; // in the dialog's order
    bool Alt = false;  // the Alt key was held when the choice was confirmed
};

// How the core reaches the user. The program implements it with modal Qt dialogs; tests
// use a scripted fake. Texts may contain "\r\n" line breaks and are shown as plain text.
class IUiServices {
public:
    virtual ~IUiServices() = default;

    // A message box captioned `title`, placed on the screen panel that holds the horizontal
    // coordinate `x` (-1: the mouse position). Returns the pressed button's result.
    virtual int ShowMessageDialog(const QString& title, const QString& text, TMsgDlgType type, int x,
                                  TMsgDlgButtons buttons) = 0;

    // A task dialog centred on the active window. Returns the pressed button's result, or
    // DlgResult::Cancel when it was closed without a button.
    virtual int ShowTaskDialog(const TTaskDialogContent& dialog) = 0;

    // A task dialog with one empty edit field captioned `editCaption`. `text` receives what
    // was entered; the result is that of the pressed button (DlgResult::Cancel when closed).
    virtual int ShowInputDialog(const TTaskDialogContent& dialog, const QString& editCaption,
                                QString& text) = 0;

    // Left edge of the main window, -1 while there is none.
    virtual int MainWindowLeft() const = 0;

    // The "Öffnen mit" chooser for `fileName`: the applications of `candidates` in their order
    // and "Anderes Programm…" for any program file. False when cancelled; otherwise `chosen`
    // receives the application (for a picked program file: its path as `Program`).
    virtual bool ChooseApplication(const QString& fileName, const QList<TDesktopApp>& candidates,
                                   TDesktopApp& chosen) = 0;

    // The folder dialog titled `title`, opened in `startDir`; empty when cancelled.
    virtual QString ChooseFolder(const QString& title, const QString& startDir) = 0;
    // The file dialog (several files, each must exist) titled `title`, opened in `startDir`
    // with `fileName` proposed; `filter` as "Caption (*)". False when cancelled.
    virtual bool ChooseFiles(const QString& title, const QString& startDir, const QString& fileName,
                             const QString& filter, TFileChoice& choice) = 0;
    // A chosen icon: an image file, optionally "," and the index of an image inside it, or an
    // icon name of the desktop's theme. `iconName` holds the current one; false when cancelled.
    virtual bool ChooseIcon(QString& iconName) = 0;

    // The clipboard: a path it holds (a copied file first, else its trimmed text); empty when
    // it holds none.
    virtual QString ClipboardText() const = 0;
    virtual void SetClipboardText(const QString& text) = 0;

    // Opens the in-place editor on the node's label; what it ends with comes back through the
    // tree's editing (confirmed edits only).
    virtual void StartInplaceEdit(TTreeNode* node) = 0;

    // The dialog "Verknüpftes Programm auswählen": the extension (`ext` proposes one), the
    // program and its start parameters. False when cancelled; then nothing changes.
    virtual bool AskForExt(QString& ext, QString& pgm, QString& para) = 0;

    // Nobody is there to answer any more (the session ends): open dialogs close, and every
    // later dialog returns at once as if closed without a button.
    virtual void SetUnattended() = 0;
};
