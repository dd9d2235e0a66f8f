/*
 * Checks the two command-line helpers of TShortcutResolver with data-driven Qt tests. SplitExec
 * turns an Exec line into argument words, and JoinShellWords quotes a word list into one shell
 * string. Each _data slot fills a table whose rows QTest feeds one at a time into the test slot of
 * the same name. The join test does not compare against a fixed expected string; it lets a real
 * /bin/sh parse the result instead.
 */
#include "shortcuts/ShortcutResolver.h"

#include <QProcess>
#include <QTest>

class TestExecLine : public QObject {
    Q_OBJECT

private slots:
    void splitExec_data();
    void splitExec();
    void joinShellWords_data();
    void joinShellWords();
};

void TestExecLine::splitExec_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("plain") << "prog -a b" << QStringList{"prog", "-a", "b"};
    QTest::newRow("blanks and tabs") << "  prog\t -a   b  " << QStringList{"prog", "-a", "b"};
    QTest::newRow("quoted program with blanks")
        << "\"/opt/Mein Programm/run\" --x" << QStringList{"/opt/Mein Programm/run", "--x"};
    // The file and URL codes are dropped rather than replaced, so only "-v" is left after "prog".
    QTest::newRow("file and URL codes vanish") << "prog %f %F %u %U -v" << QStringList{"prog", "-v"};
    QTest::newRow("deprecated and unknown codes vanish")
        << "prog %d %D %n %N %v %m %z" << QStringList{"prog"};
    // A code inside a word removes only its two characters and keeps the rest, so "--datei=%f"
    // becomes "--datei=".
    QTest::newRow("code inside a word") << "prog --datei=%f" << QStringList{"prog", "--datei="};
    // "%%" gives one literal percent sign and the result is not scanned again, so "%%f" stays as
    // "%f" instead of vanishing like %f.
    QTest::newRow("percent sign") << "prog 100%% %%f" << QStringList{"prog", "100%", "%f"};
    QTest::newRow("icon, name, location without entry") << "prog %i %c %k" << QStringList{"prog"};
    // Inside double quotes a backslash escapes only ", $, ` and another backslash; before any
    // other character it is kept, so "e\f" yields e\f.
    QTest::newRow("escapes in double quotes")
        << R"(prog "a \"b\"" "\$HOME" "\`x\`" "c\\d" "e\f")"
        << QStringList{"prog", "a \"b\"", "$HOME", "`x`", "c\\d", "e\\f"};
    QTest::newRow("single quotes") << "prog 'a \"b\" $c' d" << QStringList{"prog", "a \"b\" $c", "d"};
    QTest::newRow("backslash outside quotes") << "prog a\\ b" << QStringList{"prog", "a b"};
    QTest::newRow("empty quoted argument") << "prog \"\" x" << QStringList{"prog", "", "x"};
    // Quoted and unquoted pieces with no blank between them join into a single word, so three
    // pieces give "ab cd".
    QTest::newRow("adjacent quoted parts") << "prog a\"b c\"'d'" << QStringList{"prog", "ab cd"};
    // An unclosed quote makes the whole line fail with an empty list, not a partial split.
    QTest::newRow("open double quote") << "\"prog --x" << QStringList();
    QTest::newRow("open single quote") << "prog 'x" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestExecLine::splitExec() {
    QFETCH(QString, exec);
    QFETCH(QStringList, args);
    QCOMPARE(TShortcutResolver::SplitExec(exec), args);
}

void TestExecLine::joinShellWords_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("plain") << QStringList{"-v", "datei.txt", "--x=1", "a,b:c@d+e%f"};
    QTest::newRow("blanks") << QStringList{"a b", " ", "tab\there", "zwei\nZeilen"};
    QTest::newRow("quotes") << QStringList{"it's", "\"x\"", "'", "''", "a'b\"c"};
    QTest::newRow("leading dash") << QStringList{"-n", "-e", "--"};
    QTest::newRow("expansions") << QStringList{"$HOME", "${x}", "`id`", "$(id)", "~",
                                               "~/x",   "a*",   "?",    "[ab]"};
    QTest::newRow("operators") << QStringList{"a;b", "a|b",   "a&b", "<x", ">y",
                                              "(z)", "{a,b}", "!x",  "#c", "a=b c"};
    QTest::newRow("backslashes") << QStringList{"a\\b", "\\", "C:\\Programme\\x.exe"};
    QTest::newRow("empty arguments") << QStringList{"", "x", ""};
    QTest::newRow("umlauts") << QStringList{"Grüße", "Ärger über ß"};
}

// The joined string must give the same words back in a real POSIX shell.
void TestExecLine::joinShellWords() {
    QFETCH(QStringList, args);
    const QString joined = TShortcutResolver::JoinShellWords(args);
    QProcess sh;
    // printf repeats its format once per remaining argument, so each word the shell parses out of
    // the joined text comes back followed by a NUL byte.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + joined});
    QVERIFY(sh.waitForFinished());
    QCOMPARE(sh.exitCode(), 0);
    // Splitting on NUL leaves one empty piece after the last terminator, which removeLast drops;
    // empty words in the middle stay, so the "empty arguments" row is really checked.
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    QCOMPARE(words, args);
    // The empty list is checked without the shell: with no words, printf would still print its
    // format once and yield one empty word.
    QCOMPARE(TShortcutResolver::JoinShellWords({}), QString());
}

QTEST_GUILESS_MAIN(TestExecLine)
#include "tst_execline.moc"
