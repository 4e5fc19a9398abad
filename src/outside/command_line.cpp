/*
 * Reads the command line in three passes, which main runs in order. The first looks for help or
 * version before GStreamer or Qt starts. The second finds an option that neither the player nor Qt
 * knows, while Qt's own are still in the array. The last runs once Qt has removed its options, and
 * turns what remains into an action or a list of names. All three use the same option tests and
 * stop looking for options at "--".
 */
#include "outside/command_line.h"

#include "platform/files/folder_path.h"
#include "platform/files/locale_bytes.h"
#include "outside/qt_options.h"

#include <climits>
#include <unistd.h>

namespace {
const QString kHelp = QStringLiteral("--help");
const QString kVersion = QStringLiteral("--version");
const QString kEndOfOptions = QStringLiteral("--");

// A long option may be shortened while it stays unambiguous, as getopt allows.
bool isLongOption(const QString& argument, const QString& option)
{
    // More than two characters are needed because "--" alone begins both long options. The two
    // differ from their third character on, so "--h" is enough for help, while "--helper" matches
    // nothing.
    return argument.size() > 2 && option.startsWith(argument);
}

bool isOption(const QString& argument)
{
    // A lone "-" is too short to be an option and is taken as a name.
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
}

std::optional<CommandLine::Action> actionOfOption(const QString& argument)
{
    if (isLongOption(argument, kHelp))
        return CommandLine::Action::Help;
    if (isLongOption(argument, kVersion))
        return CommandLine::Action::Version;
    return std::nullopt;
}

// "." segments and doubled separators are dropped; ".." stays, since through a
// symbolic link it leads elsewhere than the text says.
QString withoutDotSegments(const QString& absoluteName)
{
    QStringList kept;
    for (const QString& segment : absoluteName.split(QLatin1Char('/')))
        if (!segment.isEmpty() && segment != QStringLiteral("."))
            kept.append(segment);
    // "/a//./b/../c" becomes "/a/b/../c"; with no segment kept the result is "/".
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

QString absoluteName(const QString& name, const QString& folder)
{
    if (name.startsWith(QLatin1Char('/')))
        return withoutDotSegments(name);
    // With the folder unknown there is nothing to join, so the name stays as given.
    if (folder.isEmpty())
        return name;
    return withoutDotSegments(pathInFolder(folder, name));
}
}

std::optional<CommandLine::Action> earlyAction(int argc, const char* const* argv)
{
    for (int index = 1; index < argc; ++index) {
        const QString argument = fromLocaleBytes(argv[index]);
        // After "--" even "--help" is the name of a file.
        if (argument == kEndOfOptions)
            break;
        if (const auto action = actionOfOption(argument))
            return action;
    }
    return std::nullopt;
}

std::optional<QString> wrongOptionBeforeQt(int argc, const char* const* argv)
{
    for (int index = 1; index < argc; ++index) {
        const QString argument = fromLocaleBytes(argv[index]);
        if (argument == kEndOfOptions)
            break;
        if (!isOption(argument) || actionOfOption(argument))
            continue;
        const QtOption qt = qtOptionOf(argument);
        if (qt == QtOption::None)
            return argument;
        // The next word is the value and is stepped over, so one that starts with a dash is not
        // judged as an option. If the value is missing, the index passes the end and the loop
        // stops.
        if (qt == QtOption::WithValue)
            ++index;
    }
    return std::nullopt;
}

CommandLine readCommandLine(int argc, const char* const* argv, const QString& folder)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const QString argument = fromLocaleBytes(argv[index]);
        if (!optionsEnded && argument == kEndOfOptions) {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            const auto action = actionOfOption(argument);
            // The first option met decides the outcome: names gathered before it are dropped, and
            // words after it are not read.
            if (!action)
                return {CommandLine::Action::WrongOption, {}, argument};
            return {*action, {}, {}};
        } else {
            line.names.append(absoluteName(argument, folder));
        }
    }
    return line;
}

QString currentFolder()
{
    char folder[PATH_MAX];
    // Fails when the folder has been removed or its path does not fit the buffer.
    if (!::getcwd(folder, sizeof folder))
        return {};
    return fromLocaleBytes(folder);
}

QString helpText()
{
    return QStringLiteral(
        "Usage: tarnwick [OPTION]... [FILE | FOLDER | LIST.mlt]...\n"
        "Play MP3, WAV, AU, FLAC, Ogg Vorbis, Opus and M4A (AAC) files from a\n"
        "playlist, in one window.\n"
        "\n"
        "Each FILE is added to the playlist in the order given, each FOLDER adds its\n"
        "files of those types, and each LIST.mlt playlist file adds its entries; the\n"
        "first of them is then played. When the player already runs on this desktop,\n"
        "they go to its window. With none, the window opens with an empty playlist.\n"
        "\n"
        "      --help     display this help and exit\n"
        "      --version  output version information and exit\n"
        "\n"
        "Qt's own options (-platform, -style, -display and others) are taken too.\n"
        "\n"
        "Exit status: 0 if all is well, 2 for a wrong option.\n");
}

QString versionText()
{
    // The version macro has to be a string literal, as it is joined to its neighbours at compile
    // time.
    return QStringLiteral("tarnwick (Tarnwick Audio Player) " TARNWICK_VERSION "\n"
                          "Copyright (C) 2026 Brindlecode.\n"
                          "MIT licence: you may use, change and share it, without warranty.\n");
}

QString wrongOptionText(const QString& option)
{
    // A long option is quoted whole, a short one by its first letter: "--foo" gives '--foo',
    // "-xyz" gives 'x'.
    const QString what = option.startsWith(kEndOfOptions)
        ? QStringLiteral("unrecognized option '%1'").arg(option)
        : QStringLiteral("invalid option -- '%1'").arg(option.mid(1, 1));
    return QStringLiteral("tarnwick: %1\nTry 'tarnwick --help' for more information.\n").arg(what);
}
