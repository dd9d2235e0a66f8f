#include "ListOutline.h"

#include "entries/StdEntry.h"
#include "tree/NodeTree.h"

#include <QStringList>

namespace {

const QByteArray End = "*EndEntry-----------------------\r\n";

} // namespace

QByteArray ListFromOutline(const QString& outline) {
    QStringList lines = outline.split(u'\n', Qt::SkipEmptyParts);
    QByteArray out;
    QByteArray rootNote;
    if (!lines.isEmpty() && lines.first().startsWith(u'{')) {
        rootNote = "Memo    =" + lines.takeFirst().mid(1).chopped(1).toUtf8() + "\r\n";
    }
    out += rootNote + End;
    for (const QString& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == u' ')
            ++blanks;
        const int level = int(blanks / 2) + 1;
        const QByteArray in(level - 1, ' ');
        const QStringList parts = line.mid(blanks).split(u'|');
        QString art = QStringLiteral("240");
        QByteArray record = in + "KurzInfo=" + parts.first().toUtf8() + "\r\n";
        QByteArray rest;
        for (const QString& p : parts.mid(1)) {
            if (p.startsWith(u'='))
                rest += in + "Name    =" + p.mid(1).toUtf8() + "\r\n" + in + "Pfad    =/daten/\r\n";
            else if (p.startsWith(u'{'))
                rest += in + "Memo    =" + p.mid(1).chopped(1).toUtf8() + "\r\n";
            else
                art = p;
        }
        out += record + in + "Art     =" + art.toUtf8() + "\r\n" + rest + in + End;
    }
    return out;
}

QString OutlineOf(const TTreeNode& root) {
    QStringList lines;
    if (!root.Entry()->Lines().isEmpty())
        lines << u'{' + root.Entry()->Lines().join(u'/') + u'}';
    TNodeTree::ForEachIn(const_cast<TTreeNode&>(root), [&](TTreeNode& n) {
        if (&n == &root || !n.Entry() || n.Entry()->IsTemp())
            return;
        const TStdEntry& e = *n.Entry();
        QString line =
            QString(2 * (n.Level() - root.Level() - 1), u' ') + n.Text() + u'|' + QString::number(e.Art());
        if (!e.Name().isEmpty())
            line += QStringLiteral("|=") + e.Name();
        if (!e.Lines().isEmpty())
            line += QStringLiteral("|{") + e.Lines().join(u'/') + u'}';
        lines << line;
    });
    return lines.join(u'\n');
}
