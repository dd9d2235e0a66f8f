/*
 * Starts the Qt core application, drops the program name, and runs the headless tool on
 * stdout/stderr.
 */
#include "Korctl.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    return RunKorctl(args, out, err);
}
