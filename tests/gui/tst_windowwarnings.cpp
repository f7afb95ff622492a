// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says of itself: a warning on a text the program will read as 0
// or not recognise, a factor out of the order of its series, the title naming the
// meet's files, the status line, and the tooltips.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"
#include "ui/TextBox.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);
const QDate DayBefore(2010, 12, 4);

const QByteArray TwoVaulters = "Ann Lee>M37>12-6>381> 13-0.25>397>12-6\r\n"
                               "Bob Hart>M30>11-0>335.28> 10-11.89>335>11-0\r\n";

QString dataPath(const QString &fileName)
{
    return DataLocation::dataDirectory() + QLatin1Char('/') + fileName;
}

void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

bool framedInRed(QLineEdit *box)
{
    const QImage image = box->grab().toImage();
    return image.pixelColor(box->width() / 2, 0) == TextBox::warningColour() &&
           image.pixelColor(0, box->height() / 3) == TextBox::warningColour();
}

} // namespace

class TestWindowWarnings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void warningShownAndCleared_data();
    void warningShownAndCleared();
    void editorWarns();
    void factorsOutOfTheirSeries();
    void titleAndStatus();
    void startUpWithoutAMeet();
    void tooltips_data();
    void tooltips();

private:
    std::unique_ptr<VaultrixWindow> openWindow(const QDate &date = MeetDay);
    std::unique_ptr<TemporaryHome> m_home;
    QString m_dialogAnswer;
};

void TestWindowWarnings::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
    m_dialogAnswer.clear();
}

std::unique_ptr<VaultrixWindow> TestWindowWarnings::openWindow(const QDate &date)
{
    auto window = std::make_unique<VaultrixWindow>([date] { return date; });
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    window->setSaveDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    // Yes to New Meet only: every other question is answered No.
    window->setConfirmHook([](const QString &prompt, const QString &) {
        return prompt.startsWith(QLatin1String("Start a new meet?"));
    });
    window->show();
    return window;
}

void TestWindowWarnings::warningShownAndCleared_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("mended");
    QTest::newRow("letters as a height") << "txtHeight"
                                         << "ab"
                                         << "Not a height in feet and inches: reads as 0 cm"
                                         << "12-6";
    QTest::newRow("inches not a number") << "txtHeight"
                                         << "12-x"
                                         << "Not a height in feet and inches: reads as 365.76 cm"
                                         << "12-6";
    QTest::newRow("height in no form")
        << "txtHeight"
        << "12-6.5"
        << "Not a height in feet and inches: type 10-6, 10 6 or 10'6\""
        << "12-10";
    QTest::newRow("unknown age code") << "txtAge"
                                      << "X37"
                                      << "No age group matches X37: not graded"
                                      << "M37";
    QTest::newRow("M100") << "txtAge"
                          << "M100"
                          << "No age group matches M100: not graded"
                          << "M95";
    QTest::newRow("centimetres not a number") << "txtMeters"
                                              << "3m"
                                              << "Not a number: reads as 3 cm"
                                              << "300";
    QTest::newRow("factor with a letter") << "txtAgeValue_5"
                                          << "1.3x"
                                          << "Not a number above 0: the factor stays 1.3"
                                          << "1.3182";
    // A box emptied to type afresh is not marked while it is typed into.
    QTest::newRow("factor zero") << "txtAgeValue_5"
                                 << "0"
                                 << "Not a number above 0: the factor stays 1.3182"
                                 << "1.3182";
}

void TestWindowWarnings::warningShownAndCleared()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, mended);
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *box = window->findChild<TextBox *>(name);
    QVERIFY(box);
    const QString help = box->toolTip();
    QVERIFY(box->warning().isEmpty());
    QVERIFY(!framedInRed(box));
    const SheetRows::Rows sheet = SheetRows::rowsOf(window->session().sheet());

    typeOver(box, typed);
    // Kept as typed, and read as it always was.
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->warning(), warning);
    QVERIFY2(box->toolTip().startsWith(warning), qPrintable(box->toolTip()));
    QVERIFY(box->toolTip().endsWith(help));
    QVERIFY(framedInRed(box));
    if (name.startsWith(QLatin1String("txtAgeValue"))) {
        QCOMPARE(window->session().factorBoxText(5), typed);
        // Each keystroke that made a factor was taken; the last one is refused.
        QCOMPARE(window->session().factors().at(5), typed == "0" ? 1.3182 : 1.3);
    }
    QCOMPARE(SheetRows::rowsOf(window->session().sheet()), sheet);

    typeOver(box, mended);
    QCOMPARE(box->warning(), QString());
    QCOMPARE(box->toolTip(), help);
    QVERIFY(!framedInRed(box));
    QCOMPARE(SheetRows::rowsOf(window->session().sheet()), sheet);
}

void TestWindowWarnings::editorWarns()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    SheetColumnView *names = window->columnView(MeetSheet::NameColumn);
    QTest::mouseClick(names, Qt::LeftButton, {}, names->rowRect(1).center());
    auto *editor = window->findChild<TextBox *>("txtChangeHeight");
    QVERIFY(editor->warning().isEmpty());

    // While typed, the editor says how its text reads; the row waits for Enter.
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), QStringLiteral("11-0"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), QStringLiteral("335.28"));
    QCOMPARE(editor->warning(), QStringLiteral("Not a height in feet and inches: reads as "
                                               "335.28 cm"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("6"));
    QCOMPARE(editor->warning(), QString());
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), QStringLiteral("335.28"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sheet.item(MeetSheet::HeightColumn, 1), QStringLiteral("11-6"));
    QCOMPARE(sheet.item(MeetSheet::CentimetresColumn, 1), QStringLiteral("350.52"));
}

void TestWindowWarnings::factorsOutOfTheirSeries()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto box = [&window](int i) { return qobject_cast<TextBox *>(window->factorBox(i)); };
    const QString rise =
        QStringLiteral(": in the W groups the factors rise with age. Nothing was changed.");
    QStringList texts;
    for (int i = 0; i < 40; ++i) {
        texts << box(i)->text();
        if (i == 16)
            QCOMPARE(box(i)->warning(), "W35 at 1.82 is above W40 at 1.1451" + rise);
        else if (i == 24)
            QCOMPARE(box(i)->warning(), "W75 at 1.0333 is below W70 at 1.7854" + rise);
        else if (i == 25)
            QCOMPARE(box(i)->warning(), "W80 at 1.4342 is below W70 at 1.7854" + rise);
        else
            QVERIFY2(box(i)->warning().isEmpty(), qPrintable(box(i)->objectName()));
    }
    QVERIFY(framedInRed(box(16)));
    QVERIFY(box(16)->toolTip().contains(QStringLiteral("W40 at 1.1451")));
    // The official decides: nothing changed, and no factor file written.
    QCOMPARE(window->session().factors().at(16), 1.82);
    QVERIFY(issuedFactorFileUnchanged());

    // Mending W35 takes its mark away and leaves the others.
    typeOver(box(16), QStringLiteral("1.05"));
    QCOMPARE(box(16)->warning(), QString());
    QVERIFY(!framedInRed(box(16)));
    QVERIFY(!box(24)->warning().isEmpty());
    QVERIFY(!box(25)->warning().isEmpty());
    // A slip in another box marks that box alone.
    typeOver(box(4), QStringLiteral("12.272"));
    QCOMPARE(box(4)->warning(), QStringLiteral("M50 at 12.272 is above M55 at 1.3182: in the M "
                                               "groups the factors rise with age. Nothing was "
                                               "changed."));
    QVERIFY(box(3)->warning().isEmpty());
    QVERIFY(box(5)->warning().isEmpty());
    texts[16] = QStringLiteral("1.05");
    texts[4] = QStringLiteral("12.272");
    for (int i = 0; i < 40; ++i)
        QCOMPARE(box(i)->text(), texts.at(i));
}

void TestWindowWarnings::titleAndStatus()
{
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), TwoVaulters));
    QVERIFY(writeBytes(DataLocation::datedMeetPath(DayBefore),
                       "Cy Dee>W72>9-6>289.56> 14-1.25>430>9-6XXO\r\n"));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QStatusBar *status = window->statusBar();
    const QString dash = QStringLiteral(" \u2014 Vaultrix");
    QCOMPARE(window->windowTitle(), "2010-12-05.meet" + dash);
    QCOMPARE(status->currentMessage(), "Opened today's meet 2010-12-05.meet: 2 vaulters.");

    // The next command that says nothing clears the line.
    QTest::mouseClick(window->findChild<QPushButton *>("cmdName"), Qt::LeftButton);
    QCOMPARE(status->currentMessage(), QString());

    m_dialogAnswer = DataLocation::datedMeetPath(DayBefore);
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);
    QCOMPARE(window->windowTitle(),
             "2010-12-04.meet (saved automatically to 2010-12-05.meet)" + dash);
    QVERIFY(status->currentMessage().startsWith("Opened"));

    // A failure stays until a command succeeds.
    m_dialogAnswer = dataPath("gone.meet");
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);
    const QString failure = status->currentMessage();
    QVERIFY2(failure.contains("gone.meet"), qPrintable(failure));
    QCOMPARE(window->windowTitle(),
             "2010-12-04.meet (saved automatically to 2010-12-05.meet)" + dash);
    QTest::keyClicks(window->findChild<QLineEdit *>("txtName"), QStringLiteral("Dee"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtAge"), QStringLiteral("W35"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtHeight"), QStringLiteral("9-6"));
    QCOMPARE(status->currentMessage(), failure);
    // The add saves, and today's meet, which this sheet does not come from, is kept.
    QTest::mouseClick(window->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
    QCOMPARE(status->currentMessage(), QStringLiteral("Earlier meet kept as 2010-12-05 (1).meet"));

    m_dialogAnswer = dataPath("club final.meet");
    QTest::mouseClick(window->findChild<QPushButton *>("CmdSave"), Qt::LeftButton);
    QCOMPARE(window->windowTitle(),
             "club final.meet (saved automatically to 2010-12-05.meet)" + dash);

    QTest::mouseClick(window->findChild<QPushButton *>("cmdNew"), Qt::LeftButton);
    QCOMPARE(window->windowTitle(), "New meet (saved automatically to 2010-12-05.meet)" + dash);
    QCOMPARE(status->currentMessage(), QString());

    m_dialogAnswer = DataLocation::datedMeetPath(MeetDay);
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);
    QCOMPARE(window->windowTitle(), "2010-12-05.meet" + dash);
}

void TestWindowWarnings::startUpWithoutAMeet()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("2010-12-05.meet \u2014 Vaultrix"));
    QCOMPARE(window->statusBar()->currentMessage(),
             "No meet file for today yet: this meet is saved as 2010-12-05.meet.");
}

void TestWindowWarnings::tooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("O") << "lstMake" << QStringList{"cleared attempt", "saved", "Space or Enter"};
    QTest::newRow("X") << "lstMiss" << QStringList{"failed attempt"};
    QTest::newRow("~") << "lstUndo" << QStringList{"take back the last O or X"};
    QTest::newRow("Del") << "lstDelete" << QStringList{"remove the vaulter", "asked"};
    QTest::newRow("M30 box") << "txtAgeValue_0"
                             << QStringList{"M30 group", "M30 to M34", "saved at once"};
    QTest::newRow("W40 box") << "txtAgeValue_17" << QStringList{"W40 group", "W40 to W45"};
    QTest::newRow("M100 box") << "txtAgeValue_14" << QStringList{"M100", "no vaulter"};
    QTest::newRow("G25 box") << "txtAgeValue_39" << QStringList{"G25 group", "G25 to G29"};
    QTest::newRow("sort by name") << "cmdName" << QStringList{"by name"};
    QTest::newRow("sort by age") << "cmdAge" << QStringList{"by age"};
    QTest::newRow("sort by height") << "cmdFeet" << QStringList{"by height"};
    QTest::newRow("sort by graded") << "cmdGFeet" << QStringList{"graded", "ranking"};
    QTest::newRow("graded feet") << "lblHeight" << QStringList{"feet and inches", "factor"};
    QTest::newRow("graded cm") << "lblAgeMeters" << QStringList{"centimetres", "factor"};
}

void TestWindowWarnings::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QStringList, says);
    auto window = openWindow();
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY(widget);
    for (const QString &words : says)
        QVERIFY2(widget->toolTip().contains(words), qPrintable(widget->toolTip()));
}

QTEST_MAIN(TestWindowWarnings)
#include "tst_windowwarnings.moc"
