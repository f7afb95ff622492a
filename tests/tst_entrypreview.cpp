// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/EntryPreview.h"
#include "grading/GradeFactors.h"

#include <QTest>

class TestEntryPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void typingHeightKeepsLastValue_data();
    void typingHeightKeepsLastValue();
    void heightAndAgeInEitherOrder_data();
    void heightAndAgeInEitherOrder();
    void preview_data();
    void preview();
    void noMatchLeavesLabels();
    void matchBeforeHeightPreviewsZero();
    void overtypedMetersUsedByNextPreview();
    void heightWithValueRewritesOvertypedMeters();
    void factorsReadAtEachPreview();
    void changedSignal();

private:
    GradeFactors m_factors;
};

void TestEntryPreview::init()
{
    m_factors = GradeFactors();
    m_factors.fillDefaults();
}

void TestEntryPreview::typingHeightKeepsLastValue_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("meters"); // txtMeters after each key

    QTest::newRow("5-10") << QStringList{"5", "5-", "5-1", "5-10"}
                          << QStringList{"152.4", "152.4", "154.94", "154.94"};
    QTest::newRow("12-6") << QStringList{"1", "12", "12-", "12-6"}
                          << QStringList{"30.48", "365.76", "365.76", "381"};
    QTest::newRow("5.6") << QStringList{"5", "5.", "5.6"} << QStringList{"152.4", "152.4", "152.4"};
    QTest::newRow("backspace to empty") << QStringList{"6", ""} << QStringList{"182.88", "182.88"};
}

void TestEntryPreview::typingHeightKeepsLastValue()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, meters);

    EntryPreview entry(m_factors);
    for (qsizetype k = 0; k < keys.size(); ++k) {
        entry.setHeightText(keys[k]);
        QCOMPARE(entry.metersText(), meters[k]);
    }
    // No age code yet: nothing to grade.
    QCOMPARE(entry.gradedCentimetresText(), QString());
    QCOMPARE(entry.gradedFeetText(), QString());
}

void TestEntryPreview::heightAndAgeInEitherOrder_data()
{
    QTest::addColumn<bool>("ageFirst");
    QTest::newRow("height first") << false;
    QTest::newRow("age first") << true;
}

void TestEntryPreview::heightAndAgeInEitherOrder()
{
    QFETCH(bool, ageFirst);

    EntryPreview entry(m_factors);
    const QStringList age{"M", "M3", "M37"};
    const QStringList height{"1", "12", "12-", "12-6"};
    const auto typeAll = [&entry](const QStringList &keys, bool isAge) {
        for (const QString &text : keys)
            isAge ? entry.setAgeText(text) : entry.setHeightText(text);
    };
    typeAll(ageFirst ? age : height, ageFirst);
    typeAll(ageFirst ? height : age, !ageFirst);

    QCOMPARE(entry.metersText(), QStringLiteral("381"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 13-0.3"));
}

void TestEntryPreview::preview_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("meters");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("feet");

    QTest::newRow("M37") << "M37"
                         << "12-6"
                         << "381"
                         << "397"
                         << " 13-0.3";
    // Typed codes are not trimmed: the trailing blank is the last character, d = 0.
    QTest::newRow("M37 trailing blank") << "M37 "
                                        << "12-6"
                                        << "381"
                                        << "387"
                                        << " 12-8.36";
    QTest::newRow("M45 decided by M45 row") << "M45"
                                            << "12-6"
                                            << "381"
                                            << "437"
                                            << " 14-4.05";
    QTest::newRow("lower case") << "m37"
                                << "12-6"
                                << "381"
                                << "397"
                                << " 13-0.3";
    QTest::newRow("W72") << "W72"
                         << "12-6"
                         << "381"
                         << "566"
                         << " 18-6.83";
    QTest::newRow("B10") << "B10"
                         << "12"
                         << "365.76"
                         << "549"
                         << " 18-0.14";
}

void TestEntryPreview::preview()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, meters);
    QFETCH(QString, centimetres);
    QFETCH(QString, feet);

    EntryPreview entry(m_factors);
    entry.setHeightText(height);
    entry.setAgeText(age);

    QCOMPARE(entry.ageText(), age);
    QCOMPARE(entry.metersText(), meters);
    QCOMPARE(entry.gradedCentimetresText(), centimetres);
    QCOMPARE(entry.gradedFeetText(), feet);
}

void TestEntryPreview::noMatchLeavesLabels()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));

    // A leading blank sorts before every letter, and the typed code is not trimmed.
    for (const QString code : {"M100", "M29", "M 37", "M3", "M", " M37"}) {
        entry.setAgeText(code);
        entry.setHeightText(QStringLiteral("12"));
        QCOMPARE(entry.metersText(), QStringLiteral("365.76"));
        QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
        entry.setHeightText(QStringLiteral("12-6"));
        QCOMPARE(entry.metersText(), QStringLiteral("381"));
        QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
        QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 13-0.3"));
    }
}

void TestEntryPreview::matchBeforeHeightPreviewsZero()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M30"));
    QCOMPARE(entry.metersText(), QString());
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("0"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 0-0"));

    entry.setHeightText(QStringLiteral("6"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("183"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 6-0.05"));
}

void TestEntryPreview::overtypedMetersUsedByNextPreview()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));

    // Overtyping alone previews nothing.
    entry.setMetersText(QStringLiteral("400"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));

    // A change of the height text without a value keeps the overtyped metres.
    entry.setHeightText(QStringLiteral("12-6.5"));
    QCOMPARE(entry.metersText(), QStringLiteral("400"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("416"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 13-7.78"));

    // So does a change of the age code.
    entry.setMetersText(QStringLiteral("300"));
    entry.setAgeText(QStringLiteral("M30"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("300"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 9-10.11"));
}

void TestEntryPreview::heightWithValueRewritesOvertypedMeters()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-"));
    entry.setMetersText(QStringLiteral("400"));
    entry.setHeightText(QStringLiteral("12-6"));
    QCOMPARE(entry.metersText(), QStringLiteral("381"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
}

void TestEntryPreview::factorsReadAtEachPreview()
{
    EntryPreview entry(m_factors);
    entry.setHeightText(QStringLiteral("12-6"));
    entry.setAgeText(QStringLiteral("M30"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("381"));

    m_factors.set(0, 2.0);
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("381"));
    entry.txtAge_Change();
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("762"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 25-0"));
}

static QStringList texts(const EntryPreview &entry)
{
    return {entry.nameText(),   entry.ageText(),        entry.heightText(),
            entry.metersText(), entry.gradedFeetText(), entry.gradedCentimetresText()};
}

void TestEntryPreview::changedSignal()
{
    // A window that mirrors the texts on every signal must end up showing them all,
    // including those the handlers write.
    EntryPreview entry(m_factors);
    QStringList shown = texts(entry);
    int emitted = 0;
    connect(&entry, &EntryPreview::changed, this, [&] {
        shown = texts(entry);
        ++emitted;
    });

    entry.setNameText(QStringLiteral("Ann Lee"));
    QCOMPARE(shown, texts(entry));
    QCOMPARE(shown.at(0), QStringLiteral("Ann Lee"));

    entry.setHeightText(QStringLiteral("12-6"));
    QCOMPARE(shown, texts(entry));
    QCOMPARE(shown.at(3), QStringLiteral("381"));

    entry.setAgeText(QStringLiteral("M37"));
    QCOMPARE(shown, texts(entry));
    QCOMPARE(shown.at(4), QStringLiteral(" 13-0.3"));
    QCOMPARE(shown.at(5), QStringLiteral("397"));

    entry.setMetersText(QStringLiteral("400"));
    QCOMPARE(shown, texts(entry));

    // Setting a text to what it already holds is no change.
    emitted = 0;
    entry.setNameText(QStringLiteral("Ann Lee"));
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));
    entry.setMetersText(QStringLiteral("400"));
    QCOMPARE(emitted, 0);
}

QTEST_GUILESS_MAIN(TestEntryPreview)
#include "tst_entrypreview.moc"
