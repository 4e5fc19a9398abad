#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// tarnwick [OPTION]... [FILE | FOLDER | LIST.mlt]..., read as GNU programs read
// theirs. Qt's own options (-platform, -style) are taken out by QApplication
// before the rest is read.
struct CommandLine {
    enum class Action { Run, Help, Version, WrongOption };
    Action action = Action::Run;
    QStringList names;   // absolute; the system's bytes kept (locale_bytes.h)
    QString wrongOption; // as given, for WrongOption
};

// --help and --version are answered before anything opens a display.
std::optional<CommandLine::Action> earlyAction(int argc, const char* const* argv);
// The first option that neither the player nor Qt takes, found before Qt
// opens a display: without one a wrong option still gets its answer.
std::optional<QString> wrongOptionBeforeQt(int argc, const char* const* argv);
// Relative names are taken from `currentFolder`.
CommandLine readCommandLine(int argc, const char* const* argv, const QString& currentFolder);
// The process's current folder, byte for byte; empty when it cannot be told.
QString currentFolder();

QString helpText();
QString versionText();
// What standard error is told of a wrong option.
QString wrongOptionText(const QString& option);
