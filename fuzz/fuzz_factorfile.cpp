// Any bytes as a factor file: FactorFile::read must never take more than 41
// numbers, must say why it stopped short, and the factors it read, written and
// read again, must come back as the numbers the file shows.
#include "FuzzCheck.h"

#include "files/FactorFile.h"
#include "grading/GradeFactors.h"
#include "text/TextConventions.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>

namespace {

QString scratchPath(const QString &name)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fuzzFailure("scratch folder", __FILE__, __LINE__, folder.errorString());
    return folder.filePath(name);
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("write scratch file", __FILE__, __LINE__, file.errorString());
}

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
    const QString path = scratchPath(QStringLiteral("gradeFactors.txt"));
    writeRaw(path, bytes);

    const FactorFile::ReadResult read = FactorFile::read(path);
    FUZZ_CHECK(read.values.size() <= GradeFactors::Count, fuzzShow(bytes));
    FUZZ_CHECK(read.result.ok == (read.values.size() == GradeFactors::Count),
               fuzzShow(bytes) + QStringLiteral(": ") + read.result.error);
    FUZZ_CHECK(read.result.ok || !read.result.error.isEmpty(), fuzzShow(bytes));
    for (double v : read.values)
        FUZZ_CHECK(std::isfinite(v), fuzzShow(bytes));

    // Start-up keeps the defaults for every factor the file did not give.
    GradeFactors factors;
    factors.fillDefaults();
    for (int k = 0; k < read.values.size(); ++k)
        factors.set(k, read.values[k]);
    const QByteArray written = FactorFile::encode(factors);
    writeRaw(path, written);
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
