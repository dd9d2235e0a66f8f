#pragma once

#include <QStatusBar>
#include <QTimer>

class QLabel;

// The status bar: panel 0 for the status text ("In Arbeit ..."), panel 1 for the clock.
class TkorStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    explicit TkorStatusBar(QWidget* parent = nullptr);

    void SetStatusText(const QString& text);
    QString StatusText() const;
    QString ClockText() const;
    // One clock tick; the panel is set only when its text changes.
    void TimerTimer();
    QTimer& Timer() { return FTimer; }

    static QString ClockTextAt(const QTime& time);

private:
    QLabel* FPanel0;
    QLabel* FPanel1;
    QTimer FTimer;
};
