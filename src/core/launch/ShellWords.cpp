/*
 * Turns command-line text into separate arguments with a character-by-character state machine, and
 * quotes words so that the splitter gives them back. Split runs prefix, target and suffix through
 * one TSplitter: the target goes in as a finished word, while an open word or quote in the prefix
 * carries on into the suffix. Finish closes the last word. Quote, QuoteAlways and Join build the
 * inverse form, using single quotes.
 */
#include "launch/ShellWords.h"

#include <algorithm>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The splitter's state survives from one piece of text to the next.
class TSplitter {
public:
    void Feed(const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool hasNext = i + 1 < text.size();
            switch (FQuote) {
            case TQuote::Single:
                if (c == u'\'')
                    FQuote = TQuote::None;
                else
                    FWord += c;
                break;
            case TQuote::Double:
                if (c == u'"')
                    FQuote = TQuote::None;
                else if (c == u'\\' && hasNext && QStringLiteral("\"\\$`\n").contains(text.at(i + 1))) {
                    if (text.at(++i) != u'\n')
                        FWord += text.at(i);
                } else
                    FWord += c;
                break;
            case TQuote::None:
                if (IsBlank(c)) {
                    EndWord();
                } else if (c == u'\'') {
                    // FInWord marks a word as begun even if it stays empty, so '' yields one empty
                    // argument.
                    FInWord = true;
                    FQuote = TQuote::Single;
                } else if (c == u'"') {
                    FInWord = true;
                    FQuote = TQuote::Double;
                } else if (c == u'\\' && hasNext) {
                    FInWord = true;
                    if (text.at(++i) != u'\n')
                        FWord += text.at(i);
                } else {
                    FInWord = true;
                    FWord += c;
                }
                break;
            }
        }
    }

    // The target is a word of its own: text the prefix left in the open word becomes a word
    // before it, a quote left open goes on in the suffix.
    void FeedTarget(const QString& target) {
        if (target.isEmpty())
            return;
        // "--file=" glued to it becomes "--file": such options take the next argument as well.
        if (FWord.size() > 1 && FWord.startsWith(u'-') && FWord.endsWith(u'='))
            FWord.chop(1);
        // Text pending in the open word becomes its own word: prefix "--size" with target "a b"
        // gives "--size", then "a b".
        if (!FWord.isEmpty())
            FWords.append(FWord);
        FWord.clear();
        FWords.append(target);
        // FInWord is reset so that a suffix starting with a blank adds no empty word after the
        // target.
        FInWord = false;
    }

    QStringList Finish() {
        EndWord();
        return FWords;
    }

private:
    enum class TQuote { None, Single, Double };

    void EndWord() {
        // A run of blanks leaves both conditions false, so repeated blanks never produce empty
        // words.
        if (FInWord || !FWord.isEmpty())
            FWords.append(FWord);
        FWord.clear();
        FInWord = false;
    }

    QStringList FWords;
    QString FWord;
    bool FInWord = false;
    TQuote FQuote = TQuote::None;
};

// Characters a POSIX shell leaves alone: ASCII letters, digits and the listed punctuation. Beyond
// ASCII, anything but spaces, control and format characters.
bool IsPlain(QChar c) {
    if (c.unicode() > 127)
        return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    return c.isLetterOrNumber() || QStringLiteral("-_./=:,+@%").contains(c);
}

} // namespace

QStringList ShellWords::Split(const QString& prefix, const QString& target, const QString& suffix) {
    TSplitter s;
    s.Feed(prefix);
    s.FeedTarget(target);
    s.Feed(suffix);
    return s.Finish();
}

QString ShellWords::Quote(const QString& word) {
    // An empty word is always quoted, since nothing else could stand for it: Quote("") gives ''.
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), IsPlain))
        return word;
    return QuoteAlways(word);
}

QString ShellWords::QuoteAlways(const QString& word) {
    QString quoted = word;
    // A quote cannot occur inside single quotes, so each one closes the quote, adds an escaped
    // quote and reopens: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString ShellWords::Join(const QStringList& words) {
    QStringList out;
    out.reserve(words.size());
    for (const QString& w : words)
        out.append(Quote(w));
    return out.join(u' ');
}
