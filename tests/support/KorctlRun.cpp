#include "KorctlRun.h"

#include "Korctl.h"

#include <QTextStream>

TKorctlRun RunKorctlCapture(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = RunKorctl(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}
