// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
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
        Refuse,      // an unknown option or a wrong argument: errorText() says which
    };

    // The arguments as the program received them, its own name first.
    explicit CommandLine(const QStringList &arguments);
    static QStringList fromArgv(int argc, char *argv[]);

    Action action() const { return m_action; }
    bool opensWindow() const { return m_action == Action::OpenWindow; }
    // The meet file to open, as an absolute path; empty when none was given.
    QString meetFile() const { return m_meetFile; }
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

    // Opens the meet file given, as Open Meet would, and starts sharing live results
    // when asked.
    void applyTo(VaultrixWindow &window) const;

private:
    void interpret(const QStringList &arguments);
    QStringList takeSharePort(const QStringList &arguments);

    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_versionOption;
    QCommandLineOption m_shareOption;
    Action m_action = Action::OpenWindow;
    QString m_meetFile;
    bool m_share = false;
    int m_sharePort = 0;
    QString m_errorText;
};
