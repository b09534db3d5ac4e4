/*
 * Decides from the arguments whether a program runs, prints a text or is refused.
 * AnswerCommandLine converts argv, has CheckCommandLine judge it and writes the matching text; the
 * Run verdict returns no exit code. Qt's own options are only skipped and argv is left unchanged,
 * so the application object can still read them. Synopsis serves both the help and the error text,
 * which keeps their usage lines alike.
 */
#include "base/commandline.h"

#include "version.h"

#include <cstdio>

namespace tokki {
namespace {

// The options QGuiApplication and QApplication take out of the arguments
// themselves, and whether each takes a value. Qt reads them with one dash
// or two; a session manager restarts a program with -session.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// Expects an argument that starts with a dash, as CheckCommandLine has tested. Strips one or two
// dashes and cuts at "=", so "--style=fusion" is looked up as "style".
const QtOption* FindQtOption(const QString& argument) {
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

// Compares the whole argument, so a program's own option takes its value as the next argument:
// "--pdf=FILE" does not match "--pdf". The result points into spec.options and holds only while
// that list is unchanged.
const CommandLineOption* FindOption(const CommandLineSpec& spec, const QString& argument) {
    for (const CommandLineOption& option : spec.options)
        if (argument == option.name)
            return &option;
    return nullptr;
}

CommandLineCheck Wrong(const QString& error) {
    return {CommandLineVerdict::Wrong, error};
}

// Each option stands in brackets after the positional arguments, as in "stdprint DATAFILE TOKEN
// [--pdf FILE]".
QString Synopsis(const CommandLineSpec& spec, bool japanese) {
    QString line = spec.program;
    const QString& args = japanese ? spec.argsJa : spec.argsEn;
    if (!args.isEmpty())
        line += QLatin1Char(' ') + args;
    for (const CommandLineOption& option : spec.options) {
        line += QStringLiteral(" [") + option.name;
        if (!option.value.isEmpty())
            line += QLatin1Char(' ') + option.value;
        line += QLatin1Char(']');
    }
    return line;
}

// Output is UTF-8 whatever the locale, although the arguments are read in the local encoding. The
// flush sends the text out before the caller goes on to end the program.
void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

QString ProjectVersion() {
    return QStringLiteral(TOKKI_VERSION);
}

// One pass collects flags and counts positional arguments; an unknown option or a missing value
// returns from inside the loop. The counts can be judged only after it, since options and
// positional arguments may be mixed.
CommandLineCheck CheckCommandLine(const CommandLineSpec& spec, const QStringList& arguments) {
    int positional = 0;
    const CommandLineOption* needing = nullptr;
    bool help = false;
    bool version = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a == QLatin1String("--version") || a == QLatin1String("-V")) {
            version = true;
        } else if (const CommandLineOption* option = FindOption(spec, a)) {
            if (!option->value.isEmpty()) {
                // A following "--..." counts as the next option, not as the value, so "--pdf
                // --help" reports a missing value. A value with a single dash is accepted.
                if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() ||
                    arguments[i + 1].startsWith(QLatin1String("--")))
                    return Wrong(a + QStringLiteral(" には ") + option->value +
                                 QStringLiteral(" が必要です。 / ") + a +
                                 QStringLiteral(" needs ") + option->value + QLatin1Char('.'));
                // Steps over the value, which would otherwise be counted as a positional argument.
                ++i;
            }
            // Keeps the first such option, the one the error message names.
            if (option->needsArguments && !needing)
                needing = option;
        } else if (a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            // A lone "-" and an empty argument do not come here; they count as positional.
            const QtOption* qt = FindQtOption(a);
            if (!qt)
                return Wrong(QStringLiteral("「") + a +
                             QStringLiteral("」は使えないオプションです。 / unknown option ") + a);
            // With "=" the value is in the same argument; otherwise the next one is skipped
            // unread. At the end of the line this only ends the loop.
            if (qt->value && !a.contains(QLatin1Char('=')))
                ++i;
        } else {
            ++positional;
        }
    }
    // --help wins over everything else on the line, as it does everywhere.
    if (help)
        return {CommandLineVerdict::Help, {}};
    if (version)
        return {CommandLineVerdict::Version, {}};
    if (positional > spec.argumentCount)
        return Wrong(QStringLiteral("引数が多すぎます。 / too many arguments."));
    // Fewer positional arguments than argumentCount are refused only when an option needs them;
    // without one the program runs.
    if (needing && positional < spec.argumentCount)
        return Wrong(needing->name + QStringLiteral(" には ") + spec.argsJa +
                     QStringLiteral(" が必要です。 / ") + needing->name +
                     QStringLiteral(" needs ") + spec.argsEn + QLatin1Char('.'));
    return {};
}

QString HelpText(const CommandLineSpec& spec) {
    QString text = QStringLiteral("使い方: ") + Synopsis(spec, true) + QLatin1Char('\n') +
                   QStringLiteral("Usage: ") + Synopsis(spec, false) + QStringLiteral("\n\n") +
                   spec.summaryJa + QLatin1Char('\n') + spec.summaryEn + QStringLiteral("\n\n");
    // A copy, so that the two entries added here stay out of the caller's spec and out of the
    // synopsis.
    std::vector<CommandLineOption> options = spec.options;
    options.push_back({QStringLiteral("-h, --help"),
                       {},
                       QStringLiteral("この説明を表示して終了します。"),
                       QStringLiteral("shows this help and exits."),
                       false});
    options.push_back({QStringLiteral("-V, --version"),
                       {},
                       QStringLiteral("版を表示して終了します。"),
                       QStringLiteral("shows the version and exits."),
                       false});
    for (const CommandLineOption& option : options) {
        QString head = option.name;
        if (!option.value.isEmpty())
            head += QLatin1Char(' ') + option.value;
        // Two spaces and a 20-character column put the Japanese text at column 22, matching the
        // indent of the English line. A longer head is not cut and pushes its Japanese text to the
        // right.
        text += QStringLiteral("  ") + head.leftJustified(20) + option.helpJa + QLatin1Char('\n') +
                QString(22, QLatin1Char(' ')) + option.helpEn + QLatin1Char('\n');
    }
    text +=
        QStringLiteral("\n終了コード: ") +
        (spec.exitStatusJa.isEmpty() ? QStringLiteral("0 正常、2 引数の誤り") : spec.exitStatusJa) +
        QStringLiteral("\nExit status: ") +
        (spec.exitStatusEn.isEmpty() ? QStringLiteral("0 done, 2 wrong arguments")
                                     : spec.exitStatusEn) +
        QLatin1Char('\n');
    return text;
}

QString VersionText(const CommandLineSpec& spec) {
    return spec.program + QLatin1Char(' ') + ProjectVersion() + QLatin1Char('\n');
}

QString UsageLines(const CommandLineSpec& spec) {
    return QStringLiteral("Usage: ") + Synopsis(spec, false) + QLatin1Char('\n') +
           QStringLiteral("使い方: ") + Synopsis(spec, true) + QLatin1Char('\n') +
           QStringLiteral("(") + spec.program + QStringLiteral(" --help)\n");
}

std::optional<int> AnswerCommandLine(const CommandLineSpec& spec, int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineCheck check = CheckCommandLine(spec, arguments);
    switch (check.verdict) {
    case CommandLineVerdict::Run:
        // No value means "go on", while 0 means "end successfully", so the caller must test
        // whether a value is present, not whether it is zero.
        return std::nullopt;
    case CommandLineVerdict::Help:
        Write(stdout, HelpText(spec));
        return 0;
    case CommandLineVerdict::Version:
        Write(stdout, VersionText(spec));
        return 0;
    case CommandLineVerdict::Wrong:
        Write(stderr, spec.program + QStringLiteral(": ") + check.error + QLatin1Char('\n') +
                          UsageLines(spec));
        return 2;
    }
    return 2;
}

} // namespace tokki
