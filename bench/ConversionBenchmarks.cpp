// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCases.h"

#include "SampleMeet.h"

#include "grading/AgeGroups.h"
#include "grading/GradeFactors.h"
#include "grading/HeightConversion.h"
#include "sheet/MeetSheet.h"
#include "text/TextConventions.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Each case converts the texts or numbers of one column of a sample meet.
constexpr int Inputs = 1024;

// Built on the first call and kept in a function-local static, so every conversion case reads the
// same sheet of Inputs (1024) sample rows.
const MeetSheet &sample()
{
    static MeetSheet *sheet = [] {
        auto *s = new MeetSheet;
        SampleMeet::fill(*s, Inputs);
        return s;
    }();
    return *sheet;
}

// Each call rebuilds the list from the sample, so the program case and its floor start from equal
// texts.
QStringList numberTexts()
{
    // Heights as the sheet holds them and factors as the factor file holds them.
    QStringList texts = sample().items(MeetSheet::CentimetresColumn);
    // The factors are filled once per call, before the loop that overwrites every fourth text.
    const GradeFactors defaults = [] {
        GradeFactors f;
        f.fillDefaults();
        return f;
    }();
    // Slots 0, 4, 8, … 1020 get the factors in turn, wrapping at GroupCount; this relies on the
    // centimetres column holding at least 1021 items.
    for (int i = 0; i < Inputs / 4; ++i)
        texts[i * 4] = Text::numberToFileText(defaults.at(i % GradeFactors::GroupCount));
    return texts;
}

// Trimmed before conversion because std::from_chars skips no leading whitespace, so the floor
// would otherwise stop at a space the program reads past.
std::vector<std::string> plainTexts(const QStringList &texts)
{
    std::vector<std::string> plain;
    for (const QString &text : texts)
        plain.push_back(text.trimmed().toStdString());
    return plain;
}

// The from_chars result is ignored: on text that does not start with a number the value is left
// untouched and 0 comes back.
double readNumber(const std::string &text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void BM_TextToNumber(benchmark::State &state)
{
    // The texts are built before the timed loop, so only the conversions are measured.
    const QStringList texts = numberTexts();
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(Text::textToNumber(text));
    }
    // Items per iteration make the report show a rate per text converted, not per pass over the
    // list.
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_TextToNumberFloor(benchmark::State &state)
{
    const std::vector<std::string> texts = plainTexts(numberTexts());
    for (auto _ : state) {
        for (const std::string &text : texts)
            benchmark::DoNotOptimize(readNumber(text));
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(texts.size()));
}

// The values are the ones Text::textToNumber reads, so both number-to-text cases format identical
// doubles.
std::vector<double> numbers()
{
    std::vector<double> values;
    for (const QString &text : numberTexts())
        values.push_back(Text::textToNumber(text));
    return values;
}

void BM_NumberToText(benchmark::State &state)
{
    const std::vector<double> values = numbers();
    for (auto _ : state) {
        for (double value : values)
            benchmark::DoNotOptimize(Text::numberToText(value));
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(values.size()));
}

void BM_NumberToTextFloor(benchmark::State &state)
{
    const std::vector<double> values = numbers();
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            // General format with 15 significant digits; 64 bytes is far more than any double
            // needs in that form.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::general, 15);
            benchmark::DoNotOptimize(std::string(buffer, end.ptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(values.size()));
}

void BM_HeightTextToCentimetres(benchmark::State &state)
{
    const QStringList texts = sample().items(MeetSheet::HeightColumn);
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(HeightTextToCentimetres(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// Feet, and inches after the separator, read straight from the bytes.
void BM_HeightTextToCentimetresFloor(benchmark::State &state)
{
    // The floor reads feet up to the first character that is not part of a number, skips exactly
    // one character as the separator, then reads inches; "3-0" gives 3 × 30.48 + 0 = 91.44.
    const std::vector<std::string> texts = plainTexts(sample().items(MeetSheet::HeightColumn));
    for (auto _ : state) {
        for (const std::string &text : texts) {
            const char *begin = text.data();
            const char *end = begin + text.size();
            double feet = 0;
            double inches = 0;
            const auto split = std::from_chars(begin, end, feet);
            // With no separator left, inches stay 0 and only the feet count.
            if (split.ptr < end)
                std::from_chars(split.ptr + 1, end, inches);
            benchmark::DoNotOptimize(feet * 30.48 + inches / 12 * 30.48);
        }
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(texts.size()));
}

void BM_CentimetresToHeightText(benchmark::State &state)
{
    const QStringList texts = sample().items(MeetSheet::GradedCentimetresColumn);
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(CentimetresToHeightText(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_CentimetresToHeightTextFloor(benchmark::State &state)
{
    const std::vector<std::string> texts = plainTexts(sample().items(MeetSheet::GradedCentimetresColumn));
    char buffer[64];
    for (auto _ : state) {
        for (const std::string &text : texts) {
            // The centimetres become feet as a fraction; 167.64 gives x = 5.5, feet = 5.
            const double x = readNumber(text) / 30.48;
            const double feet = std::floor(x);
            // The remainder in inches is rounded to hundredths by scaling by 1200 and dividing by
            // 100: 0.5 × 1200 = 600, then 6.00 inches, giving the text " 5-6".
            const double inches = std::nearbyint((x - feet) * 1200) / 100;
            char *p = buffer;
            *p++ = ' ';
            p = std::to_chars(p, buffer + sizeof buffer, feet).ptr;
            *p++ = '-';
            p = std::to_chars(p, buffer + sizeof buffer, inches).ptr;
            benchmark::DoNotOptimize(std::string(buffer, p));
        }
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(texts.size()));
}

// A matched age group index paired with the code it was matched from.
struct GroupCase
{
    int index;
    QString code;
};

// Codes that match no group are dropped, and the last of several matched groups is the one kept,
// so the program case and the floor see the same list.
std::vector<GroupCase> groupCases()
{
    std::vector<GroupCase> cases;
    for (const QString &code : sample().items(MeetSheet::AgeColumn)) {
        const QList<int> groups = matchAgeCode(code);
        if (!groups.isEmpty())
            cases.push_back({groups.last(), code});
    }
    return cases;
}

GradeFactors defaultFactors()
{
    GradeFactors factors;
    factors.fillDefaults();
    return factors;
}

void BM_GroupFactor(benchmark::State &state)
{
    const std::vector<GroupCase> cases = groupCases();
    const GradeFactors factors = defaultFactors();
    for (auto _ : state) {
        for (const GroupCase &c : cases)
            benchmark::DoNotOptimize(GroupFactor(factors, c.index, c.code));
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(cases.size()));
}

// The interpolation alone, on the years past the group already taken from the code.
void BM_GroupFactorFloor(benchmark::State &state)
{
    struct Plain
    {
        int index;
        int years;
    };
    std::vector<Plain> cases;
    // Each kept code is read at its last character, which relies on matched codes being non-empty.
    for (const GroupCase &c : groupCases()) {
        const QChar last = c.code.at(c.code.size() - 1);
        const int digit = last.isDigit() ? last.digitValue() : 0;
        // Years past the group: a last digit of 5 to 9 counts from 5, 0 to 4 counts as itself, and
        // a non-digit as 0; a code ending in 7 gives 2.
        cases.push_back({c.index, digit > 4 ? digit - 5 : digit});
    }
    const GradeFactors factors = defaultFactors();
    for (auto _ : state) {
        for (const Plain &c : cases) {
            const double low = factors.at(c.index);
            // The factor is interpolated in fifths between this group and the next, so index + 1
            // must also be a valid factor.
            const double step = (factors.at(c.index + 1) - low) / 5;
            benchmark::DoNotOptimize(c.years * step + low);
        }
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(cases.size()));
}

// Names come out as "convert-<name>/1024" and ".../floor", the names the ratio summary looks up.
void registerPair(const char *name, void (*program)(benchmark::State &),
                  void (*floor)(benchmark::State &))
{
    const std::string base = std::string("convert-") + name + "/" + std::to_string(Inputs);
    benchmark::RegisterBenchmark(base.c_str(), program)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/floor").c_str(), floor)->Unit(benchmark::kMicrosecond);
}

} // namespace

void registerConversionBenchmarks()
{
    registerPair("text-to-number", BM_TextToNumber, BM_TextToNumberFloor);
    registerPair("number-to-text", BM_NumberToText, BM_NumberToTextFloor);
    registerPair("HeightTextToCentimetres", BM_HeightTextToCentimetres,
                 BM_HeightTextToCentimetresFloor);
    registerPair("CentimetresToHeightText", BM_CentimetresToHeightText,
                 BM_CentimetresToHeightTextFloor);
    registerPair("GroupFactor", BM_GroupFactor, BM_GroupFactorFloor);
}
