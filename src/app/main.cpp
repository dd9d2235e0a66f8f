#include "appearance/Appearance.h"
#include "main/Tfrmkor.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TAppearance::ApplyStyle(QStringLiteral("Carbon"));
    QApplication::setApplicationName(QStringLiteral("kor"));
    Tfrmkor window(QApplication::applicationFilePath());
    window.show();
    return app.exec();
}
