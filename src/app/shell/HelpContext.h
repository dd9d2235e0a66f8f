#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWidget;

// Help topics: the anchors of the help page.
enum : int {
    HelpContextMainWindow = 10, // main window, tree and notes editor
    HelpContextContextMenu = 11,
    HelpContextMenuBar = 12,
    HelpContextTrayMenu = 16,
    HelpContextProperties = 17, // the entry properties dialog
};

void SetHelpContext(QWidget* widget, int context);
// The context of the widget or of its nearest parent that has one; the main window's otherwise.
int HelpContextOf(const QWidget* widget);
// The help page opened at the topic.
QUrl HelpUrl(const QString& helpFile, int context);

// Turns F1 into a help request for the widget that has the keyboard: an open menu or the
// focused widget. The platform's own help handling does not run.
class THelpRequests final : public QObject {
    Q_OBJECT
public:
    explicit THelpRequests(QObject* parent = nullptr);
    ~THelpRequests() override;

signals:
    void HelpRequested(int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
