// SPDX-License-Identifier: GPL-3.0-or-later
// Two faults an official met through the window: the height editor carrying one
// vaulter's height to another after a sort, and a picture opened as a meet file
// filling the sheet with garbage that the next make saved.
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/SheetRows.h"
#include "support/TemporaryHome.h"
#include "ui/SheetColumnView.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

const QByteArray ThreeVaulters = "Ann Lee>W37>9-6>289.56> 10-4.25>315>9-6\r\n"
                                 "Bob Hart>M30>12-6>381> 12-6>381>12-6\r\n"
                                 "Cy Dee>M45>11-0>335.28> 12-7.06>385>11-0\r\n";

QByteArray pngBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray utf16Bytes(const QByteArray &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(QString::fromUtf8(text));
}

void click(VaultrixWindow &window, MeetSheet::Column column, int row)
{
    SheetColumnView *view = window.columnView(column);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rowRect(row).center());
}

} // namespace

class TestMendedFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editorAfterSort_data();
    void editorAfterSort();
    void binaryFileRefusedByOpenMeet_data();
    void binaryFileRefusedByOpenMeet();
    void binaryFileRefusedAtStartUp();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    std::unique_ptr<TemporaryHome> m_home;
    QString m_dialogAnswer;
};

void TestMendedFaults::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir().mkpath(DataLocation::dataDirectory()));
}

std::unique_ptr<VaultrixWindow> TestMendedFaults::openWindow()
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setOpenDialogHook([this](QWidget *, const QString &) { return m_dialogAnswer; });
    window->setSaveDialogHook([](QWidget *, const QString &) { return QString(); });
    window->setConfirmHook([](const QString &, const QString &) { return false; });
    window->show();
    return window;
}

void TestMendedFaults::editorAfterSort_data()
{
    QTest::addColumn<QString>("sortButton");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("nowInRow");
    QTest::addColumn<QString>("heightNowInRow");
    // Heights descending: Bob 381, Cy 335.28, Ann 289.56.
    QTest::newRow("height, row 0") << "cmdFeet" << 0 << "Bob Hart"
                                   << "12-6";
    QTest::newRow("height, row 2") << "cmdFeet" << 2 << "Ann Lee"
                                   << "9-6";
    // Ages as text: M30, M45, W37.
    QTest::newRow("age, row 1") << "cmdAge" << 1 << "Cy Dee"
                                << "11-0";
}

void TestMendedFaults::editorAfterSort()
{
    QFETCH(QString, sortButton);
    QFETCH(int, row);
    QFETCH(QString, nowInRow);
    QFETCH(QString, heightNowInRow);
    QVERIFY(writeBytes(DataLocation::datedMeetPath(MeetDay), ThreeVaulters));
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    auto *editor = window->findChild<QLineEdit *>("txtChangeHeight");

    click(*window, MeetSheet::NameColumn, row);
    const QString before = sheet.item(MeetSheet::NameColumn, row);
    QTest::mouseClick(window->findChild<QPushButton *>(sortButton), Qt::LeftButton);

    QCOMPARE(sheet.item(MeetSheet::NameColumn, row), nowInRow);
    QVERIFY(before != nowInRow);
    QCOMPARE(sheet.currentRow(), row);
    QCOMPARE(window->heightEditor().top(), row * 200 + 830);
    QCOMPARE(editor->text(), heightNowInRow);
    const SheetRows::Rows sorted = SheetRows::rowsOf(sheet);

    // An edit confirmed in the editor changes the vaulter now in its row, nobody else.
    editor->setFocus();
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_1);
    const QString edited = heightNowInRow.chopped(1) + QLatin1Char('1');
    QCOMPARE(editor->text(), edited);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(SheetRows::rowsOf(sheet).at(row).at(2), edited);
    for (int k = 0; k < sheet.vaulterCount(); ++k) {
        if (k != row)
            QCOMPARE(SheetRows::rowsOf(sheet).at(k), sorted.at(k));
    }
}

void TestMendedFaults::binaryFileRefusedByOpenMeet_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("photo") << "photo.png" << pngBytes();
    QTest::newRow("photo named as a meet") << "2010-11-28.meet" << pngBytes();
    static const char spoilt[] = "Dee>W35>10>304.8>x>1>10\r\nE\0f>M30>9>1>x>1>9\r\n";
    QTest::newRow("one NUL in a meet") << "spoilt.meet" << QByteArray(spoilt, sizeof spoilt - 1);
    QTest::newRow("UTF-16 text") << "wide.meet" << utf16Bytes("Dee>W35>10>304.8>x>1>10\r\n");
}

void TestMendedFaults::binaryFileRefusedByOpenMeet()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.contains('\0'));
    const QString todays = DataLocation::datedMeetPath(MeetDay);
    QVERIFY(writeBytes(todays, ThreeVaulters));
    const QString chosen = DataLocation::dataDirectory() + QLatin1Char('/') + fileName;
    QVERIFY(writeBytes(chosen, bytes));

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    click(*window, MeetSheet::MissColumn, 1);
    const SheetRows::Rows before = SheetRows::rowsOf(sheet);
    QCOMPARE(before.size(), 3);

    m_dialogAnswer = chosen;
    QTest::mouseClick(window->findChild<QPushButton *>("file"), Qt::LeftButton);

    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.contains(QDir::toNativeSeparators(chosen)), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("not a meet file")), qPrintable(message));
    QCOMPARE(SheetRows::rowsOf(sheet), before);
    QCOMPARE(sheet.vaulterCount(), 3);
    for (int c = 0; c < MeetSheet::ColumnCount; ++c)
        QCOMPARE(sheet.count(MeetSheet::Column(c)), 3);
    QCOMPARE(readBytes(chosen), bytes);

    // The next make saves the meet that is on the sheet.
    click(*window, MeetSheet::MakeColumn, 0);
    const QByteArray saved = readBytes(todays);
    QVERIFY(!saved.contains('\0'));
    QCOMPARE(saved.count('\n'), 3);
    QVERIFY(saved.startsWith("Ann Lee>W37>9-6>"));
}

void TestMendedFaults::binaryFileRefusedAtStartUp()
{
    const QString todays = DataLocation::datedMeetPath(MeetDay);
    const QByteArray photo = pngBytes();
    QVERIFY(writeBytes(todays, photo));

    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), 0);
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.contains(QDir::toNativeSeparators(todays)), qPrintable(message));

    // The automatic save keeps the file under a numbered name before it saves.
    // A whole entry: Add refuses one with no age code or height.
    QTest::keyClicks(window->findChild<QLineEdit *>("txtName"), QStringLiteral("Dee"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtAge"), QStringLiteral("W35"));
    QTest::keyClicks(window->findChild<QLineEdit *>("txtHeight"), QStringLiteral("9-6"));
    QTest::mouseClick(window->findChild<QPushButton *>("cmdAdd"), Qt::LeftButton);
    QCOMPARE(sheet.vaulterCount(), 1);
    click(*window, MeetSheet::MakeColumn, 0);
    const QFileInfo today(todays);
    QCOMPARE(readBytes(today.dir().filePath(today.completeBaseName() + QStringLiteral(" (1).meet"))),
             photo);
    QVERIFY(readBytes(todays).startsWith("Dee>"));
}

QTEST_MAIN(TestMendedFaults)
#include "tst_mendedfaults.moc"
