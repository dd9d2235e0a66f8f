#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>

TDialogAnswerer::TDialogAnswerer(const QStringList& captions) {
    QObject::connect(&FTimer, &QTimer::timeout, [captions, this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QStringList texts;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            texts << l->text();
        Seen << texts.join(u'|');
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (captions.contains(b->text().remove(u'&'))) {
                ++Answered;
                b->click();
                return;
            }
    });
    FTimer.start(20);
}
