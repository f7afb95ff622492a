// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "files/DataLocation.h"
#include "platform/Platform.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"
#include "resultspdf/ResultsFile.h"
#include "ui/ApplicationInfo.h"
#include "ui/VaultrixWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

#include <cstdio>
#include <memory>

namespace {

// Options that QApplication takes out of the arguments itself, later; refusing them
// here would refuse what the toolkit accepts. Qt reads each with one dash or two.
const QStringList ToolkitOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("name"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
// Flags that take no value: each is dropped on its own, with one dash or two, and nothing after it
// is skipped.
const QStringList ToolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("nograb"),      QStringLiteral("dograb"),
    QStringLiteral("sync"),    QStringLiteral("widgetcount"), QStringLiteral("testability"),
};
// Only these are also written as -option=value.
const QStringList ToolkitOptionsWithEquals = {
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
};

// The arguments split at the first "--" that is no toolkit option's value: the
// options before it, and the separator with the file names after it.
struct SplitArguments
{
    // The kept arguments before the separator, the program's name first, in their order.
    QStringList options;
    // The "--" itself and every argument after it, left as given, so that the parser reads them as
    // positional arguments even when they begin with a dash; empty when no separator was found.
    QStringList fileNames;
};

// For example, "vaultrix -platform offscreen --export out.csv a.meet" keeps "vaultrix --export
// out.csv a.meet". Because a toolkit option's value is skipped before it is looked at, "-title --
// x" drops the "--" as a title and does not split there.
SplitArguments withoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            return {kept, arguments.mid(i)};
        // The first argument is the program's name, and neither a word without a dash nor a lone
        // "-" is an option, so these always stay.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            kept.append(argument);
            continue;
        }
        // The name without its dashes, so that "-style" and "--style" are matched alike.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // With "=", only the three options Qt reads in that form are dropped; any other, such as
        // "--export=out.csv" or "-platform=x", is left for the parser to accept or refuse.
        if (equals >= 0) {
            if (!ToolkitOptionsWithEquals.contains(name.left(equals)))
                kept.append(argument);
            continue;
        }
        if (ToolkitFlags.contains(name))
            continue;
        if (ToolkitOptionsWithValue.contains(name)) {
            // When the option is the last argument, this steps past the end and the loop simply
            // stops.
            ++i; // its value
            continue;
        }
        kept.append(argument);
    }
    // No separator: every kept argument is an option or a file name, and nothing is appended after
    // them.
    return {kept, {}};
}

QString programName()
{
    return QString::fromLatin1(ApplicationInfo::ExecutableName);
}

// The text is written in the local 8-bit encoding, with a line feed added only when the text lacks
// one, and flushed at once so that each line is out before anything is written to the other
// stream.
void printLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    if (!bytes.endsWith('\n'))
        std::fputc('\n', stream);
    std::fflush(stream);
}

// Qt's own notes while exporting (no runtime folder, a stand-in font) are not for
// the official, who is told one line of the program's own; only its errors pass.
void toolkitErrorsOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings, information and debug messages are dropped without a trace.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        printLine(stderr, programName() + QStringLiteral(": ") + message);
}

} // namespace

// Every option is registered with the parser before interpret() runs, since parsing knows only the
// options added so far; the action is therefore settled by the end of construction.
CommandLine::CommandLine(const QStringList &arguments)
    : m_helpOption({QStringLiteral("h"), QStringLiteral("help")},
                   QStringLiteral("Shows this help and ends.")),
      m_versionOption({QStringLiteral("v"), QStringLiteral("version")},
                      QStringLiteral("Shows the version and ends.")),
      m_exportOption(QStringLiteral("export"),
                     QStringLiteral("Writes the results (places, graded heights, the bar to "
                                    "lead) of FILE, or of today's meet file in the data "
                                    "directory, to OUT in the format of its extension: .csv, "
                                    ".html, .json or .pdf; then ends. Needs no display."),
                     QStringLiteral("OUT")),
      m_shareOption(QStringLiteral("share"),
                    QStringLiteral("--share [PORT]: shares the live results on the local network "
                                   "from start-up, on PORT when a port number follows, "
                                   "otherwise on the first free port of 8080 to 8099.")),
      m_byDivisionOption(QStringLiteral("by-division"),
                         QStringLiteral("With --export to .html or .pdf: the results by "
                                        "division, one table per age group with its places."))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Runs a pole-vault meet in which vaulters of all ages compete on one "
                       "list by age grading."));
    m_parser.addOption(m_helpOption);
    m_parser.addOption(m_versionOption);
    m_parser.addOption(m_exportOption);
    m_parser.addOption(m_shareOption);
    m_parser.addOption(m_byDivisionOption);
    // Given once here; readMeetFile() refuses more than one FILE.
    m_parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A meet file to open in place of today's meet, as Open Meet would; "
                       "with --export, the meet whose results are written."),
        QStringLiteral("[FILE]"));
    interpret(arguments);
}

QStringList CommandLine::fromArgv(int argc, char *argv[])
{
    return Platform::arguments(argc, argv);
}

void CommandLine::interpret(const QStringList &arguments)
{
    // The toolkit's options go first, so that a value such as "-title --share" is never read as
    // the share option. The port is then taken only from the part before "--", and the file names
    // follow unchanged.
    const SplitArguments split = withoutToolkitOptions(arguments);
    QStringList list = takeSharePort(split.options) + split.fileNames;
    // The parser treats the first entry as the program's name, so an empty list gets one.
    if (list.isEmpty())
        list.append(programName());
    // A bad port found by takeSharePort() wins over anything the parser would say.
    if (m_action == Action::Refuse)
        return;
    if (!m_parser.parse(list)) {
        // Help asked for beside a mistake still gets the help.
        m_action = m_parser.isSet(m_helpOption) ? Action::ShowHelp : Action::Refuse;
        m_errorText = m_parser.errorText();
        return;
    }
    if (m_parser.isSet(m_helpOption)) {
        m_action = Action::ShowHelp;
        return;
    }
    if (m_parser.isSet(m_versionOption)) {
        m_action = Action::ShowVersion;
        return;
    }
    // False means refused, with the action and error text already set.
    if (!readExportOption())
        return;
    m_byDivision = m_parser.isSet(m_byDivisionOption);
    // m_action is Export here only when readExportOption() saw --export.
    if (m_byDivision && m_action != Action::Export) {
        refuse(QStringLiteral("--by-division goes with --export OUT."));
        return;
    }
    // The share flag is recorded for an export too, although runExport() never reads it.
    m_share = m_parser.isSet(m_shareOption);
    readMeetFile();
}

// Always false, so that a caller can end with "return refuse(...)".
bool CommandLine::refuse(const QString &errorText)
{
    m_action = Action::Refuse;
    m_errorText = errorText;
    return false;
}

// --export OUT: false when refused.
bool CommandLine::readExportOption()
{
    if (!m_parser.isSet(m_exportOption))
        return true;
    // One entry per --export given, so repeating the option is caught here.
    const QStringList outputs = m_parser.values(m_exportOption);
    if (outputs.size() > 1)
        return refuse(QStringLiteral("One results file at a time: --export was given %1 times.")
                          .arg(outputs.size()));
    // An option written as "--export=" gives an empty name.
    if (outputs.first().isEmpty())
        return refuse(QStringLiteral("The results file's name is empty."));
    // Resolved against the working folder at parse time, before anything can change it.
    m_exportFile = QFileInfo(outputs.first()).absoluteFilePath();
    m_action = Action::Export;
    return true;
}

// The meet file named after the options, if any.
void CommandLine::readMeetFile()
{
    // This includes every name after "--".
    const QStringList files = m_parser.positionalArguments();
    if (files.size() > 1) {
        refuse(QStringLiteral("One meet file at a time: %1 were given (%2).")
                   .arg(files.size())
                   .arg(files.join(QStringLiteral(", "))));
        return;
    }
    if (files.isEmpty())
        return;
    if (files.first().isEmpty()) {
        refuse(QStringLiteral("The meet file's name is empty."));
        return;
    }
    // Made absolute now: the window reports the path, and the working folder means
    // nothing to an official who double-clicked the file.
    m_meetFile = QFileInfo(files.first()).absoluteFilePath();
}

// The parser knows no option with an optional value: the port after --share (or in
// --share=PORT) is taken out here, and --share is left as a flag. Only a number
// counts as the port, so "--share meet.meet" still opens the meet.
QStringList CommandLine::takeSharePort(const QStringList &arguments)
{
    // For example, "vaultrix --share 8090 a.meet" gives "vaultrix --share a.meet" with port 8090,
    // while "vaultrix --share a.meet" keeps a.meet and leaves the port 0. A "-share" with one dash
    // is not looked at.
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString port;
        if (argument.startsWith(QLatin1String("--share="))) {
            port = argument.mid(8);
        } else if (argument == QLatin1String("--share") && i + 1 < arguments.size()) {
            const QString &next = arguments.at(i + 1);
            if (!next.isEmpty() &&
                std::all_of(next.begin(), next.end(), [](QChar c) { return c.isDigit(); })) {
                port = next;
                ++i;
            }
        } else {
            kept.append(argument);
            continue;
        }
        kept.append(QStringLiteral("--share"));
        // A bare "--share" with no number after it is only the flag, and m_sharePort stays 0.
        if (port.isNull() && argument == QLatin1String("--share"))
            continue;
        bool number = false;
        const int value = port.toInt(&number);
        // A digit string outside 1 to 65535 is refused rather than left as a file name: "--share
        // 0" and "--share 70000" both end in Refuse.
        if (!number || value < 1 || value > 65535) {
            m_action = Action::Refuse;
            m_errorText = QStringLiteral("The port for --share must be a number from 1 to 65535, "
                                         "not \"%1\".")
                              .arg(port);
            // The scan goes on, so the remaining arguments are still kept, but the refusal is not
            // undone by any later valid port.
            continue;
        }
        // When --share is given more than once, the last valid port wins.
        m_sharePort = value;
    }
    return kept;
}

QString CommandLine::helpText() const
{
    QString text = m_parser.helpText();
    // Without an application object the parser knows no program name.
    text.replace(QStringLiteral("<executable_name>"), programName());
    return text;
}

QString CommandLine::versionText() const
{
    return programName() + QLatin1Char(' ') + QString::fromLatin1(ApplicationInfo::Version);
}

// Export and OpenWindow print nothing and return 0 here; their work is done by runExport() and
// applyTo().
int CommandLine::runWithoutWindow() const
{
    switch (m_action) {
    case Action::ShowHelp:
        printLine(stdout, helpText());
        return 0;
    case Action::ShowVersion:
        printLine(stdout, versionText());
        return 0;
    case Action::Refuse:
        printLine(stderr, programName() + QStringLiteral(": ") + m_errorText);
        printLine(stderr, QStringLiteral("Try '%1 --help' for the options.").arg(programName()));
        return 2;
    case Action::OpenWindow:
    case Action::Export:
        break;
    }
    return 0;
}

QString CommandLine::exportedMeetFile(const QDate &today) const
{
    // Without a FILE, the path is the meet file for the given date in the data directory.
    return m_meetFile.isEmpty() ? DataLocation::datedMeetPath(today) : m_meetFile;
}

int CommandLine::runExport(int &argc, char **argv) const
{
    // Prints one line, prefixed with the program's name, and returns the code to exit with.
    auto fail = [](const QString &reason, int exitCode) {
        printLine(stderr, programName() + QStringLiteral(": ") + reason);
        return exitCode;
    };

    // Checked first: nothing is worth reading for a file that cannot be written.
    const ResultsExport::Format format = ResultsExport::formatForPath(m_exportFile);
    // For example, "out.txt" gives "unknown extension ".txt"" and "out" gives "the name has no
    // extension"; both exit with 2.
    if (format == ResultsExport::Format::Unknown) {
        const QString suffix = QFileInfo(m_exportFile).suffix();
        return fail(QStringLiteral("Cannot export to %1: %2; use .csv, .html, .json or .pdf.")
                        .arg(QDir::toNativeSeparators(m_exportFile),
                             suffix.isEmpty()
                                 ? QStringLiteral("the name has no extension")
                                 : QStringLiteral("unknown extension \".%1\"").arg(suffix)),
                    2);
    }

    // By division exists only as HTML or PDF, so CSV and JSON are refused with 2 before any file
    // is read.
    if (m_byDivision && format != ResultsExport::Format::Html &&
        format != ResultsExport::Format::Pdf)
        return fail(QStringLiteral("Cannot export %1 by division: the results by division are "
                                   "an HTML page or a PDF (.html or .pdf).")
                        .arg(QDir::toNativeSeparators(m_exportFile)),
                    2);

    // The handler is installed before the application object is made, so that messages raised
    // while it is built are filtered too.
    qInstallMessageHandler(toolkitErrorsOnly);
    // The application lives until the export returns, so that loading and writing run while it
    // exists.
    std::unique_ptr<QCoreApplication> application;
    if (format == ResultsExport::Format::Pdf) {
        // A PDF needs fonts, not a screen: unless a platform was chosen, one that
        // serves with or without a display.
        const QByteArray withoutScreen = Platform::platformWithoutScreen();
        // The platform is set only when it was not already chosen through the environment and one
        // without a screen exists; otherwise Qt picks its usual one.
        if (!withoutScreen.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", withoutScreen);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    ResultsDocument document;
    QStringList notes;
    // The meet is read for the current date and time; a failure exits with 1 and the loader's own
    // error.
    const FileResult loaded = loadResultsDocument(exportedMeetFile(QDate::currentDate()),
                                                  QDateTime::currentDateTime(), document, &notes);
    if (!loaded.ok)
        return fail(loaded.error, 1);
    // Written all the same, as the window shows them: the built-in factors stand.
    for (const QString &note : notes)
        printLine(stderr, programName() + QStringLiteral(": ") + note + QLatin1Char('.'));
    // The flag was checked against the format above, so it is set only for HTML or PDF.
    document.byDivision = m_byDivision;
    const FileResult written = ResultsFile::write(document, m_exportFile);
    if (!written.ok)
        return fail(written.error, 1);
    return 0;
}

void CommandLine::applyTo(VaultrixWindow &window) const
{
    // The meet is opened before sharing starts, and sharing uses port 0 when no port was given,
    // which is taken to mean the first free one.
    if (!m_meetFile.isEmpty())
        window.session().openMeet(m_meetFile);
    if (m_share)
        window.shareLiveResults(m_sharePort);
}
