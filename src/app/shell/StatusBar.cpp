#include "shell/StatusBar.h"

#include <QLabel>
#include <QTime>

TkorStatusBar::TkorStatusBar(QWidget* parent)
    : QStatusBar(parent), FPanel0(new QLabel(this)), FPanel1(new QLabel(this)) {
    FPanel0->setMinimumWidth(200);
    FPanel1->setMinimumWidth(50);
    FPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addWidget(FPanel0, 1);
    addPermanentWidget(FPanel1);
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TkorStatusBar::TimerTimer);
    TimerTimer();
    FTimer.start();
}

QString TkorStatusBar::ClockTextAt(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm")) + QString(8, u' ');
}

void TkorStatusBar::TimerTimer() {
    const QString text = ClockTextAt(QTime::currentTime());
    if (FPanel1->text() != text)
        FPanel1->setText(text);
}

void TkorStatusBar::SetStatusText(const QString& text) {
    FPanel0->setText(text);
}

QString TkorStatusBar::StatusText() const {
    return FPanel0->text();
}

QString TkorStatusBar::ClockText() const {
    return FPanel1->text();
}
