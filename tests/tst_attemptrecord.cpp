// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/AttemptRecord.h"

#include <QObject>
#include <QTest>

// A click on a row: 'O' make, 'X' miss, '~' undo. An undo with no mark to take
// back leaves the record as it was.
static QString click(const QString &record, QChar command, const QString &metric)
{
    if (command == QLatin1Char('~'))
        return AttemptRecord::afterUndo(record).value_or(record);
    // A make or miss also takes the bar's metric centimetres, which decide whether the mark joins
    // the current group or opens a new one. An undo never reads the metric.
    return AttemptRecord::afterMark(record, command, metric);
}

static QString clicks(QString record, const QString &commands, const QString &metric)
{
    // Commands apply left to right, each to the record the one before left, all at the same
    // metric.
    for (QChar command : commands)
        record = click(record, command, metric);
    return record;
}

class TestAttemptRecord : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void undoClickByClick_data();
    void undoClickByClick();
    void stateTable_data();
    void stateTable();
    void groupHeader_data();
    void groupHeader();
    void edgeCases_data();
    void edgeCases();
    void parts_data();
    void parts();
};

void TestAttemptRecord::workedExample()
{
    // Added at 11-6 (350.52 cm), later edited in place to 12 (365.76 cm).
    struct Step
    {
        QChar command;
        const char *metric;
        const char *expected;
    };
    // 11-6 is 138 inches, or 350.52 cm, so the first two marks follow the opening height directly.
    // At 365.76 cm the bar has moved, so a group headed (366) opens and the next marks join it.
    // The last step undoes only the O.
    const Step steps[] = {
        {QLatin1Char('X'), "350.52", "11-6X"},
        {QLatin1Char('O'), "350.52", "11-6XO"},
        {QLatin1Char('X'), "365.76", "11-6XO (366) X"},
        {QLatin1Char('X'), "365.76", "11-6XO (366) XX"},
        {QLatin1Char('O'), "365.76", "11-6XO (366) XXO"},
        {QLatin1Char('~'), "365.76", "11-6XO (366) XX"},
    };
    // The record starts as the opening height the vaulter was added at.
    QString record = QStringLiteral("11-6");
    for (const Step &step : steps) {
        record = click(record, step.command, QString::fromLatin1(step.metric));
        QCOMPARE(record, QString::fromLatin1(step.expected));
    }
}

void TestAttemptRecord::undoClickByClick_data()
{
    // Every row starts from 11-6XO (366) X and applies this many undos in turn.
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("1: the X, and the header of its group") << 1 << "11-6XO";
    QTest::newRow("2: the O") << 2 << "11-6X";
    QTest::newRow("3: the first X") << 3 << "11-6";
    QTest::newRow("4: no mark left, the opening height stays") << 4 << "11-6";
    QTest::newRow("5") << 5 << "11-6";
    QTest::newRow("12") << 12 << "11-6";
    // clang-format on
}

void TestAttemptRecord::undoClickByClick()
{
    QFETCH(int, undos);
    QFETCH(QString, expected);

    QString record = QStringLiteral("11-6XO (366) X");
    // The metric is left empty because click hands it only to afterMark.
    for (int k = 0; k < undos; ++k)
        record = click(record, QLatin1Char('~'), QString());
    QCOMPARE(record, expected);
    // Only an undo that took a mark back gives a record.
    QCOMPARE(AttemptRecord::afterUndo(record).has_value(), undos < 3);
}

void TestAttemptRecord::stateTable_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QChar>("command");
    QTest::addColumn<QString>("expected");

    // Each row is one command on one record at a bar of 381 cm, the bar 12-6 names, so marks after
    // 12-6 join the opening height until an O ends it.
    const QChar make = QLatin1Char('O');
    const QChar miss = QLatin1Char('X');
    const QChar undo = QLatin1Char('~');

    // CentimetresColumn is 381 in every row.
    // clang-format off
    QTest::newRow("empty, make") << "" << make << " (381) O";
    QTest::newRow("empty, miss") << "" << miss << " (381) X";
    QTest::newRow("empty, undo") << "" << undo << "";

    // After an O, the next mark opens a new group even at the same bar.
    QTest::newRow("ends in O, make") << "12-6XO" << make << "12-6XO (381) O";
    QTest::newRow("ends in O, miss") << "12-6XO" << miss << "12-6XO (381) X";
    QTest::newRow("ends in O, undo") << "12-6XO" << undo << "12-6X";
    QTest::newRow("group ends in O, miss") << "12-6O (381) XO" << miss << "12-6O (381) XO (381) X";

    // A bare header keeps its trailing blank only until a mark joins it; the mark then follows the
    // bracket directly.
    QTest::newRow("ends in ), make") << "12-6O (381) " << make << "12-6O (381)O";
    QTest::newRow("ends in ), miss") << "12-6O (381) " << miss << "12-6O (381)X";
    QTest::newRow("ends in ), undo") << "12-6O (381) " << undo << "12-6O";

    QTest::newRow("ends in X, make") << "12-6XX" << make << "12-6XXO";
    QTest::newRow("ends in X, miss") << "12-6XX" << miss << "12-6XXX";
    QTest::newRow("ends in X, undo") << "12-6XX" << undo << "12-6X";
    QTest::newRow("opening text, make") << "12-6" << make << "12-6O";
    QTest::newRow("opening text, miss") << "12-6" << miss << "12-6X";
    QTest::newRow("opening text, undo") << "12-6" << undo << "12-6";
    // Undo takes back the last mark (R as well as O and X), and a group's header goes with its
    // last mark.
    QTest::newRow("ends in R, undo") << "12-6XR" << undo << "12-6X";
    QTest::newRow("last mark of a group, undo") << "12-6O (381) X" << undo << "12-6O";
    QTest::newRow("last mark of a four-digit group, undo") << "9-0O (2926) O" << undo << "9-0O";
    QTest::newRow("last mark of the only group, undo") << " (381) O" << undo << "";
    QTest::newRow("a group's second mark, undo") << "12-6O (381) XO" << undo << "12-6O (381) X";
    QTest::newRow("a bare header left by an older version, undo") << "12-6O (381) " << undo << "12-6O";
    // A bracket in the opening text is not a header, so it stays; undo removes only marks.
    QTest::newRow("a bracket of the opening text stays") << "12)X" << undo << "12)";
    // An emoji is two UTF-16 units and is no mark, so the record comes back unchanged.
    QTest::newRow("emoji, undo") << "12\U0001F600" << undo << "12\U0001F600";
    QTest::newRow("emoji alone, undo") << "\U0001F600" << undo << "\U0001F600";
    // clang-format on
}

void TestAttemptRecord::stateTable()
{
    QFETCH(QString, record);
    QFETCH(QChar, command);
    QFETCH(QString, expected);

    // The metric 381 is the bar in every row of the table.
    QCOMPARE(click(record, command, QStringLiteral("381")), expected);
}

void TestAttemptRecord::groupHeader_data()
{
    // The header is the metric rounded half to even to whole centimetres, in brackets after a
    // blank. Empty or unreadable text gives 0, and a leading blank is still read.
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("half up to even") << "335.5" << " (336)";
    QTest::newRow("half down to even") << "336.5" << " (336)";
    QTest::newRow("down") << "335.28" << " (335)";
    QTest::newRow("up") << "365.76" << " (366)";
    QTest::newRow("whole") << "381" << " (381)";
    QTest::newRow("two digits") << "95" << " (95)";
    QTest::newRow("empty") << "" << " (0)";
    QTest::newRow("not a number") << "abc" << " (0)";
    QTest::newRow("signed form") << " 365.76" << " (366)";
    // clang-format on
}

void TestAttemptRecord::groupHeader()
{
    QFETCH(QString, metric);
    QFETCH(QString, expected);

    QCOMPARE(AttemptRecord::groupHeader(metric), expected);
    // The same header is what a mark on an empty record writes.
    QCOMPARE(AttemptRecord::afterMark(QString(), QLatin1Char('X'), metric),
             expected + QStringLiteral(" X"));
}

void TestAttemptRecord::edgeCases_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("no start height, make") << "" << "365.76" << "O" << " (366) O";
    // With no opening height, the second mark opens a second group at the same bar because the O
    // ended the first one. The first header's leading blank is gone once the record is trimmed for
    // the mark.
    QTest::newRow("no start height, make then miss")
        << "" << "365.76" << "OX" << "(366) O (366) X";
    // A mark belongs to the bar it was made at: a moved bar opens a new group.
    QTest::newRow("moved up after a miss") << "11-6X" << "365.76" << "O" << "11-6X (366) O";
    QTest::newRow("bar raised before the first jump") << "12-6" << "396.24" << "X" << "12-6 (396) X";
    QTest::newRow("bar raised in a group") << "11-6XO (366) X" << "381" << "X"
                                           << "11-6XO (366) X (381) X";
    // 381.3 rounds to 381, the bar 12-6 names, so the miss joins the opening height.
    QTest::newRow("same whole centimetres, same group") << "12-6X" << "381.3" << "X" << "12-6XX";
    // 10'6" is 126 inches, or 320.04 cm, so the quote form names the same bar as the metric.
    QTest::newRow("new forms name the same bar") << "10'6\"X" << "320.04" << "O" << "10'6\"XO";
    // Opening text that reads as no height cannot match the bar, so the next mark opens a group.
    QTest::newRow("opening text no height") << "abcX" << "300" << "X" << "abcX (300) X";
    // Misses are not counted: a fifth X is written like the others.
    QTest::newRow("four misses") << "11-6" << "350.52" << "XXXX" << "11-6XXXX";
    QTest::newRow("a fifth miss") << "11-6" << "350.52" << "XXXXX" << "11-6XXXXX";
    QTest::newRow("miss after an undo left a header")
        << "11-6XO (366) " << "365.76" << "X" << "11-6XO (366)X";
    // A bare header goes whole with the blanks before it, whatever its number of
    // digits; never a mark with it.
    QTest::newRow("two-digit header")
        << "11-6XO (95) " << "95" << "~" << "11-6XO";
    QTest::newRow("two-digit header alone, 1 undo") << "(95) " << "95" << "~" << "";
    QTest::newRow("two-digit header alone, 2 undos") << "(95) " << "95" << "~~" << "";
    QTest::newRow("header of no height keeps the O") << "12-6O (0) " << "" << "~" << "12-6O";
    QTest::newRow("four-digit header") << "12-6O (1000) " << "1000" << "~" << "12-6O";
    // A header with no mark after it goes whole on undo, with or without a blank before it.
    QTest::newRow("five characters ending in )") << "(366)" << "365.76" << "~" << "";
    QTest::newRow("six characters ending in )") << " (366)" << "365.76" << "~" << "";
    // An undo takes back marks only: the opening height is no mark.
    QTest::newRow("two undos then a make, not jumped yet")
        << "12-6" << "381" << "~~O" << "12-6O";
    QTest::newRow("every mark taken back, and one more") << "12-6XO" << "381" << "~~~" << "12-6";
    QTest::newRow("opening height typed with blanks") << "  11-6 " << "350.52" << "~" << "  11-6 ";
    // Records an older version shortened read as they are: nothing is guessed back.
    QTest::newRow("shortened by an older version, undo") << "12-" << "381" << "~" << "12-";
    QTest::newRow("shortened by an older version, make") << "12" << "381" << "O" << "12 (381) O";
    QTest::newRow("header broken by an older version") << "(36" << "365.76" << "~" << "(36";
    // Before a mark, the record loses its leading and trailing blanks, but a tab is kept.
    QTest::newRow("opening blanks go at the first mark")
        << "  11-6 " << "350.52" << "X" << "11-6X";
    QTest::newRow("trim leaves a tab") << "11-6\t" << "350.52" << "X" << "11-6\tX";
    QTest::newRow("blanks only, make") << "   " << "300" << "O" << " (300) O";
    QTest::newRow("blanks only, miss") << "   " << "300" << "X" << " (300) X";
    QTest::newRow("blanks only, undo") << "   " << "300" << "~" << "   ";
    // Blanks and a lone bracket are too short to be a header, so undo leaves them. A
    // three-character header such as (1) counts as one and goes together with its blanks.
    QTest::newRow("short header after blanks, undo") << "    ) " << "300" << "~" << "    ) ";
    QTest::newRow("three-character header after blanks") << "   (1) " << "300" << "~" << "";
    // The undo takes the X together with its header, and the make at 365.76 then opens the group
    // afresh.
    QTest::newRow("undo then make on a fresh group")
        << "11-6XO (366) X" << "365.76" << "~O" << "11-6XO (366) O";
    // clang-format on
}

void TestAttemptRecord::edgeCases()
{
    QFETCH(QString, record);
    QFETCH(QString, metric);
    QFETCH(QString, commands);
    QFETCH(QString, expected);

    QCOMPARE(clicks(record, commands, metric), expected);
}

void TestAttemptRecord::parts_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("current");     // the bar of the part that takes the next mark
    QTest::addColumn<QString>("lastCleared"); // the bar of the part of the last "O"

    // clang-format off
    QTest::newRow("empty") << "" << "none" << "none";
    QTest::newRow("opening text only") << "12-6" << "381" << "none";
    QTest::newRow("cleared the opening height") << "12-6XO" << "381" << "381";
    QTest::newRow("a group after it") << "12-6XO (396) XX" << "396" << "381";
    QTest::newRow("cleared in a group") << "12-6XO (396) XXO" << "396" << "396";
    QTest::newRow("a miss after the clearance") << "12-6O (396) O (411) X" << "411" << "396";
    QTest::newRow("opening text no height") << "abcO" << "none" << "none";
    // A broken header left by undos has no bar of its own, yet the O before it still counts as
    // cleared at 381.
    QTest::newRow("a header left by undos") << "12-6O (39" << "none" << "381";
    // clang-format on
}

void TestAttemptRecord::parts()
{
    QFETCH(QString, record);
    QFETCH(QString, current);
    QFETCH(QString, lastCleared);

    // QString::number prints whole centimetres without decimals, so the bar 381 compares as the
    // text 381.
    auto bar = [](const AttemptRecord::RecordPart &part) {
        const std::optional<double> centimetres = part.centimetres();
        return centimetres ? QString::number(*centimetres) : QStringLiteral("none");
    };
    QCOMPARE(bar(AttemptRecord::currentPart(record)), current);
    QCOMPARE(bar(AttemptRecord::lastClearedPart(record)), lastCleared);
}

// No QApplication is needed, because every test here works on strings alone.
QTEST_APPLESS_MAIN(TestAttemptRecord)
#include "tst_attemptrecord.moc"
