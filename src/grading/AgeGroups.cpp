// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgeGroups.h"

#include "grading/HeightConversion.h"
#include "grading/YearOfAgeTable.h"
#include "text/TextConventions.h"

const std::array<AgeRange, 38> &AgeRangeTable()
{
    // M100 (14) and W100 (29) have no row: they only anchor the M95 and W95 groups.
    // M40, W40, B20 and G20 end on the next group's lower bound, so M45, W45, B25
    // and G25 match two rows and the later one decides.
    static const std::array<AgeRange, 38> table = {{
        {0, QStringLiteral("M30"), QStringLiteral("M34")},
        {1, QStringLiteral("M35"), QStringLiteral("M39")},
        {2, QStringLiteral("M40"), QStringLiteral("M45")},
        {3, QStringLiteral("M45"), QStringLiteral("M49")},
        {4, QStringLiteral("M50"), QStringLiteral("M54")},
        {5, QStringLiteral("M55"), QStringLiteral("M59")},
        {6, QStringLiteral("M60"), QStringLiteral("M64")},
        {7, QStringLiteral("M65"), QStringLiteral("M69")},
        {8, QStringLiteral("M70"), QStringLiteral("M74")},
        {9, QStringLiteral("M75"), QStringLiteral("M79")},
        {10, QStringLiteral("M80"), QStringLiteral("M84")},
        {11, QStringLiteral("M85"), QStringLiteral("M89")},
        {12, QStringLiteral("M90"), QStringLiteral("M94")},
        {13, QStringLiteral("M95"), QStringLiteral("M99")},
        {15, QStringLiteral("W30"), QStringLiteral("W34")},
        {16, QStringLiteral("W35"), QStringLiteral("W39")},
        {17, QStringLiteral("W40"), QStringLiteral("W45")},
        {18, QStringLiteral("W45"), QStringLiteral("W49")},
        {19, QStringLiteral("W50"), QStringLiteral("W54")},
        {20, QStringLiteral("W55"), QStringLiteral("W59")},
        {21, QStringLiteral("W60"), QStringLiteral("W64")},
        {22, QStringLiteral("W65"), QStringLiteral("W69")},
        {23, QStringLiteral("W70"), QStringLiteral("W74")},
        {24, QStringLiteral("W75"), QStringLiteral("W79")},
        {25, QStringLiteral("W80"), QStringLiteral("W84")},
        {26, QStringLiteral("W85"), QStringLiteral("W89")},
        {27, QStringLiteral("W90"), QStringLiteral("W94")},
        {28, QStringLiteral("W95"), QStringLiteral("W99")},
        {30, QStringLiteral("B5"), QStringLiteral("B9")},
        {31, QStringLiteral("B10"), QStringLiteral("B14")},
        {32, QStringLiteral("B15"), QStringLiteral("B19")},
        {33, QStringLiteral("B20"), QStringLiteral("B25")},
        {34, QStringLiteral("B25"), QStringLiteral("B29")},
        {35, QStringLiteral("G5"), QStringLiteral("G9")},
        {36, QStringLiteral("G10"), QStringLiteral("G14")},
        {37, QStringLiteral("G15"), QStringLiteral("G19")},
        {38, QStringLiteral("G20"), QStringLiteral("G25")},
        {39, QStringLiteral("G25"), QStringLiteral("G29")},
    }};
    return table;
}

QString ageCodeAsGraded(const QString &code)
{
    return code.trimmed();
}

namespace {

// The age of a code that is a letter and whole years, white space after it aside
// ("M37", "m37 "); -1 for anything else ("M37.5", "M45X", "M 37").
int wholeYears(const QString &code)
{
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1).isSpace())
        --end;
    if (end < 2 || !code.at(0).isLetter())
        return -1;
    int years = 0;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || years > 999)
            return -1;
        years = years * 10 + (c.unicode() - '0');
    }
    return years;
}

int boundYears(const QString &bound)
{
    return bound.mid(1).toInt();
}

// Adults under 30 have no groups of their own: they share the B20 to B29 and G20 to
// G29 groups and their factors.
bool isAdultUnder30(QChar letter, int years)
{
    return (letter == QLatin1Char('M') || letter == QLatin1Char('W')) && years >= 20 && years <= 29;
}

QChar youthLetter(QChar adultLetter)
{
    return adultLetter == QLatin1Char('M') ? QLatin1Char('B') : QLatin1Char('G');
}

} // namespace

QList<int> matchAgeCode(const QString &code)
{
    // Compared as text, as the table always has been (M100 sorts before M30 and
    // matches nothing), and the years must also lie in the range: text alone put
    // B50 in B5 to B9 at five times the height, M350 in M35 and M37.5 in M35, a
    // typo ranked first.
    QString upper = Text::upperCase(code);
    const int years = wholeYears(upper);
    QList<int> indices;
    if (years < 0)
        return indices;
    if (isAdultUnder30(upper.at(0), years))
        upper[0] = youthLetter(upper.at(0));
    for (const AgeRange &range : AgeRangeTable()) {
        if (Text::compareText(upper, range.lower) >= 0 &&
            Text::compareText(upper, range.upper) <= 0 && years >= boundYears(range.lower) &&
            years <= boundYears(range.upper))
            indices.append(range.index);
    }
    return indices;
}

QString divisionName(int group, const QString &code)
{
    QString name;
    for (const AgeRange &range : AgeRangeTable()) {
        if (range.index == group) {
            name = range.lower;
            break;
        }
    }
    const QString upper = Text::upperCase(ageCodeAsGraded(code));
    if (!name.isEmpty() &&
        isAdultUnder30(upper.isEmpty() ? QChar() : upper.at(0), wholeYears(upper)))
        name[0] = upper.at(0);
    return name;
}

int upperAnchor(int i)
{
    // The last B and the last G group have no older group of their own: the next
    // index would be the first G group and the hidden spare, which would make a B29
    // vaulter grade at 4.2 times the height and a G29 vaulter at 0.2 times.
    if (i == LastBoysGroup || i == LastGirlsGroup)
        return i;
    return i + 1;
}

double GroupFactor(const GradeFactors &factors, int i, const QString &code)
{
    const int anchor = upperAnchor(i);
    const double step = (factors.at(anchor) - factors.at(i)) / 5;

    // Years past the group's lower bound, from the last character alone; anything
    // that is not a digit (a trailing blank, a letter) counts as 0.
    int d = int(Text::roundHalfEven(Text::textToNumber(Text::rightChars(code, 1))));
    if (d > 4)
        d = d - 5;

    // The two branches give the same line; each keeps its own order of operations
    // because that order decides the last bit of the factor.
    if (step >= 0)
        return d * step + factors.at(i);
    return (step * -1) * (5 - d) + factors.at(anchor);
}

namespace {

struct YearOfAge
{
    YearOfAgeTable::Sex sex;
    int years;
};

std::optional<YearOfAge> yearOfAge(const QString &code)
{
    const QString upper = Text::upperCase(ageCodeAsGraded(code));
    const int years = wholeYears(upper);
    if (years < 0)
        return std::nullopt;
    const auto sex = YearOfAgeTable::sexOfLetter(upper.at(0));
    if (!sex)
        return std::nullopt;
    return YearOfAge{*sex, years};
}

} // namespace

std::optional<double> gradeFactor(const GradeFactors &factors, int i, const QString &code)
{
    if (!factors.gradesByYearOfAge())
        return GroupFactor(factors, i, code);
    const auto age = yearOfAge(code);
    if (!age)
        return std::nullopt;
    return YearOfAgeTable::worldMasters2023().factor(age->sex, age->years);
}

QString noFactorReason(const GradeFactors &factors, const QString &code)
{
    const QList<int> groups = matchAgeCode(code);
    if (groups.isEmpty() || gradeFactor(factors, groups.last(), code))
        return QString();
    return noYearFactorReason(code);
}

QString noYearFactorReason(const QString &code)
{
    const auto age = yearOfAge(code);
    const bool men = age && age->sex == YearOfAgeTable::Sex::Men;
    return (men ? QStringLiteral("%1 not graded: the world masters 2023 table has no factor "
                                 "for boys under 12")
                : QStringLiteral("%1 not graded: the world masters 2023 table has no factor "
                                 "for girls under 14"))
        .arg(ageCodeAsGraded(code));
}

std::optional<double> ageGradePercent(double centimetres, double factor, const QString &code)
{
    const auto age = yearOfAge(code);
    if (!age)
        return std::nullopt;
    const double standard = YearOfAgeTable::worldMasters2023().standardCentimetres(age->sex);
    if (!(standard > 0))
        return std::nullopt;
    return Text::roundHalfEven(centimetres * factor / standard * 1000) / 10;
}

std::optional<GradedHeight> gradeHeight(const GradeFactors &factors, int i, const QString &code,
                                        const QString &metricText)
{
    const std::optional<double> factor = gradeFactor(factors, i, code);
    if (!factor)
        return std::nullopt;
    const double product = Text::textToNumber(metricText) * *factor;
    GradedHeight result;
    // The file keeps whole centimetres; feet and inches come from the product itself,
    // so that a factor of 1 shows the bar cleared (13-0, never 12-11.91).
    result.centimetres = Text::numberToText(Text::roundHalfEven(product));
    result.heightText = gradedHeightText(product);
    return result;
}
