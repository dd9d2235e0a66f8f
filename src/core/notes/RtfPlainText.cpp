#include "notes/RtfPlainText.h"

#include "notes/RtfReader.h"

namespace {

void AppendParagraph(QString& out, const TRtfParagraph& para) {
    for (const TRtfRun& run : para.Runs)
        if (!run.Picture) // a picture has no text to find
            out += run.Text;
}

} // namespace

QString RtfPlainText(const TRtfDocument& doc) {
    QString out;
    for (const TRtfBlock& block : doc.Blocks) {
        if (const auto* para = std::get_if<TRtfParagraph>(&block)) {
            AppendParagraph(out, *para);
            out += u'\n';
            continue;
        }
        for (const TRtfRow& row : std::get<TRtfTable>(block).Rows) {
            for (qsizetype c = 0; c < row.Cells.size(); ++c) {
                if (c > 0)
                    out += u'\t';
                const QList<TRtfParagraph>& paras = row.Cells.at(c).Paragraphs;
                for (qsizetype p = 0; p < paras.size(); ++p) {
                    if (p > 0)
                        out += u'\n';
                    AppendParagraph(out, paras.at(p));
                }
            }
            out += u'\n';
        }
    }
    if (out.endsWith(u'\n'))
        out.chop(1);
    out.replace(QChar(0x2028), u'\n');
    return out;
}

QString RtfPlainText(QStringView note) {
    return RtfPlainText(TRtfReader::Read(note));
}
