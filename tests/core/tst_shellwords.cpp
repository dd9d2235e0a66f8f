#include "launch/ShellWords.h"

#include <QtTest>

class TstShellWords : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void targetStaysOneArgument_data();
    void targetStaysOneArgument();
    void quoteRoundTrip_data();
    void quoteRoundTrip();
};

void TstShellWords::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << " \t " << QStringList();
    QTest::newRow("blanks separate") << "  -a  b\tc " << QStringList{"-a", "b", "c"};
    QTest::newRow("single quotes are literal") << "'a \"b\" \\c $d'" << QStringList{"a \"b\" \\c $d"};
    QTest::newRow("double quotes keep blanks") << "\"a b\" c" << QStringList{"a b", "c"};
    QTest::newRow("escapes in double quotes") << "\"\\\" \\\\ \\$ \\` \\n\"" << QStringList{"\" \\ $ ` \\n"};
    QTest::newRow("backslash outside quotes") << "a\\ b \\'c" << QStringList{"a b", "'c"};
    QTest::newRow("empty quotes are a word") << "'' \"\"" << QStringList{"", ""};
    QTest::newRow("glued quoting") << "--x='a b'\"c\"d" << QStringList{"--x=a bcd"};
    QTest::newRow("no expansion") << "$HOME ~ *.txt a;b `x`"
                                  << QStringList{"$HOME", "~", "*.txt", "a;b", "`x`"};
    QTest::newRow("open quote closes at the end") << "-o \"a b" << QStringList{"-o", "a b"};
    QTest::newRow("trailing backslash stays") << "a\\" << QStringList{"a\\"};
}

void TstShellWords::split() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(ShellWords::Split(text), words);
}

void TstShellWords::targetStaysOneArgument_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("words"); // <t> is the target

    QTest::newRow("alone") << ""
                           << "" << QStringList{"<t>"};
    QTest::newRow("separate words") << "-a "
                                    << " -b" << QStringList{"-a", "<t>", "-b"};
    QTest::newRow("glued to an option") << "--file="
                                        << "" << QStringList{"--file", "<t>"};
    QTest::newRow("inside a quoted word") << "/select,\""
                                          << "\",/e" << QStringList{"/select,", "<t>", ",/e"};
    QTest::newRow("inside a shell script") << "-c \"editor "
                                           << "; true\"" << QStringList{"-c", "editor ", "<t>", "; true"};
    QTest::newRow("between single quotes") << "'"
                                           << "'" << QStringList{"<t>"};
    QTest::newRow("quote left open by the prefix") << "-o \""
                                                   << "" << QStringList{"-o", "<t>"};
    QTest::newRow("backslash ending the prefix") << "x\\"
                                                 << "" << QStringList{"x\\", "<t>"};
}

void TstShellWords::targetStaysOneArgument() {
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QStringList, words);
    for (const QString target :
         {"/home/anna/a b.txt", "-rf", "it's \"quoted\"", "$HOME;ls `x` \\n *", "a\tb\nc"}) {
        QStringList expected = words;
        expected.replaceInStrings("<t>", target);
        QCOMPARE(ShellWords::Split(prefix, target, suffix), expected);
    }
}

void TstShellWords::quoteRoundTrip_data() {
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << QStringList{"--new-window", "/usr/bin/x", "a=b,c:d"};
    QTest::newRow("special") << QStringList{"a b", "it's", "\"q\"", "$x", "a;b", "\\", "", "ä ö", "*"};
}

void TstShellWords::quoteRoundTrip() {
    QFETCH(QStringList, words);
    QCOMPARE(ShellWords::Split(ShellWords::Join(words)), words);
    QCOMPARE(ShellWords::Quote("--new-window"), QStringLiteral("--new-window"));
}

QTEST_GUILESS_MAIN(TstShellWords)
#include "tst_shellwords.moc"
