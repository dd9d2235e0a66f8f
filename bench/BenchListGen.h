#pragma once

#include <QString>
#include <QStringList>

// A list file's lines: 10 x 10 x 10 nested groups with `perGroup` documents in each innermost
// group (99 gives about 100 000 entries), a third of them with a five-line note.
inline QStringList GenerateList(int perGroup = 99) {
    const QString end = QStringLiteral("*EndEntry-----------------------");
    QStringList lines{end};
    int counter = 0;
    const auto group = [&](int level, const QString& label) {
        const QString in(level - 1, u' ');
        lines << in + "KurzInfo=" + label << in + "Art     =200" << in + end;
    };
    for (int a = 0; a < 10; ++a) {
        group(1, QStringLiteral("Bereich %1").arg(a));
        for (int b = 0; b < 10; ++b) {
            group(2, QStringLiteral("Projekt %1").arg(b));
            for (int c = 0; c < 10; ++c) {
                group(3, QStringLiteral("Ordner %1").arg(c));
                const QString in(3, u' ');
                for (int d = 0; d < perGroup; ++d, ++counter) {
                    lines << in + QStringLiteral("KurzInfo=Dokument %1 Größe").arg(d) << in + "Art     =0"
                          << in + QStringLiteral("Name    =datei_%1.pdf").arg(counter)
                          << in + QStringLiteral("Pfad    =$myDrive$/Daten/Projekt %1/Unterlagen/").arg(b);
                    if (counter % 3 == 0)
                        for (int m = 0; m < 5; ++m)
                            lines << in + QStringLiteral(
                                              "Memo    ={\\rtf1\\ansi Zeile %1 der Notiz mit etwas Text "
                                              "\\'e4\\'f6\\'fc \\par}")
                                              .arg(m);
                    lines << in + end;
                }
            }
        }
    }
    return lines;
}
