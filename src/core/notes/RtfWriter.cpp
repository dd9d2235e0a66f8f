#include "notes/RtfWriter.h"

#include "notes/RtfCodePage.h"

#include <QHash>

namespace {

class TWriter {
public:
    explicit TWriter(const TRtfDocument& doc) : FDoc(doc) {}

    QString Run() {
        for (const TRtfBlock& block : FDoc.Blocks) {
            if (const auto* para = std::get_if<TRtfParagraph>(&block)) {
                Collect(*para);
            } else {
                for (const TRtfRow& row : std::get<TRtfTable>(block).Rows)
                    for (const TRtfCell& cell : row.Cells) {
                        CollectColor(cell.Background);
                        for (const TRtfParagraph& p : cell.Paragraphs)
                            Collect(p);
                    }
            }
        }
        QString body;
        for (const TRtfBlock& block : FDoc.Blocks) {
            if (const auto* para = std::get_if<TRtfParagraph>(&block))
                body += Paragraph(*para, false, QStringLiteral("\\par"));
            else
                body += Table(std::get<TRtfTable>(block));
        }
        return Header() + body + u'}';
    }

private:
    void Collect(const TRtfParagraph& para) {
        for (const TRtfRun& run : para.Runs) {
            if (!run.Format.Font.isEmpty() && !FFonts.contains(run.Format.Font)) {
                FFonts.insert(run.Format.Font, int(FFontNames.size()));
                FFontNames.append(run.Format.Font);
            }
            CollectColor(run.Format.Color);
            CollectColor(run.Format.Background);
        }
    }

    void CollectColor(const std::optional<TRtfColor>& color) {
        if (color && !FColorList.contains(*color))
            FColorList.append(*color);
    }

    int ColorIndex(const TRtfColor& color) const { return int(FColorList.indexOf(color)) + 1; }

    QString Header() const {
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1");
        if (!FFontNames.isEmpty()) {
            out += QStringLiteral("{\\fonttbl");
            for (qsizetype i = 0; i < FFontNames.size(); ++i)
                out +=
                    QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(Escape(FFontNames.at(i), true));
            out += u'}';
        }
        if (!FColorList.isEmpty()) {
            out += QStringLiteral("{\\colortbl ;");
            for (const TRtfColor& c : FColorList)
                out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.Red).arg(c.Green).arg(c.Blue);
            out += u'}';
        }
        return out + u'\n';
    }

    QString Table(const TRtfTable& table) {
        QString out;
        for (const TRtfRow& row : table.Rows) {
            out += QStringLiteral("\\trowd");
            for (const TRtfCell& cell : row.Cells) {
                if (cell.Background)
                    out += QStringLiteral("\\clcbpat%1").arg(ColorIndex(*cell.Background));
                out += QStringLiteral("\\cellx%1").arg(cell.RightEdge);
            }
            out += u'\n';
            for (const TRtfCell& cell : row.Cells) {
                if (cell.Paragraphs.isEmpty())
                    out += Paragraph(TRtfParagraph{}, true, QStringLiteral("\\cell"));
                for (qsizetype i = 0; i < cell.Paragraphs.size(); ++i)
                    out += Paragraph(cell.Paragraphs.at(i), true,
                                     i + 1 == cell.Paragraphs.size() ? QStringLiteral("\\cell")
                                                                     : QStringLiteral("\\par"));
            }
            out += QStringLiteral("\\row\n");
        }
        FNumber = 0;
        return out;
    }

    QString Paragraph(const TRtfParagraph& para, bool inTable, const QString& end) {
        QString out = QStringLiteral("\\pard");
        if (inTable)
            out += QStringLiteral("\\intbl");
        switch (para.Align) {
        case TRtfAlign::Left:
            break;
        case TRtfAlign::Center:
            out += QStringLiteral("\\qc");
            break;
        case TRtfAlign::Right:
            out += QStringLiteral("\\qr");
            break;
        case TRtfAlign::Justify:
            out += QStringLiteral("\\qj");
            break;
        }
        if (para.List == TRtfList::Bullet) {
            out += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}");
        } else if (para.List == TRtfList::Number) {
            FNumber = FNumber > 0 && para.ListStart == FNumberStart ? FNumber + 1 : para.ListStart;
            FNumberStart = para.ListStart;
            out += QStringLiteral(
                       "{\\pntext %1)\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart%2\\pndec{\\pntxta)}}")
                       .arg(FNumber)
                       .arg(para.ListStart);
        }
        if (para.List != TRtfList::Number)
            FNumber = 0;
        if (para.FirstIndent)
            out += QStringLiteral("\\fi%1").arg(para.FirstIndent);
        if (para.LeftIndent)
            out += QStringLiteral("\\li%1").arg(para.LeftIndent);
        if (para.RightIndent)
            out += QStringLiteral("\\ri%1").arg(para.RightIndent);
        for (qsizetype i = 0; i < para.Runs.size();) {
            const QString& link = para.Runs.at(i).Format.Link;
            if (link.isEmpty()) {
                out += Run(para.Runs.at(i++));
                continue;
            }
            QString target = link;
            target.replace(u'"', QLatin1String("%22"));
            out += QStringLiteral("{\\field{\\*\\fldinst{HYPERLINK \"%1\"}}{\\fldrslt")
                       .arg(Escape(target, false));
            for (; i < para.Runs.size() && para.Runs.at(i).Format.Link == link; ++i)
                out += Run(para.Runs.at(i));
            out += QStringLiteral("}}");
        }
        return out + end + u'\n';
    }

    QString Run(const TRtfRun& run) const {
        if (run.Text.isEmpty())
            return {};
        const TRtfCharFormat& f = run.Format;
        QString props;
        if (!f.Font.isEmpty())
            props += QStringLiteral("\\f%1").arg(FFonts.value(f.Font));
        if (f.FontSize > 0)
            props += QStringLiteral("\\fs%1").arg(f.FontSize);
        if (f.Color)
            props += QStringLiteral("\\cf%1").arg(ColorIndex(*f.Color));
        if (f.Background)
            props += QStringLiteral("\\highlight%1").arg(ColorIndex(*f.Background));
        if (f.Bold)
            props += QStringLiteral("\\b");
        if (f.Italic)
            props += QStringLiteral("\\i");
        if (f.Underline)
            props += QStringLiteral("\\ul");
        if (f.StrikeOut)
            props += QStringLiteral("\\strike");
        if (f.VAlign == TRtfVAlign::Sub)
            props += QStringLiteral("\\sub");
        else if (f.VAlign == TRtfVAlign::Super)
            props += QStringLiteral("\\super");
        if (run.Picture)
            return u'{' + props + Picture(*run.Picture) + u'}';
        if (!props.isEmpty())
            props += u' ';
        return u'{' + props + Escape(run.Text, false) + u'}';
    }

    // The picture's bytes as hex, in lines of a readable length.
    static QString Picture(const TRtfPicture& picture) {
        constexpr qsizetype BytesPerLine = 64;
        QString out = QStringLiteral("{\\pict%1")
                          .arg(picture.Data.startsWith("\x89PNG") ? QStringLiteral("\\pngblip")
                                                                  : QStringLiteral("\\jpegblip"));
        if (picture.Width > 0)
            out += QStringLiteral("\\picwgoal%1").arg(picture.Width);
        if (picture.Height > 0)
            out += QStringLiteral("\\pichgoal%1").arg(picture.Height);
        for (qsizetype i = 0; i < picture.Data.size(); i += BytesPerLine)
            out += u'\n' + QString::fromLatin1(picture.Data.mid(i, BytesPerLine).toHex());
        return out + u'}';
    }

    // A control word before text needs its delimiting blank; \'hh and symbols do not.
    static QString Escape(const QString& text, bool fontName) {
        QString out;
        out.reserve(text.size() + 8);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += u'\\';
                out += c;
            } else if (u == u'\t' && !fontName) {
                out += QStringLiteral("\\tab ");
            } else if (u == 0x2028 && !fontName) {
                out += QStringLiteral("\\line ");
            } else if (u >= 0x20 && u < 0x7F && !(u == u';' && fontName)) {
                out += c;
            } else if (const int b = TRtfCodePages::Encode1252(c); b >= 0) {
                out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
            } else {
                out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
            }
        }
        return out;
    }

    const TRtfDocument& FDoc;
    QHash<QString, int> FFonts;
    QStringList FFontNames;
    QList<TRtfColor> FColorList;
    int FNumber = 0;
    int FNumberStart = 1;
};

} // namespace

QString TRtfWriter::Write(const TRtfDocument& doc) {
    return TWriter(doc).Run();
}
