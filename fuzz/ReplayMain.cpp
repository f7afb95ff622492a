// SPDX-License-Identifier: GPL-3.0-or-later
// Replays every file of the given folders (or single files) through the fuzz
// target's entry function, without libFuzzer: this is how the seed corpora and
// every input a fuzz run saved take part in the ordinary test run.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder-or-file...\n", argv[0]);
        return 2;
    }
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                inputs << it.next();
        } else if (QFileInfo(arg).isFile()) {
            inputs << arg;
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    inputs.sort();
    // An empty corpus would make this test pass without testing anything.
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 2;
    }

    qint64 bytes = 0;
    for (const QString &path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray data = file.readAll();
        std::fprintf(stderr, "replaying %s\n", qPrintable(path));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(data.constData()),
                               std::size_t(data.size()));
        bytes += data.size();
    }
    std::printf("%s: replayed %lld inputs (%lld bytes), every check held\n",
                qPrintable(QFileInfo(QFile::decodeName(argv[0])).fileName()),
                static_cast<long long>(inputs.size()), static_cast<long long>(bytes));
    return 0;
}
