#pragma once

#include <string_view>

// The RTF control words the note reader understands.
namespace RtfControlWords {

enum class TWord {
    Rtf,
    Ansi,
    Pc,
    Pca,
    Mac,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    SkipDest,
    ContentDest, // skipped like SkipDest, but it is content the note loses: pictures, objects
    ShpPict,     // Word's picture group: read, although starred
    NonShpPict,  // Word's alternative picture for old readers: skipped, never missed
    PngBlip,
    JpegBlip,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Pn,
    PnBullet,
    PnNumber,
    PnCont,
    PnStart,
    Field,
    FldInst,
    FldRslt,
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Pard,
    Plain,
    InTable,
    TRowD,
    CellX,
    CellBackground,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    ListOverride,
    Font,
    FontSize,
    Color,
    Background,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Sub,
    Super,
    NoSupSub,
    Unicode,
    UnicodeSkip,
    Bin,
    Red,
    Green,
    Blue,
    FontCharset,
    Char
};

struct TWordInfo {
    TWord Word;
    char16_t Char = 0;
};

// The meaning of a control word, nullptr for words the reader ignores.
const TWordInfo* Find(std::string_view name);

} // namespace RtfControlWords
