// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>

class VaultrixWindow;

// What the program was asked to do on its command line. It is read before any
// window or application object exists, so that --help, --version and a refused
// option need no display.
//
// A new option is declared in the constructor, read in interpret(), and carried out
// either by runWithoutWindow() (work that ends the program) or by applyTo() (work
// on the window that is about to be shown).
class CommandLine
{
public:
    enum class Action {
        OpenWindow,  // the window, with the meet file if one was given
        ShowHelp,    // --help
        ShowVersion, // --version
        Export,      // --export OUT: the results of a meet file written to OUT, no window
        Refuse,      // an unknown option or a wrong argument: errorText() says which
    };

    // The arguments as the program received them, its own name first.
    explicit CommandLine(const QStringList &arguments);
    static QStringList fromArgv(int argc, char *argv[]);

    Action action() const { return m_action; }
    bool opensWindow() const { return m_action == Action::OpenWindow; }
    // The meet file to open, as an absolute path; empty when none was given.
    QString meetFile() const { return m_meetFile; }
    // --export: the results file to write, as an absolute path.
    QString exportFile() const { return m_exportFile; }
    // --by-division: the export writes the results by division (HTML or PDF).
    bool exportsByDivision() const { return m_byDivision; }
    // The meet file an export reads: the one given, or today's in the data directory.
    QString exportedMeetFile(const QDate &today) const;
    // --share [PORT]: share live results from start-up; port 0 for the first free
    // one of 8080 to 8099.
    bool sharesLiveResults() const { return m_share; }
    int sharePort() const { return m_sharePort; }
    // One line naming what was refused, without the program's name.
    QString errorText() const { return m_errorText; }
    QString helpText() const;
    QString versionText() const;

    // Prints the help or the version on standard output, or the refusal on standard
    // error; returns the program's exit code.
    int runWithoutWindow() const;

    // Writes the results file of --export and returns the program's exit code: 0 when
    // written; 1 when the meet file could not be read or the results file not
    // written; 2 for a name whose extension is no results format. Each failure is
    // one line on standard error. CSV, HTML and JSON need no display; a PDF is drawn
    // on the offscreen platform unless one was chosen.
    int runExport(int &argc, char **argv) const;

    // Opens the meet file given, as Open Meet would, and starts sharing live results
    // when asked.
    void applyTo(VaultrixWindow &window) const;

private:
    void interpret(const QStringList &arguments);
    QStringList takeSharePort(const QStringList &arguments);
    bool readExportOption();
    void readMeetFile();
    // Refuses the command line with errorText; always false.
    bool refuse(const QString &errorText);

    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_versionOption;
    QCommandLineOption m_exportOption;
    Action m_action = Action::OpenWindow;
    QString m_meetFile;
    QString m_exportFile;
    QCommandLineOption m_shareOption;
    bool m_share = false;
    int m_sharePort = 0;
    QString m_errorText;
    QCommandLineOption m_byDivisionOption;
    bool m_byDivision = false;
};
