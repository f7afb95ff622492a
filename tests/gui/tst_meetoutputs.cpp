// SPDX-License-Identifier: GPL-3.0-or-later
// One meet of nine vaulters run through the real window, and after every step
// everything the official publishes compared with the values worked out by hand
// (the working is in the comments) and with one another: the sheet, the standings
// window, the CSV of File > Export Results, the CSV the command line's --export
// writes from today's meet file, the exported JSON and HTML, the live results'
// /results.csv, /standings.json and page, and the results printed through the
// print dialog (into a PDF, read back as text). The stages run in order on one
// window, then on a second one opened on the same data directory.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "results/ResultsDocument.h"
#include "resultspdf/ResultsFile.h"
#include "support/PdfText.h"
#include "support/TemporaryHome.h"
#include "support/TypingOver.h"
#include "ui/LiveResultsSharing.h"
#include "ui/MarkColumnView.h"
#include "ui/SheetColumnView.h"
#include "ui/StandingsModel.h"
#include "ui/StandingsWindow.h"

#include "support/RawHttp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QDate MeetDay(2010, 12, 5);

// One line of the standings as every format publishes it.
struct Line
{
    QString place;    // "1", "NH"
    QString division; // the place within the age group: "1", "NH"
    QString name;     // as typed, without " (out)"
    QString cleared;  // the bar last cleared as shown; empty when unplaced
    QString graded;   // the graded height, trimmed; empty when unplaced
    QString gradedCm;
    QString attempts; // at the bar last cleared; empty when unplaced
    QString misses;
    QString record; // as the field card shows it
};

// One text line per vaulter; the CSV has no division place.
QString describe(const QList<Line> &lines, bool withDivision = true)
{
    QStringList out;
    for (const Line &l : lines)
        out << QStringList{l.place,    withDivision ? l.division : QString(),
                           l.name,     l.cleared,
                           l.graded,   l.gradedCm,
                           l.attempts, l.misses,
                           l.record}
                   .join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The lines of a results CSV, its header left out.
QList<Line> csvLines(const QByteArray &bytes)
{
    QList<Line> lines;
    QStringList rows = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!rows.isEmpty())
        rows.removeFirst();
    for (const QString &row : rows) {
        // No name or record of this meet holds a comma or a quote.
        const QStringList f = row.split(QLatin1Char(','));
        // The factor and the age-graded percentage close each line.
        if (f.size() != 15)
            return {{QStringLiteral("bad CSV line"), {}, row, {}, {}, {}, {}, {}, {}}};
        lines.append({f[0], {}, f[1], f[4], f[6], f[7], f[8], f[9], f[10]});
    }
    return lines;
}

QList<Line> jsonLines(const QByteArray &bytes)
{
    QList<Line> lines;
    const QJsonArray standings =
        QJsonDocument::fromJson(bytes).object().value("standings").toArray();
    auto number = [](const QJsonValue &v) {
        return v.isNull() ? QString() : QString::number(v.toDouble());
    };
    for (const QJsonValue &value : standings) {
        const QJsonObject o = value.toObject();
        const QJsonValue place = o.value("place");
        const QJsonValue division = o.value("divisionPlace");
        lines.append(
            {place.isNull() ? QStringLiteral("NH") : number(place),
             division.isNull() ? QStringLiteral("NH") : number(division),
             o.value("name").toString(), o.value("cleared").toObject().value("text").toString(),
             o.value("graded").toObject().value("text").toString(),
             number(o.value("graded").toObject().value("cm")), number(o.value("attemptsAtCleared")),
             number(o.value("misses")), o.value("record").toString()});
    }
    return lines;
}

// Every field of every line of a results CSV, its header left out: the fifteen
// columns the standings window shows too.
QList<QStringList> csvFields(const QByteArray &bytes)
{
    QList<QStringList> rows;
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst();
    for (const QString &line : lines)
        rows.append(line.split(QLatin1Char(',')));
    return rows;
}

// The same fifteen fields from the JSON's keys.
QList<QStringList> jsonFields(const QByteArray &bytes)
{
    QList<QStringList> rows;
    const QJsonArray standings =
        QJsonDocument::fromJson(bytes).object().value("standings").toArray();
    auto number = [](const QJsonValue &v) {
        return v.isNull() || v.isUndefined() ? QString() : QString::number(v.toDouble(), 'g', 15);
    };
    // A percentage is written with its one decimal, as the other results write it.
    auto percent = [](const QJsonValue &v) {
        return v.isNull() || v.isUndefined() ? QString() : QString::number(v.toDouble(), 'f', 1);
    };
    auto height = [&number](const QJsonValue &v) {
        return QStringList{v.toObject().value("text").toString(), number(v.toObject().value("cm"))};
    };
    for (const QJsonValue &value : standings) {
        const QJsonObject o = value.toObject();
        const QJsonValue place = o.value("place");
        rows.append(QStringList{place.isNull() ? QStringLiteral("NH") : number(place),
                                o.value("name").toString(), o.value("age").toString(),
                                o.value("group").toString()} +
                    height(o.value("cleared")) + height(o.value("graded")) +
                    QStringList{number(o.value("attemptsAtCleared")), number(o.value("misses")),
                                o.value("record").toString()} +
                    height(o.value("toLead")) +
                    QStringList{number(o.value("factor")), percent(o.value("ageGradePercent"))});
    }
    return rows;
}

// The lines of the first table of a results page, each as its cells' text.
QStringList pageTableRows(const QByteArray &page)
{
    const QString html = QString::fromUtf8(page);
    const qsizetype start = html.indexOf(QStringLiteral("<tbody"));
    const qsizetype end = html.indexOf(QStringLiteral("</tbody>"), start);
    if (start < 0 || end < 0)
        return {};
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList rows = html.mid(start, end - start).split(QStringLiteral("<tr"));
    rows.removeFirst();
    for (QString &row : rows)
        row = QString(QStringLiteral("<tr") + row).replace(tag, QStringLiteral(" ")).simplified();
    return rows;
}

} // namespace

class TestMeetOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterNineVaultersWithMistakes();
    void strayUndosBeforeTheFirstJump();
    void firstRoundWithATieAPassAndAWrongClick();
    void retirementKeepsThePlace();
    void sortByGradedThenJumpOn();
    void clearedBarKeepsItsGradeWhenTheBarGoesUp();
    void removeAVaulter();
    void editAFactorMidMeet();
    void saveCloseAndOpenAgain();
    void metricMeetWithABarPlan();

private:
    void openWindow();
    void addVaulter(const QString &name, const QString &age, const QString &height);
    void click(MeetSheet::Column column, const QString &name);
    void clickMark(MarkColumnView *view, const QString &name);
    void editHeight(const QString &name, const QString &text);
    int rowOf(const QString &name);
    void verifySheet();
    QList<Line> nobodyCleared() const;
    void verifyMeetFile();
    void verifyPublished(const QList<Line> &expected);
    QList<Line> standingsWindowLines();
    QList<QStringList> standingsWindowFields();
    void verifyPrintedFields(const QList<QStringList> &fields);
    QByteArray exportFromWindow(const QString &fileName);
    QList<Line> printedLines(const QList<Line> &expected, QString *problem);
    MeetSheet &sheet() { return m_window->session().sheet(); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QList<bool> m_answers;
    QString m_dialogAnswer;
    QString m_printTo;
    // The sheet as worked out by hand: the names in sheet order, and each
    // vaulter's seven fields.
    QStringList m_order;
    QMap<QString, QStringList> m_rows;
    // The names in jump order: the order of entry, which the meet file keeps.
    QStringList m_jumpOrder;
    // The line after the rows that keeps a metric meet's unit, plan and bar; empty
    // for a meet in feet and inches without a plan, whose file has none.
    QString m_settingsLine;
    std::optional<BarPlan> m_plan;
};

void TestMeetOutputs::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed; the printed results cannot be read back");
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    openWindow();
}

void TestMeetOutputs::cleanupTestCase()
{
    m_window.reset();
    m_home.reset();
}

void TestMeetOutputs::openWindow()
{
    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    m_window->setConfirmHook([this](const QString &, const QString &) {
        return m_answers.isEmpty() ? false : m_answers.takeFirst();
    });
    auto dialog = [this](QWidget *, const QString &) { return m_dialogAnswer; };
    m_window->setOpenDialogHook(dialog);
    m_window->setSaveDialogHook(dialog);
    m_window->setExportDialogHook(
        [this](QWidget *, const QString &, const QString &, QString *) { return m_dialogAnswer; });
    m_window->setPrinterCheckHook([] { return true; });
    m_window->setBarPlanDialogHook(
        [this](QWidget *, const BarPlan &, HeightUnit) { return m_plan; });
    m_window->setPrintDialogHook([this](QWidget *, QPrinter &printer, bool &byDivision) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printTo);
        byDivision = false;
        return true;
    });
    m_window->liveResults().setListenAddress(QStringLiteral("127.0.0.1"), 0, 0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->shareLiveResults().ok);
    m_window->showStandings();
}

void TestMeetOutputs::addVaulter(const QString &name, const QString &age, const QString &height)
{
    typeOver(*m_window, "txtName", name);
    typeOver(*m_window, "txtAge", age);
    typeOver(*m_window, "txtHeight", height);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
}

int TestMeetOutputs::rowOf(const QString &name)
{
    return int(sheet().items(MeetSheet::NameColumn).indexOf(name));
}

void TestMeetOutputs::click(MeetSheet::Column column, const QString &name)
{
    const int row = rowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    SheetColumnView *view = m_window->columnView(column);
    m_window->sheetArea()->ensureWidgetVisible(view, 0, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

void TestMeetOutputs::clickMark(MarkColumnView *view, const QString &name)
{
    const int row = rowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    m_window->sheetArea()->ensureWidgetVisible(view, 0, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

// The bar raised for one vaulter: the feet cell clicked, the height typed, Enter.
void TestMeetOutputs::editHeight(const QString &name, const QString &text)
{
    click(MeetSheet::HeightColumn, name);
    auto *editor = m_window->findChild<QLineEdit *>(QStringLiteral("txtChangeHeight"));
    QVERIFY(editor && editor->isVisible());
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet().item(MeetSheet::HeightColumn, rowOf(name)), text);
}

void TestMeetOutputs::verifySheet()
{
    QCOMPARE(sheet().vaulterCount(), int(m_order.size()));
    QCOMPARE(sheet().items(MeetSheet::NameColumn), m_order);
    const MeetSheet::Column fields[] = {
        MeetSheet::NameColumn,         MeetSheet::AgeColumn,
        MeetSheet::HeightColumn,       MeetSheet::CentimetresColumn,
        MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn,
        MeetSheet::RecordColumn};
    for (int row = 0; row < m_order.size(); ++row) {
        QStringList shown;
        for (MeetSheet::Column column : fields)
            shown << sheet().item(column, row);
        QCOMPARE(shown, m_rows.value(m_order.at(row)));
    }
}

// Today's meet file, saved after every change, holds the sheet's rows in jump
// order, each record as it reads back (its end blanks trimmed).
void TestMeetOutputs::verifyMeetFile()
{
    const QStringList lines = QString::fromLatin1(readFile(DataLocation::datedMeetPath(MeetDay)))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList names;
    QString settings;
    for (const QString &line : lines) {
        QStringList fields = line.split(QLatin1Char('>'));
        if (fields.value(1) == QLatin1String("#meet")) {
            settings = line;
            continue;
        }
        names << fields.value(0);
        QStringList shown = m_rows.value(fields.value(0));
        if (fields.size() == 7 && shown.size() == 7) {
            fields[6] = fields[6].trimmed();
            shown[6] = shown[6].trimmed();
        }
        QCOMPARE(fields, shown);
    }
    QCOMPARE(names, m_jumpOrder);
    QCOMPARE(settings, m_settingsLine);
}

QList<Line> TestMeetOutputs::standingsWindowLines()
{
    StandingsModel *model = m_window->standingsWindow()->model();
    model->refresh();
    QList<Line> lines;
    auto cell = [model](int row, int column) {
        return model->data(model->index(row, column)).toString();
    };
    for (int r = 0; r < model->rowCount(); ++r) {
        QString name = cell(r, StandingsModel::Name);
        name.remove(QStringLiteral(" (out)"));
        lines.append({cell(r, StandingsModel::Place), cell(r, StandingsModel::DivisionPlace), name,
                      cell(r, StandingsModel::Cleared), cell(r, StandingsModel::Graded),
                      cell(r, StandingsModel::GradedCentimetres),
                      cell(r, StandingsModel::AttemptsAtCleared), cell(r, StandingsModel::Misses),
                      cell(r, StandingsModel::Record)});
    }
    return lines;
}

// The standings window's thirteen columns that the CSV has too, the name without
// its " (out)".
QList<QStringList> TestMeetOutputs::standingsWindowFields()
{
    StandingsModel *model = m_window->standingsWindow()->model();
    QList<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = StandingsModel::Place; c <= StandingsModel::AgeGradePercent; ++c)
            cells << model->data(model->index(r, c)).toString();
        cells[StandingsModel::Name].remove(QStringLiteral(" (out)"));
        rows.append(cells);
    }
    return rows;
}

// The printed table holds each line's cells in the order Place, Div., Name, Age,
// Group, Cleared, cm, Graded, cm, Factor, AG %, Att., Miss., To lead, cm, Record.
void TestMeetOutputs::verifyPrintedFields(const QList<QStringList> &fields)
{
    StandingsModel *model = m_window->standingsWindow()->model();
    m_printTo = QDir(m_home->path()).filePath(QStringLiteral("printed.pdf"));
    QFile::remove(m_printTo);
    m_window->printResultsTable();
    const QStringList text = pdfText(m_printTo).split(QLatin1Char('\n'));
    int from = 0;
    for (int r = 0; r < fields.size(); ++r) {
        const QStringList &f = fields.at(r);
        QStringList cells = {
            f[0], model->data(model->index(r, StandingsModel::DivisionPlace)).toString(),
            f[1] + (model->data(model->index(r, StandingsModel::Name)).toString().endsWith(" (out)")
                        ? QStringLiteral(" (out)")
                        : QString())};
        cells += f.mid(2, 6);
        cells << f[13] << f[14] << f[8] << f[9];
        cells += f.mid(11, 2);
        cells << f[10];
        const QString wanted = cells.join(QLatin1Char(' ')).simplified();
        int at = from;
        while (at < text.size() && !text.at(at).contains(f[1]))
            ++at;
        QVERIFY2(at < text.size(), qPrintable(f[1] + QStringLiteral(" not printed in order")));
        QCOMPARE(text.at(at).simplified(), wanted);
        from = at + 1;
    }
}

QByteArray TestMeetOutputs::exportFromWindow(const QString &fileName)
{
    m_dialogAnswer = QDir(m_home->path()).filePath(fileName);
    QFile::remove(m_dialogAnswer);
    m_window->exportResults();
    return readFile(m_dialogAnswer);
}

// The printed results table: each expected vaulter's line, found by name, must
// start with the place and hold the graded height and its centimetres.
QList<Line> TestMeetOutputs::printedLines(const QList<Line> &expected, QString *problem)
{
    m_printTo = QDir(m_home->path()).filePath(QStringLiteral("printed.pdf"));
    QFile::remove(m_printTo);
    m_window->printResultsTable();
    const QStringList text = pdfText(m_printTo).split(QLatin1Char('\n'));
    QList<Line> found;
    int from = 0;
    for (const Line &line : expected) {
        int at = -1;
        for (int i = from; i < text.size() && at < 0; ++i) {
            if (text.at(i).contains(line.name))
                at = i;
        }
        if (at < 0) {
            *problem = line.name + QStringLiteral(" missing or out of order in:\n") +
                       text.join(QLatin1Char('\n'));
            return found;
        }
        from = at + 1;
        const QStringList words = text.at(at).simplified().split(QLatin1Char(' '));
        Line printed = line;
        printed.place = words.value(0);
        printed.division = words.value(1);
        if (!line.graded.isEmpty() &&
            !(words.contains(line.graded) && words.contains(line.gradedCm)))
            printed.graded = QStringLiteral("not printed: ") + text.at(at);
        found.append(printed);
    }
    return found;
}

// Every output against the lines worked out by hand, and against each other.
void TestMeetOutputs::verifyPublished(const QList<Line> &expected)
{
    verifySheet();
    verifyMeetFile();
    if (QTest::currentTestFailed())
        return;
    const QString wanted = describe(expected);
    QCOMPARE(describe(standingsWindowLines()), wanted);

    const QByteArray csv = exportFromWindow(QStringLiteral("results.csv"));
    QCOMPARE(describe(csvLines(csv), false), describe(expected, false));
    // The command line's --export of today's meet file writes the same bytes.
    ResultsDocument document;
    QVERIFY(loadResultsDocument(DataLocation::datedMeetPath(MeetDay), QDateTime::currentDateTime(),
                                document)
                .ok);
    const QString exported = QDir(m_home->path()).filePath(QStringLiteral("exported.csv"));
    QVERIFY(ResultsFile::write(document, exported).ok);
    QCOMPARE(readFile(exported), csv);

    // The live results catch up within their gathering time.
    const int port = m_window->liveResults().port();
    QTRY_COMPARE(RawHttp::get(port, "/results.csv").body, csv);
    QCOMPARE(describe(jsonLines(RawHttp::get(port, "/standings.json").body)), wanted);
    // The page phones follow and the exported HTML page: their standings tables,
    // line by line.
    for (const QByteArray &html :
         {RawHttp::get(port, "/").body, exportFromWindow(QStringLiteral("results.html"))}) {
        const QStringList page = pageTableRows(html);
        QCOMPARE(page.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            const Line &line = expected.at(r);
            const QString &shown = page.at(r);
            QVERIFY2(shown.startsWith(line.place + QLatin1Char(' ')) && shown.contains(line.name) &&
                         (line.graded.isEmpty() || shown.contains(line.graded)),
                     qPrintable(shown));
        }
    }
    const QByteArray json = exportFromWindow(QStringLiteral("results.json"));
    QCOMPARE(describe(jsonLines(json)), wanted);

    QString problem;
    const QList<Line> printed = printedLines(expected, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(describe(printed), wanted);

    // Beyond the figures worked out above, every field agrees across the outputs:
    // the cleared bar and the bar to lead with their centimetres, the counts, the
    // age code and group.
    const QList<QStringList> fields = csvFields(csv);
    QCOMPARE(fields.size(), expected.size());
    QCOMPARE(standingsWindowFields(), fields);
    QCOMPARE(jsonFields(json), fields);
    QCOMPARE(jsonFields(RawHttp::get(port, "/standings.json").body), fields);
    verifyPrintedFields(fields);
}

// Metric heights: 12-6 = 12 x 30.48 + 6/12 x 30.48 = 381; 9-6 = 289.56;
// 10-6 = 320.04; 8-6 = 259.08; 10-0 = 304.8.
// Factors (default table; the last digit of the code, d, interpolates):
//   Ann M37: 1.0168 + (1.0773 - 1.0168) x 2/5 = 1.041; 381 x 1.041 = 396.62 -> 397
//   Bob M30 and Hal M30: 1; 381 -> 381.   Eve W30: 1; 381 -> 381
//   Cy W72: falling to W75, 1.48456; 289.56 x 1.48456 = 429.87 -> 430
//   Bo B10: 1.5; 320.04 x 1.5 = 480.06 -> 480
//   Dot G12: 1.5 - 0.3 x 2/5 = 1.38; 259.08 x 1.38 = 357.53 -> 358
//   Max M45: 1.1481; 304.8 x 1.1481 = 349.94 -> 350
//   Gus M50: 1.2272; 320.04 x 1.2272 = 392.75 -> 393
// Graded feet: whole cm / 30.48, inches to two decimals, half to even.
void TestMeetOutputs::enterNineVaultersWithMistakes()
{
    addVaulter("Ann Lee", "M37", "12-6");
    addVaulter("Bob Hart", "M30", "12-6");
    // A wrong age code first: W7 matches no group and is refused.
    addVaulter("Cy Dee", "W7", "9-6");
    QCOMPARE(sheet().vaulterCount(), 2);
    typeOver(*m_window, "txtAge", "W72");
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    addVaulter("Bo Kid", "B10", "10-6");
    addVaulter("Dot Gee", "G12", "8-6");
    // A typo in the name mended with Backspace.
    typeOver(*m_window, "txtName", "Max Oldd");
    QTest::keyClick(m_window->findChild<QLineEdit *>(QStringLiteral("txtName")), Qt::Key_Backspace);
    typeOver(*m_window, "txtAge", "M45");
    typeOver(*m_window, "txtHeight", "10-0");
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    addVaulter("Eve Ash", "W30", "12-6");
    addVaulter("Hal Roy", "M30", "12-6");
    // Feet and inches run together are refused, then typed properly.
    addVaulter("Gus Nil", "M50", "106");
    QCOMPARE(sheet().vaulterCount(), 8);
    typeOver(*m_window, "txtHeight", "10-6");
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);

    m_order = {"Ann Lee", "Bob Hart", "Cy Dee",  "Bo Kid", "Dot Gee",
               "Max Old", "Eve Ash",  "Hal Roy", "Gus Nil"};
    m_jumpOrder = m_order;
    m_rows = {
        {"Ann Lee", {"Ann Lee", "M37", "12-6", "381", " 13-0.25", "397", "12-6"}},
        {"Bob Hart", {"Bob Hart", "M30", "12-6", "381", " 12-6", "381", "12-6"}},
        {"Cy Dee", {"Cy Dee", "W72", "9-6", "289.56", " 14-1.25", "430", "9-6"}},
        {"Bo Kid", {"Bo Kid", "B10", "10-6", "320.04", " 15-9", "480", "10-6"}},
        {"Dot Gee", {"Dot Gee", "G12", "8-6", "259.08", " 11-8.75", "358", "8-6"}},
        {"Max Old", {"Max Old", "M45", "10-0", "304.8", " 11-5.75", "350", "10-0"}},
        {"Eve Ash", {"Eve Ash", "W30", "12-6", "381", " 12-6", "381", "12-6"}},
        {"Hal Roy", {"Hal Roy", "M30", "12-6", "381", " 12-6", "381", "12-6"}},
        {"Gus Nil", {"Gus Nil", "M50", "10-6", "320.04", " 12-10.75", "393", "10-6"}},
    };
    verifyPublished(nobodyCleared());
}

// Nobody has cleared a bar: everyone "NH", in the order of entry, no grade.
QList<Line> TestMeetOutputs::nobodyCleared() const
{
    QList<Line> lines;
    for (const QString &name : m_order)
        lines.append({"NH", "NH", name, "", "", "", "", "0", m_rows[name][6]});
    return lines;
}

// "~" sits beside "X": two stray clicks on Bob, who has not jumped, take nothing
// from his opening height, and the make that follows (next stage) is a plain
// "12-6O" everywhere.
void TestMeetOutputs::strayUndosBeforeTheFirstJump()
{
    const QByteArray saved = readFile(DataLocation::datedMeetPath(MeetDay));
    for (int i = 0; i < 2; ++i) {
        click(MeetSheet::UndoColumn, "Bob Hart");
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("Bob Hart has no mark to take back."));
        QCOMPARE(readFile(DataLocation::datedMeetPath(MeetDay)), saved);
    }
    verifyPublished(nobodyCleared());
}

void TestMeetOutputs::firstRoundWithATieAPassAndAWrongClick()
{
    click(MeetSheet::MissColumn, "Ann Lee");
    click(MeetSheet::MakeColumn, "Ann Lee");
    click(MeetSheet::MakeColumn, "Bob Hart");
    click(MeetSheet::MakeColumn, "Cy Dee");
    click(MeetSheet::MakeColumn, "Bo Kid");
    clickMark(m_window->passColumn(), "Dot Gee");
    // A make clicked on Max by mistake, taken back.
    click(MeetSheet::MakeColumn, "Max Old");
    click(MeetSheet::UndoColumn, "Max Old");
    click(MeetSheet::MakeColumn, "Eve Ash");
    click(MeetSheet::MissColumn, "Hal Roy");
    click(MeetSheet::MakeColumn, "Hal Roy");
    // Gus misses three times: out, having cleared nothing. The third miss of a
    // vaulter out is not asked about; a fourth would be.
    for (int i = 0; i < 3; ++i)
        click(MeetSheet::MissColumn, "Gus Nil");

    m_rows["Ann Lee"][6] = "12-6XO";
    m_rows["Bob Hart"][6] = "12-6O";
    m_rows["Cy Dee"][6] = "9-6O";
    m_rows["Bo Kid"][6] = "10-6O";
    m_rows["Dot Gee"][6] = "8-6P";
    m_rows["Eve Ash"][6] = "12-6O";
    m_rows["Hal Roy"][6] = "12-6XO";
    m_rows["Gus Nil"][6] = "10-6XXX";
    // Every clearance is at the opening height, so every grade stays. Bob, Eve and
    // Hal all grade 381: Bob and Eve cleared at the first attempt with no miss and
    // share 4th; Hal needed two and is 6th. The rest follow in the order of entry.
    verifyPublished({
        {"1", "1", "Bo Kid", "10-6", "15-9", "480", "1", "0", "10-6O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O"},
        {"3", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"4", "1", "Bob Hart", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"4", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"6", "2", "Hal Roy", "12-6", "12-6", "381", "2", "1", "12-6XO"},
        {"NH", "NH", "Dot Gee", "", "", "", "", "0", "8-6-"},
        {"NH", "NH", "Max Old", "", "", "", "", "0", "10-0"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::retirementKeepsThePlace()
{
    clickMark(m_window->retireColumn(), "Cy Dee");
    // A retirement after a make is a mark of its own bar, like any mark after an
    // "O": it opens a group at Cy's height, 289.56 -> (290).
    m_rows["Cy Dee"][6] = "9-6O (290) R";
    verifyPublished({
        {"1", "1", "Bo Kid", "10-6", "15-9", "480", "1", "0", "10-6O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"4", "1", "Bob Hart", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"4", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"6", "2", "Hal Roy", "12-6", "12-6", "381", "2", "1", "12-6XO"},
        {"NH", "NH", "Dot Gee", "", "", "", "", "0", "8-6-"},
        {"NH", "NH", "Max Old", "", "", "", "", "0", "10-0"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::sortByGradedThenJumpOn()
{
    // The sheet's graded centimetres in order: 397, 381, 430, 480, 358, 350, 381,
    // 381, 393. The exchange sort, highest first: i = 0 takes Cy (430), then Bo
    // (480); i = 1 takes Cy over Bob's 381 ... giving Bo, Cy, Ann, Gus, Eve, Hal,
    // Bob, Dot, Max. The standings do not move: they follow the jump order.
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdGFeet")),
                      Qt::LeftButton);
    m_order = {"Bo Kid",  "Cy Dee",   "Ann Lee", "Gus Nil", "Eve Ash",
               "Hal Roy", "Bob Hart", "Dot Gee", "Max Old"};
    verifySheet();

    // Bob's bar goes up to 13-0 (396.24) after his make: his grade stays the
    // grade of 12-6. Then he clears it, opening a group (396) and graded
    // 396.24 -> 396, 396 / 30.48 = 12.9921 ft -> 12-11.91; the bar shows as 13-0.
    editHeight("Bob Hart", "13-0");
    m_rows["Bob Hart"] = {"Bob Hart", "M30", "13-0", "396.24", " 12-6", "381", "12-6O"};
    verifySheet();
    click(MeetSheet::MakeColumn, "Bob Hart");
    m_rows["Bob Hart"] = {"Bob Hart", "M30", "13-0", "396.24", " 13-0", "396", "12-6O (396) O"};

    // Dot passed 8-6; her bar goes to 9-0 (274.32) and she clears it:
    // 274.32 x 1.38 = 378.56 -> 379, 12.4344 ft -> 12-5.21.
    editHeight("Dot Gee", "9-0");
    click(MeetSheet::MakeColumn, "Dot Gee");
    m_rows["Dot Gee"] = {"Dot Gee", "G12", "9-0", "274.32", " 12-5", "379", "8-6P (274) O"};

    verifyPublished({
        {"1", "1", "Bo Kid", "10-6", "15-9", "480", "1", "0", "10-6O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"4", "1", "Bob Hart", "13-0", "13-0", "396", "1", "0", "12-6O (13-0) O"},
        {"5", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"6", "2", "Hal Roy", "12-6", "12-6", "381", "2", "1", "12-6XO"},
        {"7", "1", "Dot Gee", "9-0", "12-5", "379", "1", "0", "8-6- (9-0) O"},
        {"NH", "NH", "Max Old", "", "", "", "", "0", "10-0"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::clearedBarKeepsItsGradeWhenTheBarGoesUp()
{
    // Bo's bar goes to 11-0 (335.28) and he clears it: group (335), graded
    // 335.28 x 1.5 = 502.92 -> 503, 16.5026 ft -> 16-6.
    editHeight("Bo Kid", "11-0");
    click(MeetSheet::MakeColumn, "Bo Kid");
    m_rows["Bo Kid"] = {"Bo Kid", "B10", "11-0", "335.28", " 16-6", "503", "10-6O (335) O"};
    verifySheet();
    // Then to 11-6 (350.52), where he misses once and the miss is taken back. The
    // bar he cleared is still 11-0: raising the bar and a miss above it change
    // nothing of his grade, 503 (not 335 x 1.5 = 502.5 -> 502).
    editHeight("Bo Kid", "11-6");
    m_rows["Bo Kid"] = {"Bo Kid", "B10", "11-6", "350.52", " 16-6", "503", "10-6O (335) O"};
    verifySheet();
    click(MeetSheet::MissColumn, "Bo Kid");
    m_rows["Bo Kid"][6] = "10-6O (335) O (351) X";
    verifySheet();
    click(MeetSheet::UndoColumn, "Bo Kid");
    // The undone miss takes its group's header with it.
    m_rows["Bo Kid"][6] = "10-6O (335) O";

    verifyPublished({
        {"1", "1", "Bo Kid", "11-0", "16-6", "503", "1", "0", "10-6O (11-0) O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"4", "1", "Bob Hart", "13-0", "13-0", "396", "1", "0", "12-6O (13-0) O"},
        {"5", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"6", "2", "Hal Roy", "12-6", "12-6", "381", "2", "1", "12-6XO"},
        {"7", "1", "Dot Gee", "9-0", "12-5", "379", "1", "0", "8-6- (9-0) O"},
        {"NH", "NH", "Max Old", "", "", "", "", "0", "10-0"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::removeAVaulter()
{
    // A click on Eve's "Del" by mistake, answered No; then Max is removed.
    m_answers = {false};
    click(MeetSheet::DeleteColumn, "Eve Ash");
    QCOMPARE(rowOf("Eve Ash"), 4);
    m_answers = {true};
    click(MeetSheet::DeleteColumn, "Max Old");
    m_order.removeOne("Max Old");
    m_jumpOrder.removeOne("Max Old");
    m_rows.remove("Max Old");
    verifyPublished({
        {"1", "1", "Bo Kid", "11-0", "16-6", "503", "1", "0", "10-6O (11-0) O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"4", "1", "Bob Hart", "13-0", "13-0", "396", "1", "0", "12-6O (13-0) O"},
        {"5", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"6", "2", "Hal Roy", "12-6", "12-6", "381", "2", "1", "12-6XO"},
        {"7", "1", "Dot Gee", "9-0", "12-5", "379", "1", "0", "8-6- (9-0) O"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::editAFactorMidMeet()
{
    // The M30 factor (box 0) typed as 1.01, a wrong "1,01" first. Bob M30 at his
    // bar 396.24: 400.2 -> 400, 13.1234 ft -> 13-1.48; Hal M30 at 381: 384.81 ->
    // 385, 12.6312 ft -> 12-7.5. Eve is W30 and keeps 381; Gus M50 is untouched.
    QLineEdit *m30 = m_window->factorBox(0);
    m30->setFocus();
    m30->selectAll();
    QTest::keyClicks(m30, QStringLiteral("1,01"));
    QCOMPARE(m_window->session().factors().at(0), 1.0);
    m30->selectAll();
    QTest::keyClicks(m30, QStringLiteral("1.01"));
    QTest::keyClick(m30, Qt::Key_Return);
    QCOMPARE(m_window->session().factors().at(0), 1.01);

    m_rows["Bob Hart"][4] = " 13-1.5";
    m_rows["Bob Hart"][5] = "400";
    m_rows["Hal Roy"][4] = " 12-7.5";
    m_rows["Hal Roy"][5] = "385";
    verifyPublished({
        {"1", "1", "Bo Kid", "11-0", "16-6", "503", "1", "0", "10-6O (11-0) O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Bob Hart", "13-0", "13-1.5", "400", "1", "0", "12-6O (13-0) O"},
        {"4", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"5", "2", "Hal Roy", "12-6", "12-7.5", "385", "2", "1", "12-6XO"},
        {"6", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"7", "1", "Dot Gee", "9-0", "12-5", "379", "1", "0", "8-6- (9-0) O"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    });
}

void TestMeetOutputs::saveCloseAndOpenAgain()
{
    const QList<Line> standing = {
        {"1", "1", "Bo Kid", "11-0", "16-6", "503", "1", "0", "10-6O (11-0) O"},
        {"2", "1", "Cy Dee", "9-6", "14-1.25", "430", "1", "0", "9-6O (9-6) r"},
        {"3", "1", "Bob Hart", "13-0", "13-1.5", "400", "1", "0", "12-6O (13-0) O"},
        {"4", "1", "Ann Lee", "12-6", "13-0.25", "397", "2", "1", "12-6XO"},
        {"5", "2", "Hal Roy", "12-6", "12-7.5", "385", "2", "1", "12-6XO"},
        {"6", "1", "Eve Ash", "12-6", "12-6", "381", "1", "0", "12-6O"},
        {"7", "1", "Dot Gee", "9-0", "12-5", "379", "1", "0", "8-6- (9-0) O"},
        {"NH", "NH", "Gus Nil", "", "", "", "", "3", "10-6XXX"},
    };
    const QString saved = QDir(m_home->path()).filePath(QStringLiteral("club final.meet"));
    m_dialogAnswer = saved;
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("CmdSave")),
                      Qt::LeftButton);
    QVERIFY(QFile::exists(saved));
    m_window->close();
    m_window.reset();

    // Opened again on the same day: today's file, in jump order (the order of
    // entry).
    openWindow();
    m_order = {"Ann Lee", "Bob Hart", "Cy Dee",  "Bo Kid",
               "Dot Gee", "Eve Ash",  "Hal Roy", "Gus Nil"};
    verifyPublished(standing);
    QCOMPARE(m_window->session().factors().at(0), 1.01);

    // And the file saved with Save As, opened through Open Meet, reads the same.
    m_dialogAnswer = saved;
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("file")), Qt::LeftButton);
    verifyPublished(standing);
}

// A new meet in metres with a bar plan, from entries to every output.
// Factors as above (M30 is 1.01 by now, so none here is M30):
//   Ann M37 at 3.20: 320 x 1.041 = 333.12 -> 333, 3.33 m
//   Eve W30 at 3.20: 320 -> 3.20 m
//   Max M45 at 3.00: 300 x 1.1481 = 344.43 -> 344, 3.44 m
// Heights and graded heights in metres to the centimetre; records keep their
// centimetres in the file and show each group's bar in metres.
void TestMeetOutputs::metricMeetWithABarPlan()
{
    m_answers = {true};
    m_window->findChild<QAction *>(QStringLiteral("actionNewMeet"))->trigger();
    QCOMPARE(sheet().vaulterCount(), 0);
    m_window->findChild<QAction *>(QStringLiteral("actionMetres"))->trigger();
    addVaulter("Ann Lee", "M37", "3.20");
    // A millimetre is refused, then typed as officials set the bar.
    addVaulter("Eve Ash", "W30", "3.205");
    QCOMPARE(sheet().vaulterCount(), 1);
    typeOver(*m_window, "txtHeight", "3.2");
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
    addVaulter("Max Old", "M45", "3.00");
    m_plan = BarPlan::fromText(QStringLiteral("3.00 +10"), HeightUnit::Metres);
    m_window->editBarPlan();

    m_order = {"Ann Lee", "Eve Ash", "Max Old"};
    m_jumpOrder = m_order;
    m_rows = {
        {"Ann Lee", {"Ann Lee", "M37", "3.20", "320", "3.33", "333", "3.20"}},
        {"Eve Ash", {"Eve Ash", "W30", "3.2", "320", "3.20", "320", "3.2"}},
        {"Max Old", {"Max Old", "M45", "3.00", "300", "3.44", "344", "3.00"}},
    };
    m_settingsLine = QStringLiteral("Meet settings>#meet>>>>>unit=m; plan=3.00 +10; bar=3.00");
    verifyPublished({
        {"NH", "NH", "Ann Lee", "", "", "", "", "0", "3.20"},
        {"NH", "NH", "Eve Ash", "", "", "", "", "0", "3.2"},
        {"NH", "NH", "Max Old", "", "", "", "", "0", "3.00"},
    });

    // Max clears the opening bar; F8 raises it to 3.10 for him alone (Ann and Eve
    // wait at 3.20), and he goes out there.
    click(MeetSheet::MakeColumn, "Max Old");
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    for (int i = 0; i < 3; ++i)
        click(MeetSheet::MissColumn, "Max Old");
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    click(MeetSheet::MakeColumn, "Ann Lee");
    click(MeetSheet::MissColumn, "Eve Ash");
    click(MeetSheet::MakeColumn, "Eve Ash");

    m_rows["Max Old"] =
        QStringList{"Max Old", "M45", "3.10", "310", "3.44", "344", "3.00O (310) XXX"};
    m_rows["Ann Lee"][6] = "3.20O";
    m_rows["Eve Ash"][6] = "3.2XO";
    m_settingsLine = QStringLiteral("Meet settings>#meet>>>>>unit=m; plan=3.00 +10; bar=3.20");
    verifyPublished({
        {"1", "1", "Max Old", "3.00", "3.44", "344", "1", "0", "3.00O (3.10) XXX"},
        {"2", "1", "Ann Lee", "3.20", "3.33", "333", "1", "0", "3.20O"},
        {"3", "1", "Eve Ash", "3.20", "3.20", "320", "2", "1", "3.2XO"},
    });
    // Nobody is left at 3.20: the live page says so and names the next bar.
    const QByteArray page = RawHttp::get(m_window->liveResults().port(), "/").body;
    QVERIFY(page.contains("All done at 3.20 m. Next bar: 3.30 m."));
    QVERIFY(page.contains("Bar <strong>3.20 m</strong>"));
    QVERIFY(RawHttp::get(m_window->liveResults().port(), "/board").body.contains("3.20 m"));
}

QTEST_MAIN(TestMeetOutputs)
#include "tst_meetoutputs.moc"
