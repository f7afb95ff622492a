// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleMeet.h"

#include "files/DataLocation.h"
#include "files/MeetFile.h"
#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "grading/HeightConversion.h"
#include "session/MeetSession.h"
#include "sheet/AttemptRecord.h"
#include "sheet/MeetSheet.h"
#include "sheet/RecordReading.h"
#include "text/TextConventions.h"

#include <QDate>
#include <QDir>

#include <random>

namespace {

const char *const FirstNames[] = {
    "Ann",   "Bob",    "Carla", "Dieter", "Emma",   "Frank", "Greta", "Hans",   "Ines",
    "Jan",   "Karin",  "Lars",  "Maria",  "Nils",   "Olga",  "Paul",  "Renate", "Sven",
    "Tanja", "Ulrich", "Vera",  "Walter", "Xenia",  "Yusuf", "Zoe",   "anna",   "José",
    "Mike",  "Sarah",  "Tom",   "Lena",   "Jürgen", "Chloé", "Ben",   "Li",     "Kai",
};

const char *const LastNames[] = {
    "Lee",      "Hart",   "Meyer",   "Schulz", "Novak",    "Berg",     "de Vries",  "O'Neill",
    "Fischer",  "Weber",  "Wagner",  "Becker", "Hoffmann", "Koch",     "Richter",   "Klein",
    "Wolf",     "Brown",  "Smith",   "Jones",  "Müller",   "van Dijk", "Kowalski",  "Nguyen",
    "Andersen", "Larsen", "Ivanova", "García", "Rossi",    "Dubois",   "Lindqvist", "Ng",
};

// Who comes to a masters meet: mostly men and women of 30 to 70, some juniors, a
// few very old vaulters and the odd code typed in lower case or beyond the table.
QString ageCode(std::mt19937 &random)
{
    const int pick = int(random() % 100);
    int age;
    QString letter;
    if (pick < 45) {
        letter = QStringLiteral("M");
        age = 30 + int(random() % 45);
    } else if (pick < 75) {
        letter = QStringLiteral("W");
        age = 30 + int(random() % 40);
    } else if (pick < 85) {
        letter = QStringLiteral("B");
        age = 8 + int(random() % 20);
    } else if (pick < 93) {
        letter = QStringLiteral("G");
        age = 8 + int(random() % 20);
    } else if (pick < 97) {
        letter = random() % 2 ? QStringLiteral("M") : QStringLiteral("W");
        age = 75 + int(random() % 26);
    } else {
        letter = random() % 2 ? QStringLiteral("m") : QStringLiteral("w");
        age = 35 + int(random() % 40);
    }
    return letter + QString::number(age);
}

// A starting height in feet and inches on three-inch steps, as the official types it.
QString heightText(std::mt19937 &random, const QString &code)
{
    const QChar category = code.at(0).toUpper();
    const bool women = category == QLatin1Char('W') || category == QLatin1Char('G');
    const int lowest = women ? 6 * 12 : 7 * 12;
    const int span = women ? 7 * 12 : 10 * 12;
    const int inches = lowest + int(random() % (span / 3 + 1)) * 3;
    const int feet = inches / 12;
    const int rest = inches % 12;
    return rest == 0 ? QString::number(feet)
                     : QString::number(feet) + QLatin1Char('-') + QString::number(rest);
}

// A record some way into the competition: a few heights with misses and makes.
QString attemptRecord(std::mt19937 &random, const QString &opening, double metric)
{
    QString record = opening;
    const int heights = int(random() % 4);
    double height = metric;
    for (int h = 0; h < heights; ++h) {
        const int misses = int(random() % 4);
        for (int m = 0; m < misses && m < 3; ++m)
            record = AttemptRecord::afterMark(record, AttemptRecord::MissMark,
                                              Text::numberToText(height));
        if (misses >= 3)
            break;
        record =
            AttemptRecord::afterMark(record, AttemptRecord::MakeMark, Text::numberToText(height));
        height += 15.24;
    }
    return record;
}

} // namespace

namespace SampleMeet {

void fill(MeetSheet &sheet, int rows, unsigned seed)
{
    std::mt19937 random(seed);
    // Graded with the factors a first start puts in force, as the benchmarks' sessions
    // start without a factor file: a load then finds nothing to grade again.
    GradeFactors factors;
    factors.fillFirstStart();

    MeetSheet::Batch batch(sheet);
    sheet.ClearSheet();
    for (int row = 0; row < rows; ++row) {
        const QString name = QString::fromUtf8(FirstNames[random() % std::size(FirstNames)]) +
                             QLatin1Char(' ') +
                             QString::fromUtf8(LastNames[random() % std::size(LastNames)]);
        const QString code = ageCode(random);
        const QString feet = heightText(random, code);
        const double centimetres = HeightTextToCentimetres(feet).value_or(0.0);
        const QString metric = Text::numberToText(centimetres);
        // Graded as the program grades the row, at the bar of its last clearance, so
        // that loading the sample finds no grade to mend.
        VaulterRow vaulter{name,
                           code,
                           feet,
                           metric,
                           QString(),
                           QString(),
                           attemptRecord(random, feet, centimetres)};
        vaulter.regrade(factors);
        sheet.appendRow(vaulter);
    }
    sheet.setVaulterCount(rows);
    sheet.SizeColumns();
}

bool writeFile(const QString &path, int rows, unsigned seed)
{
    MeetSheet sheet;
    fill(sheet, rows, seed);
    return SaveMeet(sheet, path, QDate(2010, 12, 5)).ok;
}

QList<int> vaultersAtTheirBar(const MeetSheet &sheet)
{
    QList<int> rows;
    for (int row = 0; row < sheet.vaulterCount(); ++row) {
        const QString record = Text::trimBlanks(sheet.item(MeetSheet::RecordColumn, row));
        if (!RecordReading::isOut(record) && !record.endsWith(AttemptRecord::MakeMark) &&
            !record.endsWith(AttemptRecord::PassMark))
            rows.append(row);
    }
    return rows;
}

std::unique_ptr<MeetSession> startedSession(int rows, const QDate &today)
{
    QDir().mkpath(DataLocation::dataDirectory());
    if (!writeFile(DataLocation::datedMeetPath(today), rows))
        return nullptr;
    auto session = std::make_unique<MeetSession>([today] { return today; });
    session->startUp();
    if (session->sheet().vaulterCount() != rows)
        return nullptr;
    return session;
}

} // namespace SampleMeet
