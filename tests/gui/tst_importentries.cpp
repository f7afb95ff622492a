// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Entries... driven as an official drives it: the file chosen, the
// preview read, the refused lines seen, then Add (or Cancel, or Enter).
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "support/FileBytes.h"
#include "support/TemporaryHome.h"
#include "ui/ImportEntriesDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

const QDate MeetDay(2010, 12, 5);

// Good, refused and odd lines: a BOM, semicolons, a quoted name with a semicolon,
// heights no bar can be (8-6 typed without its hyphen reads as 86 feet).
const QByteArray Entries = "\xEF\xBB\xBF"
                           "Last name;First name;Age code;Height\r\n"
                           "Lee;Ann;M37;12-6\r\n"
                           "\"Rossi; jr\";Mia;W42;9-6\r\n"
                           "Berg;Tom;X9;10-0\r\n"
                           "Kid;Bo;B12;eleven\r\n"
                           "Gee;Dot;G15;8-6\r\n"
                           "Ash;Al;M40;96\r\n"
                           "Fay;Flo;W50;0\r\n";

} // namespace

class TestImportEntries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void previewThenAdd();
    void cancelAddsNothing();
    void enterAloneAddsNothing();
    void unreadableFileIsTold();

private:
    std::unique_ptr<VaultrixWindow> openWindow();
    QString writeEntries(const QByteArray &bytes);

    std::unique_ptr<TemporaryHome> m_home;
    QString m_chosen;
    // What the preview showed: one "line|name|age|height|outcome" per row.
    QStringList m_previewRows;
    QString m_summary;
    // How the official leaves the preview: "add", "cancel" or "enter".
    QString m_leaveBy;
};

void TestImportEntries::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A meet worked out by hand with the issued factors.
    QVERIFY(m_home->keepIssuedFactors());
    m_previewRows.clear();
    m_summary.clear();
    m_leaveBy = QStringLiteral("add");
}

QString TestImportEntries::writeEntries(const QByteArray &bytes)
{
    const QString path = m_home->filePath(QStringLiteral("entries.csv"));
    writeBytes(path, bytes);
    return path;
}

std::unique_ptr<VaultrixWindow> TestImportEntries::openWindow()
{
    auto window = std::make_unique<VaultrixWindow>([] { return MeetDay; });
    window->setImportDialogHook([this](QWidget *, const QString &) { return m_chosen; });
    // The real preview, read and left as the official would leave it.
    window->setImportPreviewHook(
        [this](QWidget *parent, const EntryImport &import, const QString &fileName) {
            ImportEntriesDialog dialog(import, fileName, parent);
            dialog.show();
            m_summary = dialog.summary()->text();
            QTableWidget *table = dialog.table();
            for (int r = 0; r < table->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
                m_previewRows << cells.join(QLatin1Char('|'));
            }
            if (m_leaveBy == QLatin1String("add"))
                QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
            else if (m_leaveBy == QLatin1String("enter"))
                QTest::keyClick(&dialog, Qt::Key_Return);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result() == QDialog::Accepted;
        });
    window->show();
    return window;
}

void TestImportEntries::previewThenAdd()
{
    m_chosen = writeEntries(Entries);
    auto window = openWindow();
    // Something half typed in the entry row stays there.
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("txtName"));
    QTest::keyClicks(name, QStringLiteral("Half typ"));
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionImportEntries"))->trigger();

    QCOMPARE(m_previewRows,
             (QStringList{
                 "2|Ann Lee|M37|12-6|Will be added", "3|Mia Rossi; jr|W42|9-6|Will be added",
                 "4|Berg;Tom;X9;10-0|||Refused: The age code X9 matches no age group.",
                 "5|Kid;Bo;B12;eleven|||Refused: The height eleven does not read as feet and "
                 "inches (12-6).",
                 "6|Dot Gee|G15|8-6|Will be added",
                 "7|Ash;Al;M40;96|||Refused: Height 96 is 96 feet: type 9-6 for 9 feet 6 inches.",
                 "8|Fay;Flo;W50;0|||Refused: Height 0 is no bar: type feet and inches, such as "
                 "10-6."}));
    QVERIFY2(m_summary.contains(QStringLiteral("3 vaulters to add, 4 lines refused")),
             qPrintable(m_summary));

    // Added as Add adds them: graded from the factors, the opening record, in order.
    MeetSheet &sheet = window->session().sheet();
    QCOMPARE(sheet.vaulterCount(), 3);
    QCOMPARE(sheet.items(MeetSheet::NameColumn), (QStringList{"Ann Lee", "Mia Rossi; jr", "Dot Gee"}));
    QCOMPARE(sheet.items(MeetSheet::CentimetresColumn), (QStringList{"381", "289.56", "259.08"}));
    QCOMPARE(sheet.items(MeetSheet::GradedCentimetresColumn).first(), QStringLiteral("397"));
    QCOMPARE(sheet.items(MeetSheet::RecordColumn), (QStringList{"12-6", "9-6", "8-6"}));
    QCOMPARE(name->text(), QStringLiteral("Half typ"));
    // Saved at once, each vaulter a line of today's file.
    const QByteArray saved = readBytes(DataLocation::datedMeetPath(MeetDay));
    QCOMPARE(saved.count("\r\n"), 3);
    QVERIFY(saved.startsWith("Ann Lee>M37>12-6>381> 13-0.25>397>12-6\r\n"));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("3 vaulters added from the list of entries."));

    // Then typed entries follow them as usual.
    QTest::keyClicks(name, QStringLiteral("ed"));
    QCOMPARE(sheet.vaulterCount(), 3);
}

void TestImportEntries::cancelAddsNothing()
{
    m_chosen = writeEntries(Entries);
    m_leaveBy = QStringLiteral("cancel");
    auto window = openWindow();
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionImportEntries"))->trigger();
    QCOMPARE(m_previewRows.size(), 7);
    QCOMPARE(window->session().sheet().vaulterCount(), 0);
    QVERIFY(!QFileInfo::exists(DataLocation::datedMeetPath(MeetDay)));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Nothing was imported from entries.csv."));
}

// Enter falls on Cancel: a stray key adds nobody.
void TestImportEntries::enterAloneAddsNothing()
{
    m_chosen = writeEntries(Entries);
    m_leaveBy = QStringLiteral("enter");
    auto window = openWindow();
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionImportEntries"))->trigger();
    QCOMPARE(window->session().sheet().vaulterCount(), 0);
}

void TestImportEntries::unreadableFileIsTold()
{
    m_chosen = writeEntries("Ann Lee,M37,12-6\r\n");
    auto window = openWindow();
    window->menuBar()->findChild<QAction *>(QStringLiteral("actionImportEntries"))->trigger();
    QVERIFY(m_previewRows.isEmpty()); // no preview for a file without its header
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QStringLiteral("Nothing was imported from")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("no column for the name")), qPrintable(message));
    QCOMPARE(window->session().sheet().vaulterCount(), 0);
}

QTEST_MAIN(TestImportEntries)
#include "tst_importentries.moc"
