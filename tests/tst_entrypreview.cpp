// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/GradeFactors.h"
#include "session/EntryPreview.h"

#include <QTest>

class TestEntryPreview : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so each test starts with fresh default factors
    // even after factorsReadAtEachPreview changes them.
    void init();

    void typingHeightShowsTheTextAsItStands_data();
    void typingHeightShowsTheTextAsItStands();
    void heightAndAgeInEitherOrder_data();
    void heightAndAgeInEitherOrder();
    void preview_data();
    void preview();
    void noMatchShowsNoGrade();
    void noHeightShowsNoGrade();
    void overtypedMetersPreviewAtOnce();
    void heightWithValueRewritesOvertypedMeters();
    void factorsReadAtEachPreview();
    void refusal_data();
    void refusal();
    void changedSignal();

private:
    // Passed to every EntryPreview; factorsReadAtEachPreview shows the preview sees later changes
    // to this object, so it has to outlive each preview built from it.
    GradeFactors m_factors;
};

void TestEntryPreview::init()
{
    // The object is reset before the defaults are filled, so a factor changed by an earlier test
    // does not survive.
    m_factors = GradeFactors();
    m_factors.fillDefaults();
}

// Each key entry is the whole box text after one more keystroke. Metres are feet × 30.48 + inches
// × 2.54: "5-1" is 152.4 + 2.54 = 154.94, and "12-6" is 365.76 + 15.24 = 381.
void TestEntryPreview::typingHeightShowsTheTextAsItStands_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("meters"); // txtMeters after each key

    // Never the value of an earlier text: one that does not read shows nothing.
    QTest::newRow("5-10") << QStringList{"5", "5-", "5-1", "5-10"}
                          << QStringList{"152.4", "152.4", "154.94", "177.8"};
    QTest::newRow("12-6") << QStringList{"1", "12", "12-", "12-6"}
                          << QStringList{"30.48", "365.76", "", "381"};
    QTest::newRow("5.6") << QStringList{"5", "5.", "5.6"} << QStringList{"152.4", "", ""};
    // The inch mark reads, so "10'" keeps 304.8, and "10'6" and "10'6\"" both give 304.8 + 15.24 =
    // 320.04.
    QTest::newRow("10'6\"") << QStringList{"1", "10", "10'", "10'6", "10'6\""}
                            << QStringList{"30.48", "304.8", "304.8", "320.04", "320.04"};
    QTest::newRow("106") << QStringList{"1", "10", "106"} << QStringList{"30.48", "304.8", ""};
    QTest::newRow("3.20") << QStringList{"3", "3.", "3.2", "3.20"}
                          << QStringList{"91.44", "", "", ""};
    // An empty text clears the metres, and no earlier value is kept.
    QTest::newRow("backspace to empty") << QStringList{"6", ""} << QStringList{"182.88", ""};
}

void TestEntryPreview::typingHeightShowsTheTextAsItStands()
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
    // The graded feet text is empty too, not a blank or a zero.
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
    // Every intermediate text is fed through the setter, so partial codes such as "M" and "M3" and
    // partial heights such as "12-" pass through before the final value.
    const auto typeAll = [&entry](const QStringList &keys, bool isAge) {
        for (const QString &text : keys)
            isAge ? entry.setAgeText(text) : entry.setHeightText(text);
    };
    typeAll(ageFirst ? age : height, ageFirst);
    typeAll(ageFirst ? height : age, !ageFirst);

    // The end result must not depend on which field was finished first.
    QCOMPARE(entry.metersText(), QStringLiteral("381"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
    // Graded feet texts carry a leading blank in every expectation here. 13-0.25 is 396.875 cm,
    // which agrees with the 397 whole centimetres.
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 13-0.25"));
}

void TestEntryPreview::preview_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("meters");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("feet");

    // Columns are the age code, the typed height, and the expected metres, graded centimetres and
    // graded feet texts.
    QTest::newRow("M37") << "M37"
                         << "12-6"
                         << "381"
                         << "397"
                         << " 13-0.25";
    // The code is trimmed, as the row's grading trims it: the preview is the grade
    // the row gets.
    QTest::newRow("M37 trailing blank") << "M37 "
                                        << "12-6"
                                        << "381"
                                        << "397"
                                        << " 13-0.25";
    // From the same 381 cm, M45 grades to 437 cm where M37 grades to 397.
    QTest::newRow("M45 decided by M45 row") << "M45"
                                            << "12-6"
                                            << "381"
                                            << "437"
                                            << " 14-4.25";
    QTest::newRow("lower case") << "m37"
                                << "12-6"
                                << "381"
                                << "397"
                                << " 13-0.25";
    QTest::newRow("W72") << "W72"
                         << "12-6"
                         << "381"
                         << "566"
                         << " 18-6.75";
    // A height with no inches part reads as whole feet: 12 × 30.48 = 365.76.
    QTest::newRow("B10") << "B10"
                         << "12"
                         << "365.76"
                         << "549"
                         << " 18-0";
}

void TestEntryPreview::preview()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, meters);
    QFETCH(QString, centimetres);
    QFETCH(QString, feet);

    EntryPreview entry(m_factors);
    // Height is set before age here; heightAndAgeInEitherOrder covers the other order.
    entry.setHeightText(height);
    entry.setAgeText(age);

    // The age text is kept as typed, trailing blank included, even though grading trims it.
    QCOMPARE(entry.ageText(), age);
    QCOMPARE(entry.metersText(), meters);
    QCOMPARE(entry.gradedCentimetresText(), centimetres);
    QCOMPARE(entry.gradedFeetText(), feet);
}

void TestEntryPreview::noMatchShowsNoGrade()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));

    // Not the grade of the code before: a B8's 884 cm once stood beside "37".
    for (const QString code : {"M100", "M19", "M 37", "M3", "M", "37"}) {
        entry.setAgeText(code);
        // Metres depend only on the height, so they stay 381 while the grade empties for every
        // code that matches no group.
        QCOMPARE(entry.metersText(), QStringLiteral("381"));
        QCOMPARE(entry.gradedCentimetresText(), QString());
        QCOMPARE(entry.gradedFeetText(), QString());
    }
    // Blanks around a code are not part of it.
    entry.setAgeText(QStringLiteral(" M37"));
    // A leading blank is dropped the same way the trailing one is.
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("397"));
}

void TestEntryPreview::noHeightShowsNoGrade()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M30"));
    QCOMPARE(entry.metersText(), QString());
    QCOMPARE(entry.gradedCentimetresText(), QString());
    QCOMPARE(entry.gradedFeetText(), QString());

    entry.setHeightText(QStringLiteral("6"));
    // 6 × 30.48 = 182.88, rounded to 183 whole centimetres.
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("183"));
    // Factor 1: the height itself, not the feet and inches of 183 whole cm (6-0.05).
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 6-0"));
    entry.setHeightText(QStringLiteral("6."));
    // "6." does not read as a height, so the grade empties again.
    QCOMPARE(entry.gradedCentimetresText(), QString());
}

void TestEntryPreview::overtypedMetersPreviewAtOnce()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));

    // Overtyped metres are graded at once, without waiting for another age or height change.
    entry.setMetersText(QStringLiteral("400"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("416"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 13-8"));

    // A change of the age code grades the overtyped metres.
    entry.setMetersText(QStringLiteral("300"));
    // M30 grades with factor 1, so 300 cm stays 300; 300 / 2.54 = 118.11 in, which is 9 ft 10.11
    // in, or 9-10 to the quarter inch.
    entry.setAgeText(QStringLiteral("M30"));
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("300"));
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 9-10"));

    // Metres that are no number grade nothing.
    entry.setMetersText(QStringLiteral("3oo"));
    QCOMPARE(entry.gradedCentimetresText(), QString());

    // A height text that does not read shows no metres, overtyped or not.
    entry.setHeightText(QStringLiteral("12-6.5"));
    // The overtyped 3oo is replaced by an empty metres text, not kept.
    QCOMPARE(entry.metersText(), QString());
    QCOMPARE(entry.gradedCentimetresText(), QString());
}

void TestEntryPreview::heightWithValueRewritesOvertypedMeters()
{
    EntryPreview entry(m_factors);
    entry.setAgeText(QStringLiteral("M37"));
    // "12-" gives no metres, so 400 is typed into an empty metres box; a later height that reads
    // replaces it.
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

    // Factor 0 is the one M30 grades with here: 381 becomes 381 × 2 = 762 once regraded.
    m_factors.set(0, 2.0);
    // Changing the factors alone does not regrade; the old value stands until the age handler runs
    // again.
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("381"));
    entry.txtAge_Change();
    QCOMPARE(entry.gradedCentimetresText(), QStringLiteral("762"));
    // 762 / 30.48 = 25 exactly, so the feet text is 25-0.
    QCOMPARE(entry.gradedFeetText(), QStringLiteral(" 25-0"));
}

// Order is fixed: index 0 name, 3 metres, 4 graded feet and 5 graded centimetres, as changedSignal
// reads them.
static QStringList texts(const EntryPreview &entry)
{
    return {entry.nameText(),   entry.ageText(),        entry.heightText(),
            entry.metersText(), entry.gradedFeetText(), entry.gradedCentimetresText()};
}

void TestEntryPreview::refusal_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    // A metres value other than "-" is typed into the metres box after the height.
    QTest::addColumn<QString>("meters"); // overtyped; "-" leaves what the height gives
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");

    // Fields are compared as int because the data column is int; None with an empty message means
    // nothing is refused.
    const int none = int(EntryPreview::Field::None);
    const int age = int(EntryPreview::Field::Age);
    const int height = int(EntryPreview::Field::Height);
    const int meters = int(EntryPreview::Field::Meters);
    // clang-format off
    QTest::newRow("reads") << "M37" << "12-6" << "-" << none << "";
    QTest::newRow("new forms read") << "w45" << "7-10" << "-" << none << "";
    QTest::newRow("age without its letter") << "37" << "12-6" << "-" << age
        << "Age code 37 matches no group: use M37, W37, B12 or G12.";
    // The suggested youth codes differ by row: B9 and G9 for X9, but B12 and G12 for 37.
    QTest::newRow("a boy's age") << "X9" << "8-0" << "-" << age
        << "Age code X9 matches no group: use M37, W37, B9 or G9.";
    // An age text of only a blank counts as no age at all.
    QTest::newRow("no age") << " " << "12-6" << "-" << age
        << "Type the vaulter's age code: M37, W37, B12 or G12.";
    QTest::newRow("metres") << "M37" << "3.20" << "-" << height
        << "Height 3.20 is not feet and inches: type 10-6, 10 6 or 10'6\".";
    QTest::newRow("run together") << "M37" << "106" << "-" << height
        << "Height 106 is not feet and inches: type 10-6, 10 6 or 10'6\".";
    QTest::newRow("a piece no number") << "M37" << "12-x" << "-" << height
        << "Height 12-x is not feet and inches: type 10-6, 10 6 or 10'6\".";
    QTest::newRow("no height") << "M37" << "" << "-" << height
        << "Type the starting height: 10-6, 10 6 or 10'6\".";
    QTest::newRow("metres overtyped with no number") << "M37" << "12-6" << "38l" << meters
        << "Centimetres 38l is not a number: type the height again.";
    // The text "%1%2" must come back verbatim in the message, and not be filled in as
    // placeholders.
    QTest::newRow("%1 in a text") << "%1%2" << "12-6" << "-" << age
        << "Age code %1%2 matches no group: use M37, W37, B12 or G12.";
    // clang-format on
}

void TestEntryPreview::refusal()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, meters);
    QFETCH(int, field);
    QFETCH(QString, message);

    EntryPreview entry(m_factors);
    // Age is set first, so a height refusal is reported even when the age reads.
    entry.setAgeText(age);
    entry.setHeightText(height);
    if (meters != QLatin1String("-"))
        entry.setMetersText(meters);
    // One refusal is returned, naming one field and one message.
    const EntryPreview::Refusal refusal = entry.refusal();
    QCOMPARE(int(refusal.field), field);
    QCOMPARE(refusal.message, message);
}

void TestEntryPreview::changedSignal()
{
    // A window that mirrors the texts on every signal must end up showing them all,
    // including those the handlers write.
    EntryPreview entry(m_factors);
    // The mirror starts from the initial texts, before any signal.
    QStringList shown = texts(entry);
    int emitted = 0;
    // The lambda captures shown and emitted by reference, both locals that outlive the entry's use
    // here.
    connect(&entry, &EntryPreview::changed, this, [&] {
        shown = texts(entry);
        ++emitted;
    });

    entry.setNameText(QStringLiteral("Ann Lee"));
    QCOMPARE(shown, texts(entry));
    QCOMPARE(shown.at(0), QStringLiteral("Ann Lee"));

    entry.setHeightText(QStringLiteral("12-6"));
    QCOMPARE(shown, texts(entry));
    // Metres written by the height handler must already be readable when the signal fires.
    QCOMPARE(shown.at(3), QStringLiteral("381"));

    entry.setAgeText(QStringLiteral("M37"));
    QCOMPARE(shown, texts(entry));
    QCOMPARE(shown.at(4), QStringLiteral(" 13-0.25"));
    // Graded texts that appear only once the age is known are mirrored as well.
    QCOMPARE(shown.at(5), QStringLiteral("397"));

    entry.setMetersText(QStringLiteral("400"));
    // An overtyped metres value and the grade it causes reach the mirror too.
    QCOMPARE(shown, texts(entry));

    // Setting a text to what it already holds is no change.
    emitted = 0;
    entry.setNameText(QStringLiteral("Ann Lee"));
    entry.setAgeText(QStringLiteral("M37"));
    entry.setHeightText(QStringLiteral("12-6"));
    entry.setMetersText(QStringLiteral("400"));
    // None of the four setters emits when given the text already held.
    QCOMPARE(emitted, 0);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestEntryPreview)
#include "tst_entrypreview.moc"
