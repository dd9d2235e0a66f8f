#pragma once

#include <QString>
#include <QStringList>

// What one korctl command printed and answered.
struct TKorctlRun {
    int Code;
    QString Out;
    QString Err;
};

// Runs korctl in this process with `args` (without the program name).
TKorctlRun RunKorctlCapture(const QStringList& args);
