// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/VaultrixWindow.h"

#include "files/DataLocation.h"
#include "text/TextConventions.h"

#include "support/TemporaryHome.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

// Run once as it is and once under a German locale (see tests/CMakeLists.txt): the
// program must read and write numbers with a point either way.
class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void conversionsUseAPoint();
    void windowShowsAndSavesWithAPoint();

private:
    QTemporaryDir m_home;
};

void TestLocale::initTestCase()
{
    QVERIFY(m_home.isValid());
    useAsHome(m_home.path());
    const QByteArray wanted = qgetenv("VAULTRIX_EXPECT_DECIMAL_COMMA");
    if (!wanted.isEmpty()) {
        // QApplication has set the process locale from the environment by now.
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestLocale::conversionsUseAPoint()
{
    QCOMPARE(Text::textToNumber(QStringLiteral("444.5")), 444.5);
    QCOMPARE(Text::textToNumber(QStringLiteral("1,05")), 1.0);
    QCOMPARE(Text::numberToText(1.0168), QStringLiteral("1.0168"));
    QCOMPARE(Text::numberToFileText(-1.5), QStringLiteral("-1.5 "));
}

void TestLocale::windowShowsAndSavesWithAPoint()
{
    VaultrixWindow window([] { return QDate(2010, 12, 5); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.factorBox(1)->text(), QStringLiteral("1.0129")); // the 2023 table's M35
    QTest::keyClicks(window.findChild<QLineEdit *>("txtHeight"), QStringLiteral("5-6"));
    QCOMPARE(window.findChild<QLineEdit *>("txtMeters")->text(), QStringLiteral("167.64"));

    QLineEdit *box = window.factorBox(2);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1.25"));
    QFile file(DataLocation::gradeFactorsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').at(2), QByteArray(" 1.25 \r"));
}

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
