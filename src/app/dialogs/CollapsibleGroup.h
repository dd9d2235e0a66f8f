#pragma once

#include <QWidget>

class QToolButton;

// A group of the settings dialog: a header that opens and closes the content below it.
class TCollapsibleGroup final : public QWidget {
    Q_OBJECT
public:
    TCollapsibleGroup(const QString& caption, QWidget* parent = nullptr);

    // The widget the group's controls go into.
    QWidget* Content() const { return FContent; }
    QToolButton* Header() const { return FHeader; }
    bool IsOpen() const;
    void SetOpen(bool open);

private:
    QToolButton* FHeader = nullptr;
    QWidget* FContent = nullptr;
};
