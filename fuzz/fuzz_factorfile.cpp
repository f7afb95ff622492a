// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a factor file: FactorFile::read must never take more than 41
// numbers, must say why it stopped short, and the factors it read, written and
// read again, must come back as the numbers the file shows.
#include "FuzzCheck.h"

#include "files/FactorFile.h"
#include "grading/GradeFactors.h"
#include "text/TextConventions.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>

namespace {

QString listed(const QList<double> &values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'g', 17);
    return texts.join(QLatin1Char(' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzzScratchPath(QStringLiteral("gradeFactors.txt"));
    fuzzWriteRaw(path, bytes);

    const FactorFile::ReadResult read = FactorFile::read(path);
    FUZZ_CHECK(read.values.size() <= GradeFactors::Count, fuzzShow(bytes));
    FUZZ_CHECK(read.result.ok == (read.values.size() == GradeFactors::Count),
               fuzzShow(bytes) + QStringLiteral(": ") + read.result.error);
    FUZZ_CHECK(read.result.ok || !read.result.error.isEmpty(), fuzzShow(bytes));
    // A number is taken as a factor within 0 to 100, or refused (NaN) with its line.
    qsizetype refused = 0;
    for (int k = 0; k < read.values.size(); ++k) {
        const double v = read.values[k];
        refused += std::isnan(v);
        FUZZ_CHECK(std::isnan(v) || (k < GradeFactors::GroupCount ? GradeFactors::isFactor(v)
                                                                  : v >= 0 && v <= 100),
                   fuzzShow(bytes));
    }
    FUZZ_CHECK(refused == read.refusals.size(), fuzzShow(bytes));

    // Start-up keeps the defaults for every factor the file did not give.
    GradeFactors factors;
    factors.fillDefaults();
    for (int k = 0; k < read.values.size(); ++k) {
        if (!std::isnan(read.values[k]))
            factors.set(k, read.values[k]);
    }
    const QByteArray written = FactorFile::encode(factors);
    fuzzWriteRaw(path, written);
    const FactorFile::ReadResult again = FactorFile::read(path);
    FUZZ_CHECK(again.result.ok, fuzzShow(written) + QStringLiteral(": ") + again.result.error);
    for (int k = 0; k < GradeFactors::Count; ++k) {
        const double shown = Text::textToNumber(Text::numberToText(factors.at(k)));
        FUZZ_CHECK(again.values[k] == shown, QStringLiteral("factor %1: %2 came back as %3 from %4")
                                                 .arg(k)
                                                 .arg(shown, 0, 'g', 17)
                                                 .arg(again.values[k], 0, 'g', 17)
                                                 .arg(fuzzShow(written)));
    }

    // Written once more, the file is the same to the byte.
    GradeFactors reread;
    for (int k = 0; k < GradeFactors::Count; ++k)
        reread.set(k, again.values[k]);
    FUZZ_CHECK(FactorFile::encode(reread) == written,
               listed(read.values) + QStringLiteral(" / ") + fuzzShow(written));
    return 0;
}
