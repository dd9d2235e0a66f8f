#pragma once

#include <QWidget>

class QToolButton;

// A titled group whose content folds away under its header, one of a vertical bar of such
// groups in a dialog.
class TCollapsibleGroup : public QWidget {
    Q_OBJECT
public:
    TCollapsibleGroup(const QString& caption, QWidget* parent = nullptr);

    // The widget the group's controls go into.
    QWidget* Content() const { return FContent; }
    QToolButton* Header() const { return FHeader; }

    bool IsOpen() const;
    void SetOpen(bool open);

signals:
    void OpenChanged(bool open);

private:
    QToolButton* FHeader;
    QWidget* FContent;
};
