#include "main/Tfrmkor.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kor"));
    Tfrmkor window(QApplication::applicationDirPath());
    window.show();
    return app.exec();
}
