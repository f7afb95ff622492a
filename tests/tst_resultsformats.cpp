// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsCsv.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "results/ResultsHtml.h"
#include "results/ResultsJson.h"
#include "results/Standings.h"
#include "results/StandingsHtml.h"

#include "grading/GradeFactors.h"
#include "sheet/MeetSheet.h"
#include "support/VaulterRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

// A name no results file may garble: a comma, quotes, a line break, Greek and Chinese.
const QString AwkwardName = QStringLiteral("Smith, \"Jr\"\nΣωκράτης 李小龍");
// Angle brackets and a script element: any HTML writer that copies text into the page unescaped
// would insert a live tag, which the tag scan in htmlEscapesEveryText catches.
const QString ScriptName = QStringLiteral("<script>alert(1)</script>");

// Every test grades with the factors that fillDefaults gives, so the expected graded heights and
// percentages below assume those tables.
GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

QDateTime generatedAt()
{
    // The fixed offset of 3600 seconds is one hour east of UTC, which is why the timestamp reads
    // back as +01:00 rather than Z.
    return QDateTime(QDate(2010, 12, 5), QTime(18, 30), QTimeZone(3600));
}

// Ann leads; the awkward name is second and needs 398 cm to lead; Cid has no height.
ResultsDocument sampleDocument(const QString &factorsLine = QString())
{
    // Rows go in out of placing order, so the tests also check that the encoders sort rather than
    // keep sheet order. The awkward name's percentage follows the same rule as Ann's: 381 x 1 /
    // 620 = 61.45, shown as 61.5.
    MeetSheet sheet;
    appendVaulter(sheet, AwkwardName, QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    appendVaulter(sheet, QStringLiteral("Cid"), QStringLiteral("W40"), QString(),
                  QStringLiteral("11X"), QStringLiteral("11"));
    appendVaulter(sheet, QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("397"),
                  QStringLiteral("12-6XO"));
    ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("/meets/2010-12-05.meet"), generatedAt());
    // An empty factors line is the default; jsonParses relies on it to see no factors key, and
    // jsonFactorsOnlyWhenGiven passes a line to see one.
    document.factors = factorsLine;
    return document;
}

// RFC 4180, strictly: CR LF after every record, quotes only around a whole field,
// a quote inside doubled. Sets error at the first departure.
QList<QStringList> readCsv(const QString &text, QString &error)
{
    // A record is pushed only on CR LF, so an unterminated last line never reaches the result and
    // is reported instead. For example, "a""b",c followed by CR LF gives one record, a"b and c.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field began with a quote
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes every character is literal, commas and bare line breaks included; only a
        // quote needs care.
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                // A lone quote closes the field, but wasQuoted stays set, so anything before the
                // next comma or CR LF is rejected.
                quoted = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote may only open a field. It is an error if text has gathered, or if the field
            // was already quoted and closed, as in "a""b" read after the close.
            if (!field.isEmpty() || wasQuoted) {
                error = QStringLiteral("a quote inside an unquoted field at %1").arg(i);
                return records;
            }
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            // The comma ends the field but not the record; wasQuoted is reset so the next field
            // may start with its own quote.
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text.at(i + 1) == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            wasQuoted = false;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Outside quotes, a CR without LF or an LF alone breaks the strict line-ending rule.
            error = QStringLiteral("a bare line break outside quotes at %1").arg(i);
            return records;
        } else if (wasQuoted) {
            error = QStringLiteral("text after a closing quote at %1").arg(i);
            return records;
        } else {
            field += c;
        }
    }
    // Ending inside quotes, or with a partial field or record, means the text did not close with
    // CR LF. Empty input passes with no records.
    if (quoted || !field.isEmpty() || !record.isEmpty())
        error = QStringLiteral("the last record does not end in CR LF");
    return records;
}

QStringList keysOf(const QJsonObject &object)
{
    // Sorting makes the comparisons depend only on which keys exist, not on the order the object
    // reports them.
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// Each private slot is a test; a slot ending in _data feeds rows to the slot of the same name,
// which QFETCH reads per row.
class TestResultsFormats : public QObject
{
    Q_OBJECT

private slots:
    void document();
    void csvReadsBackFieldByField();
    void csvQuotesOnlyWhatNeedsIt_data();
    void csvQuotesOnlyWhatNeedsIt();
    void jsonParses();
    void jsonFactorsOnlyWhenGiven();
    void jsonEscapesEveryCharacter();
    void htmlEscapesEveryText();
    void htmlIsSelfContained();
    void emptyStandings();
    void htmlByDivision();
    void csvIsTheSameByDivision();
    void unreadTextsAreMarked_data();
    void unreadTextsAreMarked();
};

// The meet name is the file name without its last suffix. When that name is a date, it becomes the
// results date.
void TestResultsFormats::document()
{
    const ResultsDocument document = sampleDocument();
    QCOMPARE(document.meet, QStringLiteral("2010-12-05"));
    QCOMPARE(document.date, QDate(2010, 12, 5));
    // isoTimestamp writes a non-UTC time with its offset and a UTC time with Z, as the two
    // comparisons show.
    QCOMPARE(isoTimestamp(document.generated), QStringLiteral("2010-12-05T18:30:00+01:00"));
    QCOMPARE(isoTimestamp(QDateTime(QDate(2010, 12, 5), QTime(17, 30), QTimeZone::utc())),
             QStringLiteral("2010-12-05T17:30:00Z"));

    // A meet file not named after a day is dated by the day the results were made.
    MeetSheet sheet;
    const ResultsDocument club = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("/meets/club.final.meet"), generatedAt());
    // Only the final .meet is removed, so a dotted name such as club.final survives whole.
    QCOMPARE(club.meet, QStringLiteral("club.final"));
    QCOMPARE(club.date, QDate(2010, 12, 5));
}

void TestResultsFormats::csvReadsBackFieldByField()
{
    const QByteArray bytes = ResultsCsv::encode(sampleDocument());
    // The encoder must lead with these three bytes; every CSV check below strips them with mid(3)
    // before decoding.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Encoding back to UTF-8 and decoding again must give the same text, which holds only if no
    // byte failed to decode.
    QCOMPARE(QString::fromUtf8(text.toUtf8()), text); // valid UTF-8 throughout

    QString error;
    const QList<QStringList> records = readCsv(text, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<QStringList> expected = {
        {"Place", "Name", "Age", "Group", "Cleared", "Cleared cm", "Graded", "Graded cm",
         "Attempts at cleared", "Misses", "Record", "To lead", "To lead cm", "Factor",
         "Age-graded %"},
        // The factor and the age-graded percentage last: 381 x 1.041 / 620 = 64.0 %.
        {"1", "Ann Lee", "M37", "M35", "12-6", "381", "13-0.3", "397", "2", "1", "12-6XO", "", "",
         "1.041", "64.0"},
        {"2", AwkwardName, "M30", "M30", "12-6", "381", "12-6", "381", "1", "0", "12-6O", "13-0.69",
         "398", "1", "61.5"},
        // No clearance: no graded height, factor or percentage either.
        {"NH", "Cid", "W40", "W40", "", "", "", "", "", "1", "11X", "11-5.01", "348", "", ""},
    };
    // Comparing the count first makes an extra or missing record fail clearly, rather than failing
    // on a missing index.
    QCOMPARE(records.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(records.at(i), expected.at(i));
    // The header must match the published constant exactly, and csvQuotesOnlyWhatNeedsIt uses that
    // constant's length to skip to the first row.
    QVERIFY(text.startsWith(ResultsCsv::HeaderRow + QLatin1String("\r\n")));
}

// Each row gives a name and the exact CSV field expected for it. A field is quoted only for a
// comma, a quote, CR, LF, tab or semicolon, and a leading =, +, -, @, tab or CR gains an
// apostrophe.
void TestResultsFormats::csvQuotesOnlyWhatNeedsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "Ann Lee"
                           << "Ann Lee";
    QTest::newRow("comma") << "Lee, Ann"
                           << "\"Lee, Ann\"";
    QTest::newRow("quote") << "Ann \"A\" Lee"
                           << "\"Ann \"\"A\"\" Lee\"";
    QTest::newRow("line feed") << "Ann\nLee"
                               << "\"Ann\nLee\"";
    QTest::newRow("carriage return") << "Ann\rLee"
                                     << "\"Ann\rLee\"";
    QTest::newRow("blanks kept") << " Ann "
                                 << " Ann ";
    QTest::newRow("non-Latin") << "李小龍"
                               << "李小龍";
    // Cells a spreadsheet would run as formulas start with an apostrophe.
    QTest::newRow("hyperlink formula") << "=HYPERLINK(\"http://x/?\"&A1,\"Click\")"
                                       << "\"'=HYPERLINK(\"\"http://x/?\"\"&A1,\"\"Click\"\")\"";
    // This field has none of the quoting characters, so it only gains the apostrophe; the pipe and
    // the inner apostrophe pass through unquoted.
    QTest::newRow("command formula") << "+cmd|' /C calc'!A0"
                                     << "'+cmd|' /C calc'!A0";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    // A leading tab both triggers the apostrophe guard and forces quotes, since tab is one of the
    // separators.
    QTest::newRow("tab first") << "\tAnn"
                               << "\"'\tAnn\"";
    QTest::newRow("carriage return first") << "\rAnn"
                                           << "\"'\rAnn\"";
    // Signs after the first character are left alone when no separator comes before them.
    QTest::newRow("sign inside") << "Ann-Lee+1=2@x"
                                 << "Ann-Lee+1=2@x";
    // Every separator Import Entries takes is quoted, and each piece after one
    // guarded: a spreadsheet splitting on it makes a cell of each piece.
    QTest::newRow("formula after a semicolon") << "Ann;=1+1;x"
                                               << "\"Ann;'=1+1;x\"";
    // A semicolon forces quotes even when no formula follows it.
    QTest::newRow("semicolon alone") << "Ann;Lee"
                                     << "\"Ann;Lee\"";
    QTest::newRow("formula after a tab") << "Ann\t@SUM(A1)"
                                         << "\"Ann\t'@SUM(A1)\"";
    QTest::newRow("formula after a comma") << "Lee,-2+3"
                                           << "\"Lee,'-2+3\"";
    // A CR LF inside the name counts as a separator too, so the piece after it is guarded, and the
    // quotes keep the record from ending there.
    QTest::newRow("formula after a line end") << "Ann\r\n+1"
                                              << "\"Ann\r\n'+1\"";
    QTest::newRow("formula first and after") << "=1;=2"
                                             << "\"'=1;'=2\"";
}

// A one-vaulter sheet keeps the data row fixed, so only the name field varies between rows.
void TestResultsFormats::csvQuotesOnlyWhatNeedsIt()
{
    QFETCH(QString, name);
    QFETCH(QString, field);

    MeetSheet sheet;
    appendVaulter(sheet, name, QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
    const ResultsDocument document =
        makeResultsDocument(sheet, defaultFactors(), QStringLiteral("a.meet"), generatedAt());
    const QString text = QString::fromUtf8(ResultsCsv::encode(document).mid(3));
    // The header length plus two characters for its CR LF leaves just the single data record.
    const QString line = text.mid(ResultsCsv::HeaderRow.size() + 2);
    // The trailing fields match the awkward vaulter in the sample: the same entry and record, the
    // leader with empty to-lead fields, and factor 1 giving 61.5.
    QCOMPARE(line, QStringLiteral("1,") + field +
                       QStringLiteral(",M30,M30,12-6,381,12-6,381,1,0,12-6O,,,1,61.5\r\n"));
}

void TestResultsFormats::jsonParses()
{
    QJsonParseError error;
    const QJsonDocument json =
        QJsonDocument::fromJson(ResultsJson::encode(sampleDocument()), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(json.isObject());
    const QJsonObject top = json.object();
    // With no factors line, exactly four top-level keys are written; any added key fails this
    // comparison.
    QCOMPARE(keysOf(top), (QStringList{"date", "generated", "meet", "standings"}));
    QCOMPARE(top.value("meet").toString(), QStringLiteral("2010-12-05"));
    QCOMPARE(top.value("date").toString(), QStringLiteral("2010-12-05"));
    QCOMPARE(top.value("generated").toString(), QStringLiteral("2010-12-05T18:30:00+01:00"));

    const QJsonArray standings = top.value("standings").toArray();
    // Three vaulters give three rows, including Cid, who cleared nothing.
    QCOMPARE(standings.size(), 3);
    const QStringList rowKeys{"age",
                              "ageGradePercent",
                              "attemptsAtCleared",
                              "cleared",
                              "division",
                              "divisionPlace",
                              "factor",
                              "graded",
                              "group",
                              "misses",
                              "name",
                              "out",
                              "place",
                              "readingNote",
                              "record",
                              "toLead"};
    // Every row carries the full key set, with null standing in for absent values, rather than
    // dropping keys.
    for (const QJsonValue &value : standings)
        QCOMPARE(keysOf(value.toObject()), rowKeys);

    const QJsonObject ann = standings.at(0).toObject();
    QCOMPARE(ann.value("place").toInt(-1), 1);
    QCOMPARE(ann.value("name").toString(), QStringLiteral("Ann Lee"));
    QCOMPARE(ann.value("age").toString(), QStringLiteral("M37"));
    QCOMPARE(ann.value("group").toString(), QStringLiteral("M35"));
    // The default of true makes a missing or non-boolean out value fail the comparison.
    QCOMPARE(ann.value("out").toBool(true), false);
    QCOMPARE(ann.value("cleared").toObject().value("text").toString(), QStringLiteral("12-6"));
    QCOMPARE(ann.value("cleared").toObject().value("cm").toDouble(), 381.0);
    QCOMPARE(ann.value("graded").toObject().value("text").toString(), QStringLiteral("13-0.3"));
    QCOMPARE(ann.value("graded").toObject().value("cm").toDouble(), 397.0);
    QCOMPARE(ann.value("attemptsAtCleared").toInt(-1), 2);
    QCOMPARE(ann.value("misses").toInt(-1), 1);
    QCOMPARE(ann.value("record").toString(), QStringLiteral("12-6XO"));
    // The leader has nothing to make up, so toLead is null rather than a zero height.
    QVERIFY(ann.value("toLead").isNull());
    QVERIFY(ann.value("readingNote").isNull());

    const QJsonObject second = standings.at(1).toObject();
    QCOMPARE(second.value("name").toString(), AwkwardName);
    QCOMPARE(second.value("toLead").toObject().value("text").toString(), QStringLiteral("13-0.69"));
    QCOMPARE(second.value("toLead").toObject().value("cm").toDouble(), 398.0);

    const QJsonObject cid = standings.at(2).toObject();
    // CSV shows NH for this row, but JSON gives a null place, and nulls for the cleared height and
    // its attempts too.
    QVERIFY(cid.value("place").isNull());
    QVERIFY(cid.value("cleared").isNull());
    QVERIFY(cid.value("attemptsAtCleared").isNull());
    QCOMPARE(cid.value("misses").toInt(-1), 1);
    // Cid's misses still count, and the height needed to lead is given even with no clearance.
    QCOMPARE(cid.value("toLead").toObject().value("cm").toDouble(), 348.0);
}

// The factors key appears only when the document has a factors line, and its text is copied as
// given.
void TestResultsFormats::jsonFactorsOnlyWhenGiven()
{
    const QJsonObject top =
        QJsonDocument::fromJson(
            ResultsJson::encode(sampleDocument(QStringLiteral("Factors: issued"))))
            .object();
    QCOMPARE(keysOf(top), (QStringList{"date", "factors", "generated", "meet", "standings"}));
    QCOMPARE(top.value("factors").toString(), QStringLiteral("Factors: issued"));
}

void TestResultsFormats::jsonEscapesEveryCharacter()
{
    // The name holds backslash, quote, slash, tab, CR and LF, an emoji needing a surrogate pair,
    // and then every control character from 0 to 0x1F, NUL included.
    QString name = QStringLiteral("\\ \" / \t \r \n 😀 ");
    for (char16_t c = 0; c < 0x20; ++c)
        name += QChar(c);
    MeetSheet sheet;
    appendVaulter(sheet, name, QStringLiteral("M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O"));
#ifdef Q_OS_WIN
    // A backslash parts folders there: the meet's name cannot hold one.
    const QString meetName = QStringLiteral("\"odd name");
#else
    // The meet name comes from the file name, so it tests escaping of the top-level string as well
    // as the row text.
    const QString meetName = QStringLiteral("\"odd\\name");
#endif
    const ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), meetName + QStringLiteral(".meet"), generatedAt());

    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(ResultsJson::encode(document), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // Parsing must succeed and give back both strings unchanged, which only happens if every
    // character was escaped properly.
    QCOMPARE(top.value("meet").toString(), meetName);
    QCOMPARE(top.value("standings").toArray().at(0).toObject().value("name").toString(), name);
}

// Every text field carries markup or HTML-special characters: the name, the age code, the record,
// the meet file name and the factors line.
void TestResultsFormats::htmlEscapesEveryText()
{
    MeetSheet sheet;
    appendVaulter(sheet, ScriptName, QStringLiteral("<b>M30"), QStringLiteral("381"),
                  QStringLiteral("12-6O \"&'"));
    appendVaulter(sheet, AwkwardName, QStringLiteral("M30"), QStringLiteral("300"),
                  QStringLiteral("12-6O"));
    ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("/m/<i>meet.meet"), generatedAt());
    document.factors = QStringLiteral("Factors: <u>edited</u>");
    const QString html = QString::fromUtf8(ResultsHtml::encode(document));

    QVERIFY(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
    QVERIFY(html.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(!html.contains(QLatin1String("<b>")));
    QVERIFY(!html.contains(QLatin1String("<i>")));
    QVERIFY(!html.contains(QLatin1String("<u>")));
    // The record's quote, ampersand and apostrophe must all be escaped, the apostrophe as a
    // numeric reference.
    QVERIFY(html.contains(QLatin1String("12-6O &quot;&amp;&#39;")));
    // The escaper's own output is used as the expected text, so this checks that the page uses it
    // for the awkward name.
    QVERIFY(html.contains(StandingsHtml::escaped(AwkwardName)));
    QVERIFY(html.contains(QLatin1String("Factors: &lt;u&gt;edited&lt;/u&gt;")));

    // Every tag in the page is one the writer made.
    const QRegularExpression tag(QStringLiteral("<(/?[a-zA-Z0-9!]+)"));
    const QStringList allowed{"!DOCTYPE", "html",  "head", "meta", "title", "style",
                              "body",     "h1",    "p",    "time", "div",   "table",
                              "thead",    "tbody", "tr",   "th",   "td",    "span"};
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        QString name = it.next().captured(1);
        // Removing the slash lets one allowed list cover both the opening and the closing form of
        // each tag.
        name.remove(QLatin1Char('/'));
        QVERIFY2(allowed.contains(name), qPrintable(name));
    }
}

void TestResultsFormats::htmlIsSelfContained()
{
    const QString html = QString::fromUtf8(ResultsHtml::encode(sampleDocument()));
    // The page must start with the doctype, with nothing before it.
    QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QLatin1String("name=\"viewport\"")));
    QVERIFY(html.contains(QLatin1String("@media print")));
    // No URL scheme, link attribute, CSS url, import or double slash may appear, so the page loads
    // nothing from outside.
    for (const char *outside : {"http:", "https:", "src=", "href=", "url(", "@import", "//"})
        QVERIFY2(!html.contains(QLatin1String(outside)), outside);
    // The date is written out with the month name, not in ISO form.
    QVERIFY(html.contains(QLatin1String("5 December 2010")));

    // One table, one line per vaulter, the first five columns in the order officials read.
    QCOMPARE(html.count(QLatin1String("<table>")), 1);
    // Counting "<tr" covers rows with attributes: one header row plus one row per vaulter.
    QCOMPARE(html.count(QLatin1String("<tr")), 1 + 3);
    const qsizetype place = html.indexOf(QLatin1String(">Place<"));
    const qsizetype name = html.indexOf(QLatin1String(">Name<"));
    const qsizetype age = html.indexOf(QLatin1String(">Age<"));
    const qsizetype cleared = html.indexOf(QLatin1String(">Cleared<"));
    const qsizetype graded = html.indexOf(QLatin1String(">Graded<"));
    // The header labels must appear in this order; place must be found, and must not be at the
    // very start.
    QVERIFY(0 < place && place < name && name < age && age < cleared && cleared < graded);
    // Cid, with no height, is listed after the leader, matching the placing order.
    QVERIFY(html.indexOf(QLatin1String(">Ann Lee<")) < html.indexOf(QLatin1String(">Cid<")));
}

// An empty sheet must still give valid output in every format: a lone header record, an empty
// array rather than null, and an explicit message.
void TestResultsFormats::emptyStandings()
{
    MeetSheet sheet;
    const ResultsDocument document = makeResultsDocument(
        sheet, defaultFactors(), QStringLiteral("2010-12-05.meet"), generatedAt());

    QString error;
    const QList<QStringList> records =
        readCsv(QString::fromUtf8(ResultsCsv::encode(document).mid(3)), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the header record is present, and it still ends in CR LF, or readCsv would report an
    // error.
    QCOMPARE(records.size(), 1);

    const QJsonObject top = QJsonDocument::fromJson(ResultsJson::encode(document)).object();
    QVERIFY(top.value("standings").isArray());
    QCOMPARE(top.value("standings").toArray().size(), 0);

    const QString html = QString::fromUtf8(ResultsHtml::encode(document));
    QVERIFY(html.contains(QLatin1String("No vaulters yet.")));
}

void TestResultsFormats::unreadTextsAreMarked_data()
{
    // Each row gives the age code and the feet text for the second vaulter, with the reading note
    // expected for them.
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("note");

    QTest::newRow("age code no group matches") << "X9"
                                               << "12-6"
                                               << "No age group matches X9: not graded";
    QTest::newRow("no age code") << ""
                                 << "12-6"
                                 << "No age code: not graded";
    // 12-x reads as 12 feet alone, 12 x 30.48 = 365.76 cm, and the note gives that reading.
    QTest::newRow("height with a piece that is no number")
        << "M30"
        << "12-x"
        << "Not a height in feet and inches: reads as 365.76 cm";
    // Text with no readable form gives no height reading; instead the note shows the accepted
    // forms.
    QTest::newRow("height in no form")
        << "M30"
        << "tall"
        << "Not a height in feet and inches: type 10-6, 10 6 or 10'6\"";
    // When both are unread, the height note comes first and the two are joined by a semicolon and
    // a space.
    QTest::newRow("both") << "X9"
                          << ""
                          << "No height: reads as 0 cm; No age group matches X9: not graded";
}

// A vaulter whose age code or height does not read plainly is not placed ("-") and
// is marked in every format, with the note saying how the text reads; the others
// are not.
void TestResultsFormats::unreadTextsAreMarked()
{
    // The fetched row decides only the second vaulter; Ann Lee is read plainly and must stay
    // unmarked.
    QFETCH(QString, age);
    QFETCH(QString, feet);
    QFETCH(QString, note);

    MeetSheet sheet;
    appendVaulter(sheet, QStringLiteral("Ann Lee"), QStringLiteral("M37"), QStringLiteral("397"),
                  QStringLiteral("12-6XO"));
    appendVaulter(sheet, QStringLiteral("Bo <Odd>"), age, QStringLiteral("381"),
                  QStringLiteral("12-6O"), feet);
    const ResultsDocument document =
        makeResultsDocument(sheet, defaultFactors(), QStringLiteral("a.meet"), generatedAt());
    QCOMPARE(document.standings.size(), 2);
    QCOMPARE(document.standings.at(0).name, QStringLiteral("Ann Lee"));
    QCOMPARE(document.standings.at(0).readingNote, QString());
    // The document's rows keep sheet order here, with Ann first, so index 1 is the vaulter with
    // unread text.
    QCOMPARE(document.standings.at(1).readingNote, note);
    // A line read on its own says the same as the whole list.
    const Standings standings = Standings::compute(sheet, defaultFactors());
    // Computing the standings and asking for a single row must give the same row that the whole
    // document holds, note included.
    QCOMPARE(standings.row(sheet, 1), document.standings.at(1));

    QString error;
    const QList<QStringList> csv =
        readCsv(QString::fromUtf8(ResultsCsv::encode(document).mid(3)), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The header plus two vaulters.
    QCOMPARE(csv.size(), 3);
    QCOMPARE(csv.at(1).at(0), QStringLiteral("1"));
    QCOMPARE(csv.at(1).at(6), QStringLiteral("13-0.3"));
    // The place column holds - and the graded column *, with the graded centimetres left empty.
    QCOMPARE(csv.at(2).at(0), QStringLiteral("-"));
    QCOMPARE(csv.at(2).at(6), QStringLiteral("*"));
    QCOMPARE(csv.at(2).at(7), QString());

    const QJsonArray json = QJsonDocument::fromJson(ResultsJson::encode(document))
                                .object()
                                .value("standings")
                                .toArray();
    QVERIFY(json.at(0).toObject().value("readingNote").isNull());
    QCOMPARE(json.at(1).toObject().value("readingNote").toString(), note);
    // In JSON the unread vaulter has a null place and an empty graded text.
    QVERIFY(json.at(1).toObject().value("place").isNull());
    QCOMPARE(json.at(1).toObject().value("graded").toObject().value("text").toString(), QString());

    const QString html = QString::fromUtf8(ResultsHtml::encode(document));
    QVERIFY(html.contains(StandingsHtml::escaped(QStringLiteral("* ") + note)));
    // Exactly one mark in the page: the unread vaulter's, and none on Ann.
    QCOMPARE(html.count(QLatin1String("<span class=\"mark\">*</span>")), 1);
    QVERIFY(html.contains(QLatin1String("<p class=\"legend\">")));
    // The sample has no unread text, so it gets neither a legend nor a mark.
    const QString plain = QString::fromUtf8(ResultsHtml::encode(sampleDocument()));
    QVERIFY(!plain.contains(QLatin1String("<p class=\"legend\">")));
    QVERIFY(!plain.contains(QLatin1String("class=\"mark\"")));
}

// The test needs no application object; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this source.
QTEST_APPLESS_MAIN(TestResultsFormats)
#include "tst_resultsformats.moc"

void TestResultsFormats::htmlByDivision()
{
    // Ann is alone in M35, so her division place is 1 as well as her overall place.
    ResultsDocument document = sampleDocument();
    // The overall table gives each vaulter's division place beside the place.
    const QString overall = QString::fromUtf8(ResultsHtml::encode(document));
    QVERIFY(overall.contains(QLatin1String("<th class=\"number\">Place</th>"
                                           "<th class=\"number\">Division place</th>")));
    // The name cell comes right after the place and division place cells, with no cell between
    // them.
    QVERIFY(overall.contains(QLatin1String("<td class=\"number\">1</td><td class=\"number\">1"
                                           "</td><td class=\"name\">Ann Lee")));

    // Only the HTML changes by division: the title, one table per group, and the column order.
    document.byDivision = true;
    const QString html = QString::fromUtf8(ResultsHtml::encode(document));
    QVERIFY(html.contains(QLatin1String("<title>Results by division: 2010-12-05</title>")));
    // M30, M35, W40, in the order of the groups, each linked from the top.
    QCOMPARE(html.count(QLatin1String("<table>")), 3);
    const qsizetype m30 = html.indexOf(QLatin1String("<h2 id=\"division-M30\">M30</h2>"));
    const qsizetype m35 = html.indexOf(QLatin1String("<h2 id=\"division-M35\">M35</h2>"));
    const qsizetype w40 = html.indexOf(QLatin1String("<h2 id=\"division-W40\">W40</h2>"));
    // Headings follow the order of the groups, and M30 must not sit at position 0, since the page
    // starts with the doctype.
    QVERIFY(m30 > 0 && m30 < m35 && m35 < w40);
    // Each division's link must come before the first division heading, so the links form an index
    // at the top.
    for (const char *link :
         {"href=\"#division-M30\"", "href=\"#division-M35\"", "href=\"#division-W40\""})
        QVERIFY2(html.indexOf(QLatin1String(link)) < m30, link);
    // A division's table leads with its own place, the overall one beside it.
    QVERIFY(html.contains(QLatin1String("<th class=\"number\">Place</th>"
                                        "<th class=\"number\">Overall</th>")));
    // The heading is matched exactly at its found position, with the text right after the id.
    QVERIFY(html.mid(m35).startsWith(QLatin1String("<h2 id=\"division-M35\">M35</h2>")));
    // Cid's row is marked unplaced, and both its place and overall columns read NH.
    QVERIFY(html.mid(w40).contains(QLatin1String(
        "<tr class=\"unplaced\"><td class=\"number\">NH</td><td class=\"number\">NH</td>")));
    // Every name escaped there too.
    QVERIFY(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
}

// Switching to by-division must leave the CSV and JSON bytes exactly as they were.
void TestResultsFormats::csvIsTheSameByDivision()
{
    ResultsDocument document = sampleDocument();
    const QByteArray csv = ResultsExport::encode(document, ResultsExport::Format::Csv);
    const QByteArray json = ResultsExport::encode(document, ResultsExport::Format::Json);
    document.byDivision = true;
    QCOMPARE(ResultsExport::encode(document, ResultsExport::Format::Csv), csv);
    QCOMPARE(ResultsExport::encode(document, ResultsExport::Format::Json), json);
    // The raw-byte match requires the division and divisionPlace keys to be written next to each
    // other on one line, separated by a comma and a space.
    QVERIFY(json.contains("\"division\": \"M35\", \"divisionPlace\": 1"));
    // Cid's division place is null, just like his overall place.
    QVERIFY(json.contains("\"division\": \"W40\", \"divisionPlace\": null"));
}
