#pragma once
// The command line every program answers before it makes a window: --help
// (usage in Japanese and English on standard output), --version, and a
// usage line on standard error with exit code 2 for an option it does not
// know or an option without its value. Decided from the arguments alone, so
// that none of this needs a display.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tokki {

// The project's version ("0.1").
QString ProjectVersion();

struct CommandLineOption {
    QString name;   // "--pdf"
    QString value;  // "FILE"; empty when the option takes no value
    QString helpJa; // one line each
    QString helpEn;
    // A batch option: the program's positional arguments must all be given.
    bool needsArguments = false;
};

struct CommandLineSpec {
    QString program;   // the name the usage shows
    QString argsJa;    // positional arguments, as "データファイル 起動トークン"
    QString argsEn;    // "DATAFILE TOKEN"
    int argumentCount; // how many positional arguments the program takes at most
    QString summaryJa;
    QString summaryEn;
    std::vector<CommandLineOption> options;
    QString exitStatusJa; // empty: 0 and 2 only
    QString exitStatusEn;
};

enum class CommandLineVerdict { Run, Help, Version, Wrong };

struct CommandLineCheck {
    CommandLineVerdict verdict = CommandLineVerdict::Run;
    QString error; // what was wrong, for Wrong
};

// Reads the arguments after the program name. Qt's own options (-platform,
// -style, -session, ... with one dash or two) are let through to Qt.
CommandLineCheck CheckCommandLine(const CommandLineSpec& spec, const QStringList& arguments);

// The text of --help, ending with a line break.
QString HelpText(const CommandLineSpec& spec);
// "stdprint 0.1" and a line break.
QString VersionText(const CommandLineSpec& spec);
// The usage line, in English then Japanese, for standard error.
QString UsageLines(const CommandLineSpec& spec);

// main()'s first step: answers --help and --version on standard output and
// refuses an unreadable command line on standard error. The exit code when
// the program is to end here, nothing when it is to run.
std::optional<int> AnswerCommandLine(const CommandLineSpec& spec, int argc, char** argv);

} // namespace tokki
