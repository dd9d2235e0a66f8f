#include "entries/ListFile.h"

#include "entries/ListRecord.h"
#include "entries/StdEntry.h"
#include "merge/ListSnapshot.h"
#include "services/IconService.h"
#include "services/PlatformServices.h"
#include "tree/StdTree.h"
#include "util/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

const QString KeyKurzInfo = QStringLiteral("KurzInfo=");
const QString KeyArt = QStringLiteral("Art     =");
const QString KeyName = QStringLiteral("Name    =");
const QString KeyPfad = QStringLiteral("Pfad    =");
const QString KeyFileList = QStringLiteral("FileList=");
const QString KeyStartPar = QStringLiteral("StartPar=");
const QString KeyStartDir = QStringLiteral("StartDir=");
const QString KeyFileFilt = QStringLiteral("FileFilt=");
const QString KeyIconName = QStringLiteral("IconName=");
const QString KeyMemo = QStringLiteral("Memo    =");
const QString KeyEndEntry = QStringLiteral("*EndEntry");

// Integer conversion as the stored files expect it: leading blanks, a sign, decimal or
// "$"/"0x" hexadecimal digits, nothing after them, within 32 bits.
bool StrToInt(QStringView s, int& value) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        negative = s.at(i++) == u'-';
    int base = 10;
    if (i < s.size() && s.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        v = v * base + digit;
        if (v > 0xFFFFFFFFLL)
            return false;
    }
    v = negative ? -v : v;
    if (base == 10 && (v > INT_MAX || v < INT_MIN))
        return false;
    value = int(v);
    return true;
}

QString ReadError(const QString& file, int line, const QString& value, const QString& key) {
    return QStringLiteral(
               "Die Liste \"%1\" konnte nur bis Zeile %2 gelesen werden: \"%3\" ist kein gültiger "
               "Wert für \"%4\".\r\nDie Liste wird schreibgeschützt angezeigt und nicht gespeichert.")
        .arg(file)
        .arg(line)
        .arg(value, key);
}

// The fields of the record being read.
struct TRecord {
    QString Label, Name, Pfad, StartPar, StartDir, IconName, FileList, FileFilt;
    int Art = 0;
    int FileFiltLine = 0;

    void Reset(const QString& label) {
        *this = TRecord();
        Label = label;
    }
};

} // namespace

TListFile::TListFile(TStdTree& tree, const IAssociationLookup& associations)
    : FTree(tree), FAssociations(associations) {}

QString TListFile::DisplayNameOf(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.startsWith(QLatin1String("Std-"), Qt::CaseInsensitive))
        name.remove(0, 4);
    return name;
}

TListReadResult TListFile::ReadListFile(const QString& path, const QString& fileName,
                                        const QString& displayName, bool schreiben) {
    TListReadResult result;
    const QString fullName = path + fileName;
    TextFile::TLineReader lines;
    TFileStamp stamp;
    if (!lines.Open(fullName, &result.Error, &stamp))
        return result;

    TNodeTree& tree = FTree.Tree();
    TTreeUpdate bracket(tree);
    TTreeNode* root = tree.AddChild(nullptr, displayName);
    TStdEntry* rootEntry = FTree.BindEntry(root, displayName, artListe, QString(), QString(), fileName, path);
    rootEntry->Liste()->FModifiziert = false;
    rootEntry->Liste()->FSchreiben = schreiben;
    rootEntry->Liste()->FDatei = stamp;
    result.Root = root;

    TTreeNode* last = root;
    TTreeNode* parent = nullptr;
    TRecord rec;
    QStringList note;
    // Keys and records are taken while each record is fresh: the snapshot of what was read
    // costs little then. keyAt[level] is the key of the last node read on that level.
    const bool keyed = FKeepsBasis || FIndex;
    std::vector<TListSnapshot::TItem> items; // the snapshot to keep: 24 bytes an entry
    if (FIndex)
        FIndex->clear();
    const auto keep = [&](const TTreeNode* node, quint64 key, const TRecordHash& hash) {
        if (FKeepsBasis)
            items.push_back({key, hash});
        if (FIndex)
            FIndex->push_back({node, key, hash});
    };
    if (keyed)
        keep(root, 0, {}); // its record is complete at the end
    std::vector<quint64> keyAt{0};
    const auto fail = [&](int line, const QString& value, const QString& key) {
        result.Error = ReadError(fullName, line, value, key);
        rootEntry->Liste()->FLeseFehler = true;
        rootEntry->Liste()->FSchreiben = false;
        return result;
    };

    // Entries of one folder mostly share their folder and program values: equal values
    // share one string.
    QString lastPfad, lastStartDir, lastIconName, lastFileList;
    const auto shared = [](QStringView value, QString& last) {
        if (value != last)
            last = value.toString();
        return last;
    };
    QStringView line;
    for (int lineNo = 1; lines.Next(line); ++lineNo) {
        if (line.size() <= 8)
            continue;
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == u' ')
            ++blanks;
        if (blanks == line.size())
            continue;
        const int n = int(1 + blanks);
        const QStringView key = line.mid(blanks, 9);
        const QStringView value = line.mid(blanks + 9);

        if (key == KeyKurzInfo) {
            if (n <= 1) {
                parent = root;
            } else if (n == last->Level()) {
                parent = last->Parent();
            } else if (n > last->Level()) {
                parent = last;
            } else {
                while (last->Level() > n)
                    last = last->Parent();
                parent = last->Parent();
            }
            rec.Reset(value.toString());
        } else if (key == KeyMemo) {
            note.append(value.toString());
        } else if (key == KeyArt) {
            int art = 0;
            // Only a value that is no number breaks the reading; a number that names no kind is
            // an entry of unknown kind, kept and written back as it was.
            if (!StrToInt(value, art))
                return fail(lineNo, value.toString(), QStringLiteral("Art"));
            rec.Art = art;
        } else if (key == KeyName) {
            rec.Name = value.toString();
        } else if (key == KeyPfad) {
            rec.Pfad = shared(value, lastPfad);
        } else if (key == KeyStartDir) {
            rec.StartDir = shared(value, lastStartDir);
        } else if (key == KeyStartPar) {
            rec.StartPar = value.toString();
        } else if (key == KeyIconName) {
            rec.IconName = shared(value, lastIconName);
        } else if (key == KeyFileList) {
            rec.FileList = shared(value, lastFileList);
        } else if (key == KeyFileFilt) {
            rec.FileFilt = value.toString();
            rec.FileFiltLine = lineNo;
        } else if (key == KeyEndEntry) {
            if (!parent) {
                rootEntry->InitLines(note);
                if (!rec.IconName.isEmpty()) {
                    rootEntry->InitIconName(rec.IconName);
                    FTree.Icons().SetIcon(*rootEntry);
                }
            } else {
                TTreeNode* node = tree.AddChild(parent, rec.Label);
                if (rec.Art == artVerknuepftesProgramm) {
                    rec.FileList = rec.Name;
                    QString command;
                    rec.Name = FAssociations.GetAssociatedProgram(rec.FileList, command, rec.StartPar);
                    if (!rec.Name.isEmpty()) {
                        rec.Pfad = rec.FileList + u'|' + ExtractFilePath(rec.Name);
                        rec.Name = ExtractFileName(rec.Name);
                    } else {
                        rec.Pfad = rec.FileList + u'|';
                    }
                }
                TStdEntry* e =
                    FTree.BindEntry(node, rec.Label, rec.Art, rec.IconName, rec.FileList, rec.Name, rec.Pfad);
                e->InitLines(note);
                e->InitExe(rec.StartPar, rec.StartDir);
                if (e->Dir()) {
                    const QString flags = rec.FileFilt + QStringLiteral("0000");
                    for (int k = 0; k < 4; ++k)
                        if (flags.at(k) < u'0' || flags.at(k) > u'9')
                            return fail(rec.FileFiltLine ? rec.FileFiltLine : lineNo, rec.FileFilt,
                                        QStringLiteral("FileFilt"));
                    TDataSpezDir dir;
                    dir.FAuswahlDrehen = flags.at(0) != u'0';
                    dir.FIncludeDir = flags.at(1) != u'0';
                    dir.FIncludeHidden = flags.at(2) != u'0';
                    dir.FIncludeSystem = flags.at(3) != u'0';
                    e->InitDir(dir);
                    node->SetForceButtons(true);
                }
                if (keyed) {
                    const size_t level = size_t(node->Level());
                    const quint64 key = ListKeys::ChildKey(keyAt[level - 1], *node);
                    keyAt.resize(level + 1);
                    keyAt[level] = key;
                    keep(node, key, ListKeys::HashRecord(*node, false, true));
                }
                last = node;
            }
            note.clear();
        }
    }
    if (!lines.Error().isEmpty()) {
        result.Error = lines.Error() +
                       QStringLiteral("\r\nDie Liste wird schreibgeschützt angezeigt und nicht gespeichert.");
        rootEntry->Liste()->FLeseFehler = true;
        rootEntry->Liste()->FSchreiben = false;
        return result;
    }
    // The version read: every byte counted and hashed on the way.
    TFileStamp& read = rootEntry->Liste()->FDatei;
    read.HashKnown = lines.ContentHash(read.Hash, read.Size);
    if (keyed) {
        // Twins (siblings of one label and kind class) have one key as read: only a walk
        // that counts them in their order tells them apart.
        const TRecordHash rootHash = ListKeys::HashRecord(*root, true, true);
        bool twins = false;
        if (FKeepsBasis) {
            items.front().Hash = rootHash;
            std::shared_ptr<const TListSnapshot> basis = TListSnapshot::Of(std::move(items));
            twins = !basis;
            rootEntry->Liste()->FBasis = basis ? basis : TListSnapshot::Of(*root);
        } else {
            std::vector<quint64> keys;
            keys.reserve(FIndex->size());
            for (const ListKeys::TKeyed& k : *FIndex)
                keys.push_back(k.Key);
            std::sort(keys.begin(), keys.end());
            twins = std::adjacent_find(keys.begin(), keys.end()) != keys.end();
        }
        if (FIndex && twins)
            FIndex->clear();
        else if (FIndex)
            FIndex->front().Hash = rootHash;
    }
    result.Complete = true;
    return result;
}

namespace {

// Appends to a QString with the interface of TextFile::TBuilder.
struct TStringSink {
    QString& Out;
    void Append(QStringView s) { Out += s; }
    void AppendAscii(QLatin1StringView s) { Out += s; }
    void AppendBlanks(qsizetype n) { Out += QString(n, u' '); }
    bool AppendLine(qsizetype indent, QLatin1StringView key, QStringView value) {
        for (const QChar c : value)
            if (c == u'\r' || c == u'\n')
                return false;
        AppendBlanks(indent);
        Out += key;
        Out += value;
        Out += QLatin1StringView("\r\n");
        return true;
    }
};

// TStdEntry::IsOneLineLabel without the character table: the control characters are
// U+0000..U+001F and U+007F..U+009F.
bool IsOneLine(QStringView label) {
    for (const QChar c : label)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return false;
    return true;
}

// The first value that cannot go on its line: the list is not written.
struct TRefusal {
    const TStdEntry* Entry = nullptr;
    QLatin1StringView Key;
};

QString RefusalText(const TRefusal& r) {
    return QStringLiteral("Der Wert \"%1\" des Eintrags \"%2\" enthält einen Zeilenumbruch, den die "
                          "Listendatei nicht aufnehmen kann.")
        .arg(QString(r.Key).remove(u'=').trimmed(), r.Entry->korPath());
}

// Appends the record of `node`; false, with `refusal` set, when a value holds a line break.
template <typename Sink>
bool WriteRecord(const TTreeNode* node, bool rootMode, Sink& out, TRefusal& refusal) {
    const TStdEntry* e = node->Entry();
    if (!e || e->IsTemp())
        return true;
    const qsizetype indent = node->Level() >= 2 ? node->Level() - 1 : 0;
    // Values that cannot hold a line break (labels, kinds, flags, the end line).
    const auto put = [&](QLatin1StringView key, QStringView value) { out.AppendLine(indent, key, value); };

    if (!rootMode) {
        // Labels are kept free of control characters where they are set; this is the last guard.
        if (IsOneLine(e->KurzInfo()))
            put(QLatin1StringView("KurzInfo="), e->KurzInfo());
        else
            put(QLatin1StringView("KurzInfo="), TStdEntry::OneLineLabel(e->KurzInfo()));
        // Any int, also one of an unknown kind: at most a sign and ten digits.
        char16_t digits[11];
        qsizetype n = 0;
        const qint64 art = e->Art();
        for (qint64 v = art < 0 ? -art : art;; v /= 10) {
            digits[10 - n++] = char16_t(u'0' + v % 10);
            if (v < 10)
                break;
        }
        if (art < 0)
            digits[10 - n++] = u'-';
        put(QLatin1StringView("Art     ="), QStringView(digits + 11 - n, n));
    }
    // A line break would turn into records of their own when read back.
    ListRecord::ForEachValue(*e, rootMode, [&](QLatin1StringView key, QStringView value) {
        if (!refusal.Entry && !out.AppendLine(indent, key, value))
            refusal = {e, key};
    });
    if (refusal.Entry)
        return false;
    // The note as one text split at every line end: a line holding line ends becomes several.
    for (const QString& line : e->Lines()) {
        if (out.AppendLine(indent, QLatin1StringView("Memo    ="), line))
            continue;
        for (const QString& part : TextFile::SplitLines(line + QLatin1String("\r\n")))
            put(QLatin1StringView("Memo    ="), part);
    }
    put(QLatin1StringView("*EndEntry-----------------------"), QStringView());
    return true;
}

// Calls `visit(node, rootMode)` for the root and every stored node below it, in file order,
// until a visit answers false.
template <typename Visit> void ForEachStored(const TTreeNode* root, Visit visit) {
    if (!visit(root, true))
        return;
    std::vector<const TTreeNode*> pending;
    for (int i = root->ChildCount() - 1; i >= 0; --i)
        pending.push_back(root->Child(i));
    while (!pending.empty()) {
        const TTreeNode* n = pending.back();
        pending.pop_back();
        // Temporary nodes write nothing, and neither do their descendants.
        if (n->Entry() && n->Entry()->IsTemp())
            continue;
        if (!visit(n, false))
            return;
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            pending.push_back(n->Child(i));
    }
}

// Writes the whole list in one pass; false, with the text of the refusal in `error`, when a
// value would not stay on its line.
template <typename Sink> bool WriteTree(const TTreeNode* root, Sink& out, QString* error) {
    TRefusal refusal;
    ForEachStored(root,
                  [&](const TTreeNode* n, bool rootMode) { return WriteRecord(n, rootMode, out, refusal); });
    if (refusal.Entry && error)
        *error = RefusalText(refusal);
    return !refusal.Entry;
}

} // namespace

bool TListFile::WriteEntryLines(const TTreeNode* node, bool rootMode, QString& out) {
    QString record;
    TStringSink sink{record};
    TRefusal refusal;
    if (!WriteRecord(node, rootMode, sink, refusal))
        return false;
    out += record;
    return true;
}

QString TListFile::WriteEntryText(const TTreeNode* root, QString* error) {
    QString out;
    TStringSink sink{out};
    return WriteTree(root, sink, error) ? out : QString();
}

QStringList TListFile::WriteEntryTree(const TTreeNode* root, QString* error) {
    return TextFile::SplitLines(WriteEntryText(root, error));
}

bool TListFile::SaveListFile(const TTreeNode* root, const QString& fileName, QString* error,
                             const SafeFile::TWriteOptions& options) {
    const TStdEntry* e = root ? root->Entry() : nullptr;
    if (e && e->Liste() && e->Liste()->FLeseFehler) {
        if (error)
            *error = QStringLiteral("Die Liste \"%1\" wurde nicht vollständig gelesen und wird deshalb nicht "
                                    "gespeichert.")
                         .arg(fileName);
        return false;
    }
    // The file it replaces tells the size to expect.
    TextFile::TBuilder bytes(QFileInfo(fileName).size() + (1 << 16));
    // A value with a line break would come back as other records: nothing is written.
    if (QString why; !WriteTree(root, bytes, &why)) {
        if (error)
            *error =
                QStringLiteral("Die Liste \"%1\" wurde nicht gespeichert: %2\r\nDie bisherige Datei bleibt "
                               "unverändert.")
                    .arg(fileName, why);
        return false;
    }
    return TextFile::WriteBytes(fileName, bytes.Finish(), error, options);
}
