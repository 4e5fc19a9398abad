/*
 * Stands in for the platform with scripted answers: each request is noted in a list, and replies
 * come from queues or sets the test filled beforehand.
 */
#include "support/recording_platform.h"

#include <QDialog>

void RecordingPlatform::messageBox(const QString& text, int style, const QString& title)
{
    messages.append({text, style, title});
}

QString RecordingPlatform::inputBox(const QString& prompt, const QString& title)
{
    // A style of -1 marks an input box among the messages.
    messages.append({prompt, -1, title});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

PlatformServices::OpenedFile RecordingPlatform::showOpen(const QString& title, const QString& filter,
                                                         OpenDialog dialog)
{
    openRequests.append(title + QLatin1Char('|') + filter);
    openDialogs.append(dialog);
    // Answers are used up in order; with none left, a default OpenedFile is returned.
    return openAnswers.isEmpty() ? OpenedFile{} : openAnswers.takeFirst();
}

void RecordingPlatform::showModal(QDialog& dialog)
{
    // Without a handler this returns at once and the dialog is never shown.
    if (onShowModal)
        onShowModal(dialog);
}

bool RecordingPlatform::startProgram(const QString& path, const QStringList& arguments)
{
    // Path and arguments are joined by spaces, so "a" with "b" and "c" must be listed as "a b c"
    // to count as startable.
    const QString attempt = (QStringList{path} + arguments).join(QLatin1Char(' '));
    startedPrograms.append(attempt);
    return startablePrograms.contains(attempt);
}

QString RecordingPlatform::programFolder() { return folder; }
QString RecordingPlatform::playlistFolder() { return folder; }
bool RecordingPlatform::fileExists(const QString& path) { return existingFiles.contains(path); }
double RecordingPlatform::secondsSinceMidnight() { return clock; }
void RecordingPlatform::randomize(float seed) { seeds.append(seed); }
float RecordingPlatform::rnd() { return randomNumbers.isEmpty() ? 0.0f : randomNumbers.takeFirst(); }
