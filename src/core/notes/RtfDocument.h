#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The small document model a note is read into and written from. Lengths are twips,
// font sizes half-points; 0 means "not set" wherever a default applies.

struct TRtfColor {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const TRtfColor&) const = default;
};

enum class TRtfVAlign { Normal, Sub, Super };

struct TRtfCharFormat {
    QString Font; // font name; empty for the reader's default
    int FontSize = 0;
    std::optional<TRtfColor> Color;
    std::optional<TRtfColor> Background;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TRtfVAlign VAlign = TRtfVAlign::Normal;
    QString Link; // hyperlink target of a field result
    bool operator==(const TRtfCharFormat&) const = default;
};

// A picture in the text: the bytes of a PNG or JPEG image and the size it is shown at.
struct TRtfPicture {
    QByteArray Data;
    int Width = 0; // twips; 0: the image's own size
    int Height = 0;
    bool operator==(const TRtfPicture&) const = default;
};

// A run's text holds '\t' for tabs and U+2028 for line breaks inside the paragraph. A run
// with a picture holds the picture alone, its text is U+FFFC.
struct TRtfRun {
    QString Text;
    TRtfCharFormat Format;
    std::optional<TRtfPicture> Picture;
    bool operator==(const TRtfRun&) const = default;
};

enum class TRtfAlign { Left, Center, Right, Justify };
enum class TRtfList { None, Bullet, Number };

struct TRtfParagraph {
    TRtfAlign Align = TRtfAlign::Left;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    TRtfList List = TRtfList::None;
    int ListStart = 1; // first number of a numbered list
    QList<TRtfRun> Runs;
    bool operator==(const TRtfParagraph&) const = default;
};

struct TRtfCell {
    int RightEdge = 0;
    std::optional<TRtfColor> Background;
    QList<TRtfParagraph> Paragraphs;
    bool operator==(const TRtfCell&) const = default;
};

struct TRtfRow {
    QList<TRtfCell> Cells;
    bool operator==(const TRtfRow&) const = default;
};

struct TRtfTable {
    QList<TRtfRow> Rows;
    bool operator==(const TRtfTable&) const = default;
};

using TRtfBlock = std::variant<TRtfParagraph, TRtfTable>;

struct TRtfDocument {
    QList<TRtfBlock> Blocks;
    // The text held content this model cannot keep (pictures other than PNG and JPEG,
    // embedded objects, footnotes): writing the model back would lose it.
    bool DroppedContent = false;
    // The same document: what the source held beyond it does not count.
    bool operator==(const TRtfDocument& other) const { return Blocks == other.Blocks; }
};
