#include "shell/HelpContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
const char* const HelpContextProperty = "korHelpContext";
}

void SetHelpContext(QWidget* widget, int context) {
    widget->setProperty(HelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(HelpContextProperty);
        if (v.isValid())
            return v.toInt();
    }
    return HelpContextMainWindow;
}

QUrl HelpUrl(const QString& helpFile, int context) {
    QUrl url = QUrl::fromLocalFile(helpFile);
    url.setFragment(QString::number(context));
    return url;
}

THelpRequests::THelpRequests(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

THelpRequests::~THelpRequests() {
    qApp->removeEventFilter(this);
}

bool THelpRequests::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    // A key event is offered to every object on its way; answer it once, at its target.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (watched != target && !(target == nullptr && watched->isWidgetType()))
        return false;
    emit HelpRequested(HelpContextOf(target ? target : static_cast<QWidget*>(watched)));
    return true;
}
