#include "notes/RtfReader.h"

#include "notes/RtfCodePage.h"
#include "notes/RtfControlWords.h"
#include "notes/RtfTableBuilder.h"
#include "util/TextFile.h"

#include <QHash>

#include <string_view>

namespace {

using RtfControlWords::TWord;

constexpr int MaxParam = TRtfTableBuilder::MaxEdge;
constexpr int MaxWordLength = 32;
constexpr qsizetype MaxNameLength = 256;
constexpr qsizetype MaxFieldInstruction = 4096;
constexpr QChar LineBreak(0x2028);

enum class TDest { Text, Skip, FontTable, ColorTable, FieldInst, Pn, Picture };

// The first bytes of the image files a note can show.
bool IsShownImage(const QByteArray& data) {
    return data.startsWith("\x89PNG") || data.startsWith("\xFF\xD8\xFF");
}

struct TCharState {
    int Font = -1;
    int Size = 0;
    int Color = -1;
    int Background = -1;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    TRtfVAlign VAlign = TRtfVAlign::Normal;
    QString Link;
};

struct TParaState {
    TRtfAlign Align = TRtfAlign::Left;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    TRtfList List = TRtfList::None;
    int ListStart = 1;
    bool InTable = false;
};

struct TState {
    TDest Dest = TDest::Text;
    TCharState Char;
    TParaState Para;
    int UnicodeSkip = 1;
    bool FieldGroup = false;
    bool Alternative = false; // inside a copy meant for readers that miss the original
};

struct TFont {
    QString Name;
    int CodePage = 0;
};

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

QString LinkOfInstruction(const QString& instruction) {
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    const qsizetype open = text.indexOf(u'"');
    if (open >= 0) {
        const qsizetype close = text.indexOf(u'"', open + 1);
        QString target = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        if (text.mid(9, open - 9).contains(QLatin1String("\\l")))
            target.prepend(u'#');
        return target;
    }
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return words.size() > 1 ? words.at(1) : QString();
}

class TParser {
public:
    explicit TParser(QStringView text) : FText(text), FBudget(2 * text.size() + 4096) {}

    TRtfDocument Run() {
        const qsizetype n = FText.size();
        while (FPos < n && !FDone) {
            const QChar c = FText[FPos];
            if (c == u'{') {
                ++FPos;
                Push();
            } else if (c == u'}') {
                ++FPos;
                Pop();
            } else if (c == u'\\') {
                ++FPos;
                ControlSequence();
            } else if (c == u'\r' || c == u'\n') {
                ++FPos;
            } else {
                ++FPos;
                if (FStack.isEmpty())
                    continue;
                if (FUnicodeSkip > 0)
                    --FUnicodeSkip;
                else
                    Emit(c);
            }
        }
        Finish();
        return std::move(FDoc);
    }

private:
    TState& Top() { return FStack.last(); }

    void Push() {
        FUnicodeSkip = 0;
        FStarred = false;
        FFormatValid = false;
        if (FStack.isEmpty() && FRootSeen) {
            FDone = true;
            return;
        }
        if (FStack.size() >= TRtfReader::MaxDepth || FOverflow > 0) {
            ++FOverflow;
            return;
        }
        FRootSeen = true;
        FStack.append(FStack.isEmpty() ? TState{} : Top());
        Top().FieldGroup = false;
    }

    void Pop() {
        FUnicodeSkip = 0;
        FFormatValid = false;
        if (FOverflow > 0) {
            --FOverflow;
            return;
        }
        if (FStack.isEmpty())
            return;
        const TState closed = FStack.takeLast();
        if (FStack.isEmpty()) {
            FFinalState = closed;
            FDone = true;
            return;
        }
        const TDest outer = Top().Dest;
        if (closed.Dest == TDest::FontTable)
            CommitFont();
        if (closed.Dest == TDest::Picture && outer != TDest::Picture)
            EndPicture();
        if (closed.Dest == TDest::FieldInst && outer != TDest::FieldInst)
            FPendingLink = LinkOfInstruction(FFieldInstruction);
        if (closed.Dest == TDest::Pn && outer != TDest::Pn) {
            Top().Para.List = closed.Para.List;
            Top().Para.ListStart = closed.Para.ListStart;
        }
        if (closed.FieldGroup)
            FPendingLink.clear();
    }

    void ControlSequence() {
        const qsizetype n = FText.size();
        if (FPos >= n)
            return;
        const QChar c = FText[FPos];
        if (IsAsciiLetter(c)) {
            char name[MaxWordLength + 1];
            int length = 0;
            while (FPos < n && IsAsciiLetter(FText[FPos])) {
                if (length < MaxWordLength)
                    name[length++] = char(FText[FPos].unicode());
                ++FPos;
            }
            bool negative = false;
            bool hasParam = false;
            long long param = 0;
            if (FPos < n && FText[FPos] == u'-' && FPos + 1 < n && FText[FPos + 1].isDigit()) {
                negative = true;
                ++FPos;
            }
            while (FPos < n && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
                hasParam = true;
                if (param <= MaxParam)
                    param = param * 10 + (FText[FPos].unicode() - u'0');
                ++FPos;
            }
            if (param > MaxParam)
                param = MaxParam;
            if (FPos < n && FText[FPos] == u' ')
                ++FPos;
            Word(std::string_view(name, length), hasParam, int(negative ? -param : param));
            return;
        }
        ++FPos;
        if (c == u'\'') {
            const int high = FPos < n ? HexValue(FText[FPos]) : -1;
            const int low = FPos + 1 < n ? HexValue(FText[FPos + 1]) : -1;
            if (high < 0 || low < 0)
                return;
            FPos += 2;
            if (FUnicodeSkip > 0) {
                --FUnicodeSkip;
                return;
            }
            if (!FStack.isEmpty())
                Emit(FCodePages.Decode(CurrentCodePage(), uchar(high * 16 + low)), true);
            return;
        }
        if (FStack.isEmpty())
            return;
        if (c == u'*') {
            FStarred = true;
            return;
        }
        if (FUnicodeSkip > 0) {
            --FUnicodeSkip;
            return;
        }
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            Emit(c, true);
            break;
        case u'~':
            Emit(QChar(0x00A0));
            break;
        case u'-':
            Emit(QChar(0x00AD));
            break;
        case u'_':
            Emit(QChar(0x2011));
            break;
        case u'\r':
        case u'\n':
            EndParagraph();
            break;
        default:
            break;
        }
    }

    void Word(std::string_view name, bool hasParam, int param) {
        const bool starred = FStarred;
        FStarred = false;
        if (FStack.isEmpty())
            return;
        FFormatValid = false;
        TState& st = Top();
        const RtfControlWords::TWordInfo* info = RtfControlWords::Find(name);
        if (!info) {
            if (starred)
                st.Dest = TDest::Skip;
            else if (FUnicodeSkip > 0)
                --FUnicodeSkip;
            return;
        }
        const TWord word = info->Word;
        if (word == TWord::Bin) {
            // A picture given as binary bytes cannot be taken from a note's text.
            if (st.Dest == TDest::Picture)
                FPictureShown = false;
            // Binary data: skipped, and never past the end.
            const qsizetype skip = hasParam && param > 0 ? param : 0;
            FPos = qMin(FText.size(), FPos + skip);
            return;
        }
        if (word == TWord::Unicode) {
            if (st.Dest == TDest::Skip || st.Dest == TDest::Pn)
                return;
            const int code = param < 0 ? param + 65536 : param;
            Emit(hasParam && code >= 0 && code <= 0xFFFF ? QChar(char16_t(code))
                                                         : QChar(QChar::ReplacementCharacter),
                 true);
            FUnicodeSkip = st.UnicodeSkip;
            return;
        }
        if (FUnicodeSkip > 0) {
            --FUnicodeSkip;
            return;
        }
        if (word == TWord::ContentDest) {
            if (name == "pict" && st.Dest == TDest::Text) {
                st.Dest = TDest::Picture;
                FPicture = {};
                FPictureShown = true;
                FPictureKnown = false;
                FScaleX = FScaleY = 100;
                FNibble = -1;
                return;
            }
            // Also inside a skipped group, unless it is a copy of what was read already.
            if (!st.Alternative)
                FDoc.DroppedContent = true;
            st.Dest = TDest::Skip;
            return;
        }
        if (word == TWord::NonShpPict) {
            st.Dest = TDest::Skip;
            st.Alternative = true;
            return;
        }
        if (st.Dest == TDest::Skip)
            return;
        const int value = hasParam ? param : 1;
        const bool on = !hasParam || param != 0;
        switch (word) {
        case TWord::Rtf:
            break;
        case TWord::Ansi:
            FCodePage = 1252;
            break;
        case TWord::Pc:
            FCodePage = 437;
            break;
        case TWord::Pca:
            FCodePage = 850;
            break;
        case TWord::Mac:
            FCodePage = 1252;
            break;
        case TWord::AnsiCpg:
            FCodePage = param;
            break;
        case TWord::Deff:
            FDefaultFont = param;
            break;
        case TWord::FontTable:
            st.Dest = TDest::FontTable;
            break;
        case TWord::ColorTable:
            st.Dest = TDest::ColorTable;
            break;
        case TWord::SkipDest:
        case TWord::ContentDest:
        case TWord::NonShpPict:
            st.Dest = TDest::Skip;
            break;
        case TWord::ShpPict:
            break;
        case TWord::PngBlip:
        case TWord::JpegBlip:
            FPictureKnown = true;
            break;
        case TWord::PicWGoal:
            FPicture.Width = qMax(0, param);
            break;
        case TWord::PicHGoal:
            FPicture.Height = qMax(0, param);
            break;
        case TWord::PicScaleX:
            FScaleX = qBound(1, param, 1000);
            break;
        case TWord::PicScaleY:
            FScaleY = qBound(1, param, 1000);
            break;
        case TWord::Pn:
            st.Dest = TDest::Pn;
            st.Para.List = TRtfList::Bullet;
            st.Para.ListStart = 1;
            break;
        case TWord::PnBullet:
            st.Para.List = TRtfList::Bullet;
            break;
        case TWord::PnNumber:
            st.Para.List = TRtfList::Number;
            break;
        case TWord::PnCont:
            st.Para.List = TRtfList::None;
            break;
        case TWord::PnStart:
            st.Para.ListStart = qBound(0, param, 32767);
            break;
        case TWord::Field:
            st.FieldGroup = true;
            FPendingLink.clear();
            break;
        case TWord::FldInst:
            st.Dest = TDest::FieldInst;
            FFieldInstruction.clear();
            break;
        case TWord::FldRslt:
            st.Dest = TDest::Text;
            st.Char.Link = FPendingLink;
            break;
        case TWord::Par:
            EndParagraph();
            break;
        case TWord::Line:
            Emit(LineBreak);
            break;
        case TWord::Tab:
            Emit(QChar(u'\t'));
            break;
        case TWord::Cell:
            EndCell();
            break;
        case TWord::Row:
            EndRow();
            break;
        case TWord::Pard:
            st.Para = TParaState{};
            break;
        case TWord::Plain:
            st.Char = TCharState{.Link = st.Char.Link};
            break;
        case TWord::InTable:
            st.Para.InTable = true;
            break;
        case TWord::TRowD:
            FTable.NewRowDefinition();
            break;
        case TWord::CellX:
            FTable.AddCellEdge(param);
            break;
        case TWord::CellBackground:
            FTable.SetCellBackground(ColorAt(param));
            break;
        case TWord::AlignLeft:
            st.Para.Align = TRtfAlign::Left;
            break;
        case TWord::AlignCenter:
            st.Para.Align = TRtfAlign::Center;
            break;
        case TWord::AlignRight:
            st.Para.Align = TRtfAlign::Right;
            break;
        case TWord::AlignJustify:
            st.Para.Align = TRtfAlign::Justify;
            break;
        case TWord::LeftIndent:
            st.Para.LeftIndent = param;
            break;
        case TWord::RightIndent:
            st.Para.RightIndent = param;
            break;
        case TWord::FirstIndent:
            st.Para.FirstIndent = param;
            break;
        case TWord::ListOverride:
            if (param > 0 && st.Para.List == TRtfList::None)
                st.Para.List = TRtfList::Bullet;
            break;
        case TWord::Font:
            if (st.Dest == TDest::FontTable) {
                CommitFont();
                FFontIndex = param;
            } else {
                st.Char.Font = param;
            }
            break;
        case TWord::FontCharset:
            if (st.Dest == TDest::FontTable)
                FFontCodePage = TRtfCodePages::CodePageOfCharset(param);
            break;
        case TWord::FontSize:
            st.Char.Size = qBound(0, param, 3276);
            break;
        case TWord::Color:
            st.Char.Color = param;
            break;
        case TWord::Background:
            st.Char.Background = param;
            break;
        case TWord::Bold:
            st.Char.Bold = on;
            break;
        case TWord::Italic:
            st.Char.Italic = on;
            break;
        case TWord::Underline:
            st.Char.Underline = on;
            break;
        case TWord::UnderlineNone:
            st.Char.Underline = false;
            break;
        case TWord::Strike:
            st.Char.Strike = on;
            break;
        case TWord::Sub:
            st.Char.VAlign = on ? TRtfVAlign::Sub : TRtfVAlign::Normal;
            break;
        case TWord::Super:
            st.Char.VAlign = on ? TRtfVAlign::Super : TRtfVAlign::Normal;
            break;
        case TWord::NoSupSub:
            st.Char.VAlign = TRtfVAlign::Normal;
            break;
        case TWord::UnicodeSkip:
            st.UnicodeSkip = qBound(0, value, 16);
            break;
        case TWord::Red:
            FColor.Red = qBound(0, param, 255), FColorSet = true;
            break;
        case TWord::Green:
            FColor.Green = qBound(0, param, 255), FColorSet = true;
            break;
        case TWord::Blue:
            FColor.Blue = qBound(0, param, 255), FColorSet = true;
            break;
        case TWord::Char:
            Emit(QChar(info->Char));
            break;
        case TWord::Bin:
        case TWord::Unicode:
            break;
        }
    }

    int CurrentCodePage() const {
        if (!FStack.isEmpty()) {
            const int font = FStack.last().Char.Font >= 0 ? FStack.last().Char.Font : FDefaultFont;
            const auto it = FFonts.constFind(font);
            if (it != FFonts.constEnd() && it->CodePage > 0 && FStack.last().Dest != TDest::FontTable)
                return it->CodePage;
        }
        return FCodePage;
    }

    // literal: a character given by escape, never a table separator.
    void Emit(QChar c, bool literal = false) {
        switch (Top().Dest) {
        case TDest::Text:
            break;
        case TDest::FieldInst:
            if (FFieldInstruction.size() < MaxFieldInstruction)
                FFieldInstruction.append(c);
            return;
        case TDest::FontTable:
            if (c == u';' && !literal)
                CommitFont();
            else if (FFontName.size() < MaxNameLength)
                FFontName.append(c);
            return;
        case TDest::ColorTable:
            if (c == u';' && !literal) {
                FColors.append(FColorSet ? std::optional<TRtfColor>(FColor) : std::nullopt);
                FColor = {};
                FColorSet = false;
            }
            return;
        case TDest::Skip:
        case TDest::Pn:
            return;
        case TDest::Picture:
            // Hex digits, two to a byte; the data cannot outgrow the text.
            if (const int v = HexValue(c); v >= 0) {
                if (FNibble < 0) {
                    FNibble = v;
                } else {
                    FPicture.Data.append(char(FNibble * 16 + v));
                    FNibble = -1;
                }
            }
            return;
        }
        if (!Spend())
            return;
        if (!FFormatValid) {
            const TRtfCharFormat format = CurrentFormat();
            if (FRuns.isEmpty() || FRuns.last().Picture || !(FRuns.last().Format == format))
                FRuns.append(TRtfRun{QString(), format});
            FFormatValid = true;
        }
        FRuns.last().Text.append(c);
    }

    // A picture the note can show becomes a run of its own; any other is content the model
    // does not keep.
    void EndPicture() {
        if (!FPictureShown || !FPictureKnown || !IsShownImage(FPicture.Data)) {
            FDoc.DroppedContent = true;
            return;
        }
        if (Top().Dest != TDest::Text || !Spend())
            return;
        FPicture.Width = int(qint64(FPicture.Width) * FScaleX / 100);
        FPicture.Height = int(qint64(FPicture.Height) * FScaleY / 100);
        FRuns.append(
            TRtfRun{QString(QChar::ObjectReplacementCharacter), CurrentFormat(), std::move(FPicture)});
        FPicture = {};
        FFormatValid = false;
    }

    bool Spend() {
        if (FBudget <= 0) {
            FDone = true;
            return false;
        }
        --FBudget;
        return true;
    }

    std::optional<TRtfColor> ColorAt(int index) const {
        return index >= 0 && index < FColors.size() ? FColors.at(index) : std::nullopt;
    }

    TRtfCharFormat CurrentFormat() const {
        const TCharState& c = FStack.last().Char;
        TRtfCharFormat f;
        const auto font = FFonts.constFind(c.Font >= 0 ? c.Font : FDefaultFont);
        if (font != FFonts.constEnd())
            f.Font = font->Name;
        f.FontSize = c.Size;
        f.Color = ColorAt(c.Color);
        f.Background = c.Background > 0 ? ColorAt(c.Background) : std::nullopt;
        f.Bold = c.Bold;
        f.Italic = c.Italic;
        f.Underline = c.Underline;
        f.StrikeOut = c.Strike;
        f.VAlign = c.VAlign;
        f.Link = c.Link;
        return f;
    }

    void CommitFont() {
        if (FFontIndex >= 0 || !FFontName.isEmpty()) {
            if (FFontIndex >= 0)
                FFonts.insert(FFontIndex, TFont{FFontName.trimmed(), FFontCodePage});
        }
        FFontIndex = -1;
        FFontName.clear();
        FFontCodePage = 0;
    }

    TRtfParagraph TakeParagraph(const TParaState& p) {
        TRtfParagraph para;
        para.Align = p.Align;
        para.LeftIndent = p.LeftIndent;
        para.RightIndent = p.RightIndent;
        para.FirstIndent = p.FirstIndent;
        para.List = p.List;
        para.ListStart = p.List == TRtfList::Number ? p.ListStart : 1;
        para.Runs = std::move(FRuns);
        FRuns.clear();
        FFormatValid = false;
        return para;
    }

    bool InText() const { return !FStack.isEmpty() && FStack.last().Dest == TDest::Text; }

    void EndParagraph() {
        if (!InText() || !Spend())
            return;
        const TParaState& p = Top().Para;
        if (p.InTable) {
            FTable.AddParagraph(TakeParagraph(p));
            return;
        }
        FTable.Close(FDoc);
        FDoc.Blocks.append(TakeParagraph(p));
    }

    void EndCell() {
        if (!InText() || !Spend())
            return;
        FTable.AddParagraph(TakeParagraph(Top().Para));
        FTable.EndCell();
    }

    void EndRow() {
        if (!InText() || !Spend())
            return;
        if (!FRuns.isEmpty())
            FTable.AddParagraph(TakeParagraph(Top().Para));
        FBudget -= FTable.EndRow(FDoc);
    }

    void Finish() {
        if (FStack.isEmpty())
            FStack.append(FFinalState);
        FStack.last().Dest = TDest::Text;
        FDone = false;
        FBudget = qMax<qsizetype>(FBudget, 2);
        if (!FRuns.isEmpty())
            EndParagraph();
        FTable.Close(FDoc);
    }

    QStringView FText;
    qsizetype FPos = 0;
    qsizetype FBudget;
    bool FDone = false;
    bool FRootSeen = false;
    QList<TState> FStack;
    TState FFinalState;
    int FOverflow = 0;
    int FUnicodeSkip = 0;
    bool FStarred = false;
    int FCodePage = 1252;
    int FDefaultFont = -1;
    TRtfCodePages FCodePages;
    QHash<int, TFont> FFonts;
    int FFontIndex = -1;
    QString FFontName;
    int FFontCodePage = 0;
    QList<std::optional<TRtfColor>> FColors;
    TRtfColor FColor;
    bool FColorSet = false;
    QString FFieldInstruction;
    QString FPendingLink;
    TRtfTableBuilder FTable;
    // The last run carries the current format.
    bool FFormatValid = false;
    QList<TRtfRun> FRuns;
    TRtfDocument FDoc;
    TRtfPicture FPicture;
    bool FPictureShown = false; // the picture's data can be taken
    bool FPictureKnown = false; // PNG or JPEG
    int FScaleX = 100;
    int FScaleY = 100;
    int FNibble = -1;
};

} // namespace

bool TRtfReader::IsRtf(QStringView text) {
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

TRtfDocument TRtfReader::Read(QStringView text) {
    if (!IsRtf(text))
        return ReadPlain(text);
    return TParser(text).Run();
}

TRtfDocument TRtfReader::ReadBytes(const QByteArray& bytes) {
    return Read(TextFile::Decode(bytes));
}

TRtfDocument TRtfReader::ReadPlain(QStringView text) {
    TRtfDocument doc;
    if (text.isEmpty())
        return doc;
    for (const QString& line : TextFile::SplitLines(text.toString())) {
        TRtfParagraph para;
        if (!line.isEmpty())
            para.Runs.append(TRtfRun{line, {}});
        doc.Blocks.append(para);
    }
    return doc;
}
