#pragma once

#include <QStringList>
#include <QTimer>

// Presses a button captioned as one of `captions` in every modal dialog that comes up while it
// lives, and keeps the label texts of each dialog it saw.
class TDialogAnswerer {
public:
    explicit TDialogAnswerer(const QStringList& captions);
    int Answered = 0;
    QStringList Seen;

private:
    QTimer FTimer;
};
