// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded run of thousands of random clicks and keystrokes on the real window:
// marker and data cells, the marker columns' keys, the height editor, the sort
// buttons, the factor boxes, Add with random texts, and now and then New Meet, Open
// Meet and Save As. A marker key must record for the highlighted vaulter and nobody
// else. After
// every step all twelve columns must hold VaulterCount items and today's meet file
// must load; once the sheet has changed since it was last emptied or opened, today's
// file must hold it exactly as it stands after every step. Every row's graded height
// must be the grade worked out afresh from its age code, height and record with the
// factors in force, and the standings worked out from the saved file alone must be
// the window's.
//
// The seed is fixed, so that every run gives the same verdict; a long random run
// takes its own:
//
//   VAULTRIX_SOAK_SEED=1234 VAULTRIX_SOAK_STEPS=20000 tst_soak    repeat or lengthen a run
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "results/ResultsDocument.h"
#include "results/Standings.h"
#include "sheet/RowGrading.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "text/TextConventions.h"
#include "ui/MarkColumnView.h"
#include "ui/SheetColumnView.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

using Rows = QList<QStringList>;

namespace {

const QDate MeetDay(2010, 12, 5);

using SheetRows::Fields;

constexpr MeetSheet::Column DataColumns[] = {
    MeetSheet::NumberColumn, MeetSheet::NameColumn,  MeetSheet::AgeColumn,     MeetSheet::HeightColumn,
    MeetSheet::CentimetresColumn,  MeetSheet::GradedHeightColumn, MeetSheet::GradedCentimetresColumn, MeetSheet::RecordColumn,
};

constexpr MeetSheet::Column MarkerColumns[] = {
    MeetSheet::MakeColumn,
    MeetSheet::MissColumn,
    MeetSheet::UndoColumn,
    MeetSheet::DeleteColumn,
};

const char *const SortButtons[] = {"cmdName", "cmdAge", "cmdFeet", "cmdGFeet"};

const QStringList AgeCodes = {"M37", "m42",  "W72", " M45 ", "M45", "B10", "G12",  "B5",  "B29",
                              "G25", "M100", "W99", "M",     "",    "x",   "W 40", "M37 "};
const QStringList Heights = {"12-6", "9-6", "11", "5 6",   "12-10", "5.", "",     "1x",
                             "14-7", " 12", "6",  "12-15", "ab-cd", "5-", "99-99"};
// Characters a name may be typed with; ">" must be refused by the field.
const QString NameCharacters = QStringLiteral("abcXYZ  éüŁ中€-.07>");
const QString HeightCharacters = QStringLiteral("0123456789- .x>");
const QString FactorCharacters = QStringLiteral("0123456789.-, ");

QString rowsText(const Rows &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << row.join(QLatin1Char('>'));
    return lines.join(QLatin1Char('\n'));
}

// What the meet file keeps of a record: all of it, blanks trimmed.
QString storedRecord(const QString &record)
{
    return Text::trimBlanks(record);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomClicksAndKeystrokes();

private:
    QString where() const;
    QString randomText(const QString &characters, int maxLength);
    void typeInto(QLineEdit *box, const QString &text);
    void clickCell(MeetSheet::Column column, int row);
    Rows sheetRows() const;
    bool fileMatches(const QString &path, const Rows &expected, QString *why) const;

    void stepMarker();
    void stepMarkerKeys();
    void stepDataCell();
    void stepEditor();
    void stepSort();
    void stepFactorBox();
    void stepAdd();
    void stepPaste();
    void stepMeetCommand();
    void verifyAfterStep();
    void verifyGrades();
    void verifyStandingsFromFile(const QString &path);

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<VaultrixWindow> m_window;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    int m_step = 0;
    QString m_action;
    QMap<QString, int> m_counts;
    int m_mostRows = 0;
    int m_savesChecked = 0;
    int m_pastesTaken = 0;
    // Set by a Save As: the file that step wrote and the sheet it must hold.
    QString m_expectedPath;
    std::optional<Rows> m_expectedSave;
    // The rows before the step, and whether today's file has to hold the sheet: it
    // does from the first change after start-up, New Meet or Open Meet.
    Rows m_rowsBefore;
    bool m_todayFollows = false;
    QString m_copyPath;
    QString m_dialogAnswer;
};

void TestSoak::initTestCase()
{
    // Nearly every step saves; in memory, where a flush costs nothing, the run
    // checks the same logic in a fraction of the time. The crash test covers the disk.
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
        m_home = std::make_unique<QTemporaryDir>(memory + QStringLiteral("/tst_soak-XXXXXX"));
    if (!m_home || !m_home->isValid())
        m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    useAsHome(m_home->path());
    m_copyPath = QDir(m_home->path()).filePath(QStringLiteral("soak copy.meet"));

    m_window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    m_window->setConfirmHook(
        [this](const QString &, const QString &) { return m_random.bounded(10) < 7; });
    // Save As: cancel, today's file or the copy. Open: cancel, or a file that exists.
    m_window->setSaveDialogHook([this](QWidget *, const QString &) {
        const QString choices[] = {QString(), DataLocation::datedMeetPath(MeetDay), m_copyPath};
        m_dialogAnswer = choices[m_random.bounded(3)];
        return m_dialogAnswer;
    });
    m_window->setOpenDialogHook([this](QWidget *, const QString &) {
        const QString choices[] = {QString(), DataLocation::datedMeetPath(MeetDay), m_copyPath};
        m_dialogAnswer = choices[m_random.bounded(3)];
        if (!m_dialogAnswer.isEmpty() && !QFile::exists(m_dialogAnswer))
            m_dialogAnswer.clear();
        return m_dialogAnswer;
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QString TestSoak::where() const
{
    return QStringLiteral("step %1 (%2), VAULTRIX_SOAK_SEED=%3 repeats it")
        .arg(m_step)
        .arg(m_action)
        .arg(m_seed);
}

QString TestSoak::randomText(const QString &characters, int maxLength)
{
    QString text;
    const int length = int(m_random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += characters.at(m_random.bounded(int(characters.size())));
    return text;
}

// Select all and type over it, key by key, as an official would.
void TestSoak::typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    for (QChar c : text) {
        // QTest types ASCII by key; other characters arrive as the key's text.
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks where the cell is on screen, scrolled into view first; whatever lies on
// top there (the height editor over a feet cell) gets the click, as it would.
void TestSoak::clickCell(MeetSheet::Column column, int row)
{
    SheetColumnView *view = m_window->columnView(column);
    const QRect cell = view->rowRect(row);
    const QPoint onCanvas = view->mapToParent(cell.center());
    m_window->sheetArea()->ensureVisible(onCanvas.x(), onCanvas.y(), 0, cell.height());
    QWidget *top = m_window->childAt(view->mapTo(m_window.get(), cell.center()));
    if (!top)
        top = view;
    QTest::mouseClick(top, Qt::LeftButton, {},
                      top->mapFromGlobal(view->mapToGlobal(cell.center())));
}

Rows TestSoak::sheetRows() const
{
    return SheetRows::rowsOf(m_window->session().sheet());
}

bool TestSoak::fileMatches(const QString &path, const Rows &expected, QString *why) const
{
    MeetSheet loaded;
    const FileResult read = LoadMeet(loaded, path);
    if (!read.ok) {
        *why = read.error;
        return false;
    }
    const Rows rows = SheetRows::rowsOf(loaded);
    // The file's lines are the jump order, whatever order the sheet shows.
    Rows stored;
    for (int row : m_window->session().sheet().jumpOrder().rowsInOrder(int(expected.size())))
        stored.append(expected.at(row));
    for (QStringList &row : stored)
        row[6] = storedRecord(row[6]);
    if (rows != stored) {
        *why = QStringLiteral("the file holds\n%1\ninstead of\n%2")
                   .arg(rowsText(rows), rowsText(stored));
        return false;
    }
    return true;
}

void TestSoak::stepMarker()
{
    const MeetSheet &sheet = m_window->session().sheet();
    const MeetSheet::Column column = MarkerColumns[m_random.bounded(4)];
    m_action = MeetSheet::columnName(column);
    const int count = sheet.vaulterCount();
    // Now and then the empty strip below the last row.
    const int row = int(m_random.bounded(count + 1));
    m_action += QStringLiteral(" row %1 of %2").arg(row).arg(count);
    clickCell(column, row);
}

// Tab into O, X, ~, "-" or "r", a few moving keys, then one marker key: only the
// highlighted vaulter's record may change.
void TestSoak::stepMarkerKeys()
{
    const MeetSheet &sheet = m_window->session().sheet();
    SheetRowsView *const views[] = {m_window->columnView(MeetSheet::MakeColumn),
                                    m_window->columnView(MeetSheet::MissColumn),
                                    m_window->columnView(MeetSheet::UndoColumn),
                                    m_window->passColumn(), m_window->retireColumn()};
    const int which = int(m_random.bounded(5));
    SheetRowsView *view = views[which];
    m_action = QStringLiteral("keys in %1").arg(view->objectName());
    const bool hadFocus = view->hasFocus();
    view->setFocus(Qt::TabFocusReason);
    // Reached by Tab, the framed row is the highlighted one.
    QVERIFY2(
        hadFocus || sheet.vaulterCount() == 0 || sheet.currentRow() == view->cursorRow(),
        qPrintable(QStringLiteral("the frame is not on the highlighted row after ") + where()));
    static const Qt::Key Moves[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
    for (int i = int(m_random.bounded(4)); i > 0; --i)
        QTest::keyClick(view, Moves[m_random.bounded(4)]);
    // "-" and "r" work in O, X and ~; Space and Enter everywhere.
    static const Qt::Key Markers[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Minus, Qt::Key_R};
    const Qt::Key key = Markers[m_random.bounded(which < 3 ? 4 : 2)];
    const int highlighted = sheet.vaulterCount() > 0 ? view->cursorRow() : -1;
    m_action += QStringLiteral(" key %1 on row %2").arg(int(key)).arg(highlighted);
    const QStringList before = sheet.items(MeetSheet::RecordColumn);
    QTest::keyClick(view, key);
    const QStringList after = sheet.items(MeetSheet::RecordColumn);
    QVERIFY2(after.size() == before.size(), qPrintable(where()));
    for (int row = 0; row < before.size(); ++row) {
        QVERIFY2(row == highlighted || after.at(row) == before.at(row),
                 qPrintable(QStringLiteral("a mark went to row %1, not the highlighted one, "
                                           "after ")
                                .arg(row) +
                            where()));
    }
}

void TestSoak::stepDataCell()
{
    const int count = m_window->session().sheet().vaulterCount();
    const MeetSheet::Column column = DataColumns[m_random.bounded(8)];
    const int row = int(m_random.bounded(count + 1));
    m_action =
        QStringLiteral("%1 row %2 of %3").arg(MeetSheet::columnName(column)).arg(row).arg(count);
    clickCell(column, row);
}

void TestSoak::stepEditor()
{
    auto *editor = m_window->findChild<QLineEdit *>(QStringLiteral("txtChangeHeight"));
    m_action = QStringLiteral("keys in the height editor");
    if (!editor->isVisible())
        return;
    editor->setFocus();
    const int keys = 1 + int(m_random.bounded(4));
    for (int i = 0; i < keys; ++i) {
        if (m_random.bounded(4) == 0)
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, randomText(HeightCharacters, 1));
    }
}

void TestSoak::stepSort()
{
    const char *button = SortButtons[m_random.bounded(4)];
    m_action = QString::fromLatin1(button);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QString::fromLatin1(button)),
                      Qt::LeftButton);
}

void TestSoak::stepFactorBox()
{
    const int index = int(m_random.bounded(40));
    m_action = QStringLiteral("factor box %1").arg(index);
    QLineEdit *box = m_window->factorBox(index);
    const QString text = m_random.bounded(2) ? QStringLiteral("1.%1").arg(m_random.bounded(100))
                                             : randomText(FactorCharacters, 4);
    typeInto(box, text);
}

void TestSoak::stepAdd()
{
    m_action = QStringLiteral("Add");
    auto field = [this](const char *name) {
        return m_window->findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    if (m_random.bounded(3))
        typeInto(field("txtName"), randomText(NameCharacters, 12));
    if (m_random.bounded(3))
        typeInto(field("txtAge"), m_random.bounded(4)
                                      ? AgeCodes.at(m_random.bounded(int(AgeCodes.size())))
                                      : randomText(QStringLiteral("MWBGmwbg0123456789 "), 4));
    if (m_random.bounded(3))
        typeInto(field("txtHeight"), m_random.bounded(4)
                                         ? Heights.at(m_random.bounded(int(Heights.size())))
                                         : randomText(HeightCharacters, 5));
    if (m_random.bounded(6) == 0)
        typeInto(field("txtMeters"), randomText(QStringLiteral("0123456789."), 6));
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
}

// A paste may bring any character, ">" and characters outside the BMP included.
void TestSoak::stepPaste()
{
    static const char *const Targets[] = {"txtName", "txtAge", "txtHeight", "txtChangeHeight"};
    const char *target = Targets[m_random.bounded(4)];
    m_action = QStringLiteral("paste into %1").arg(QString::fromLatin1(target));
    auto *box = m_window->findChild<QLineEdit *>(QString::fromLatin1(target));
    if (!box->isVisible())
        return;
    const QString pieces[] = {QStringLiteral("Zoë>M40"),     QStringLiteral("\U0001F600 Jo"),
                              QStringLiteral("12-6"),        QStringLiteral("a\tb"),
                              QStringLiteral("line\nbreak"), QStringLiteral("cr\rhere")};
    QGuiApplication::clipboard()->setText(pieces[m_random.bounded(6)]);
    box->setFocus();
    if (m_random.bounded(2))
        box->selectAll();
    const QString before = box->text();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (box->text() != before)
        ++m_pastesTaken;
}

void TestSoak::stepMeetCommand()
{
    static const char *const Buttons[] = {"cmdNew", "file", "CmdSave"};
    const char *button = Buttons[m_random.bounded(3)];
    m_action = QString::fromLatin1(button);
    m_dialogAnswer.clear();
    QTest::mouseClick(m_window->findChild<QPushButton *>(QString::fromLatin1(button)),
                      Qt::LeftButton);
    if (qstrcmp(button, "CmdSave") == 0 && !m_dialogAnswer.isEmpty()) {
        m_expectedPath = m_dialogAnswer;
        m_expectedSave = sheetRows();
        if (m_dialogAnswer == DataLocation::datedMeetPath(MeetDay))
            m_todayFollows = true;
    } else if (qstrcmp(button, "cmdNew") == 0 || !m_dialogAnswer.isEmpty()) {
        // The sheet was emptied or opened and nothing saved: today's file waits
        // for the first change.
        m_todayFollows = false;
        m_rowsBefore = sheetRows();
    }
}

void TestSoak::verifyAfterStep()
{
    const MeetSheet &sheet = m_window->session().sheet();
    const int n = sheet.vaulterCount();
    m_mostRows = qMax(m_mostRows, n);
    // Every column is a view of the rows, so one count tells them all.
    QVERIFY2(sheet.rowCount() == n,
             qPrintable(QStringLiteral("the sheet holds %1 rows, VaulterCount is %2 after %3")
                            .arg(sheet.rowCount())
                            .arg(n)
                            .arg(where())));
    // Neither a separator nor a line break may reach a field: either would corrupt
    // the meet file.
    for (int row = 0; row < n; ++row) {
        for (MeetSheet::Column column : Fields) {
            const QString text = sheet.item(column, row);
            QVERIFY2(!text.contains(QLatin1Char('>')) && !text.contains(QLatin1Char('\n')) &&
                         !text.contains(QLatin1Char('\r')),
                     qPrintable(QStringLiteral("%1 of row %2 holds \"%3\" after %4")
                                    .arg(MeetSheet::columnName(column))
                                    .arg(row)
                                    .arg(text, where())));
        }
    }
    auto *editor = m_window->findChild<QLineEdit *>(QStringLiteral("txtChangeHeight"));
    QVERIFY2(!editor->isVisible() || sheet.currentRow() >= 0, qPrintable(where()));

    const QString message = m_window->statusBar()->currentMessage();
    QVERIFY2(!message.contains(QStringLiteral("Could not")) &&
                 !message.contains(QStringLiteral("fail")),
             qPrintable(message + QStringLiteral(" after ") + where()));

    const QString today = DataLocation::datedMeetPath(MeetDay);
    QString why;
    const Rows rows = sheetRows();
    if (rows != m_rowsBefore)
        m_todayFollows = true;
    m_rowsBefore = rows;
    if (m_expectedSave) {
        QVERIFY2(fileMatches(m_expectedPath, *m_expectedSave, &why),
                 qPrintable(why + QLatin1Char(' ') + where()));
        ++m_savesChecked;
        m_expectedSave.reset();
    }
    verifyGrades();
    if (QTest::currentTestFailed())
        return;
    if (m_todayFollows) {
        // Whatever the sheet shows is on disk before the next input.
        QVERIFY2(fileMatches(today, rows, &why), qPrintable(why + QLatin1Char(' ') + where()));
        ++m_savesChecked;
        verifyStandingsFromFile(today);
    } else if (QFile::exists(today)) {
        MeetSheet loaded;
        const FileResult read = LoadMeet(loaded, today);
        QVERIFY2(read.ok, qPrintable(read.error + QLatin1Char(' ') + where()));
    }
}

// No grade outlives the jump, code, height or factors it came from.
void TestSoak::verifyGrades()
{
    const MeetSession &session = m_window->session();
    const MeetSheet &sheet = session.sheet();
    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        const auto graded =
            gradeRow(session.factors(), Text::trimBlanks(sheet.item(MeetSheet::AgeColumn, row)),
                     sheet.item(MeetSheet::CentimetresColumn, row), sheet.item(MeetSheet::RecordColumn, row));
        const QString expected = graded ? graded->centimetres : QString();
        QVERIFY2(sheet.item(MeetSheet::GradedCentimetresColumn, row) == expected,
                 qPrintable(QStringLiteral("row %1 (%2) is graded \"%3\", afresh \"%4\" after %5")
                                .arg(row)
                                .arg(QStringList{sheet.item(MeetSheet::AgeColumn, row),
                                                 sheet.item(MeetSheet::CentimetresColumn, row),
                                                 sheet.item(MeetSheet::RecordColumn, row)}
                                         .join(QLatin1Char('>')),
                                     sheet.item(MeetSheet::GradedCentimetresColumn, row), expected, where())));
    }
}

// What a results file made from today's file alone would publish is what the
// window shows.
void TestSoak::verifyStandingsFromFile(const QString &path)
{
    ResultsDocument fromFile;
    const FileResult loaded = loadResultsDocument(path, QDateTime(), fromFile);
    QVERIFY2(loaded.ok, qPrintable(loaded.error + QLatin1Char(' ') + where()));
    const MeetSession &session = m_window->session();
    QList<StandingRow> shown = computeStandings(session.sheet(), session.factors());
    // The file keeps a record without the blanks at its ends, and its lines in jump
    // order: a row of a sorted sheet is elsewhere in the file.
    const std::vector<int> jumpOrder =
        session.sheet().jumpOrder().rowsInOrder(session.sheet().vaulterCount());
    for (StandingRow &row : shown) {
        row.record = storedRecord(row.record);
        const auto at = std::find(jumpOrder.begin(), jumpOrder.end(), row.sheetRow);
        row.sheetRow = at == jumpOrder.end() ? -1 : int(at - jumpOrder.begin());
    }
    QVERIFY2(fromFile.standings == shown,
             qPrintable(QStringLiteral("the standings of the saved file differ from the "
                                       "window's after %1")
                            .arg(where())));
}

void TestSoak::randomClicksAndKeystrokes()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("VAULTRIX_SOAK_STEPS", &ok);
    const int total = ok && steps > 0 ? steps : 5000;
    const QByteArray seedText = qgetenv("VAULTRIX_SOAK_SEED");
    constexpr quint32 FixedSeed = 20261213;
    m_seed = seedText.isEmpty() ? FixedSeed : seedText.toUInt();
    m_random.seed(m_seed);
    qInfo("soak: seed %u, %d steps (VAULTRIX_SOAK_SEED=%u VAULTRIX_SOAK_STEPS=%d repeats it)",
          m_seed, total, m_seed, total);

    QElapsedTimer clock;
    clock.start();
    for (m_step = 1; m_step <= total; ++m_step) {
        const int dice = int(m_random.bounded(100));
        if (dice < 32)
            stepMarker();
        else if (dice < 40)
            stepMarkerKeys();
        else if (dice < 55)
            stepDataCell();
        else if (dice < 70)
            stepEditor();
        else if (dice < 75)
            stepSort();
        else if (dice < 78)
            stepFactorBox();
        else if (dice < 92)
            stepAdd();
        else if (dice < 96)
            stepPaste();
        else
            stepMeetCommand();
        m_counts[m_action.section(QLatin1Char(' '), 0, 0)] += 1;
        verifyAfterStep();
        if (QTest::currentTestFailed())
            return;
    }

    QStringList counts;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    const qsizetype kept = QDir(DataLocation::dataDirectory())
                               .entryList({QStringLiteral("2010-12-05 (*).meet")})
                               .size();
    qInfo("soak: survived %d random steps in %.1f s with seed %u; sheet up to %d rows, %d "
          "saves checked against the sheet, %d pastes taken, %lld earlier meets kept, the meet "
          "file loaded after every step",
          total, clock.elapsed() / 1000.0, m_seed, m_mostRows, m_savesChecked, m_pastesTaken,
          static_cast<long long>(kept));
    qInfo("soak: steps by kind: %s", qPrintable(counts.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
