#pragma once

#include "platform/platform_services.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>

// Answers the windows' questions from a script and records what they asked.
class RecordingPlatform : public PlatformServices {
public:
    struct Message {
        QString text;
        int style;
        QString title;
    };
    QList<Message> messages;
    QStringList inputAnswers;           // taken in order; empty when exhausted (= Cancel)
    QList<OpenedFile> openAnswers;      // taken in order; cancelled when exhausted
    QStringList openRequests;           // "title|filter" per dialog shown
    QList<OpenDialog> openDialogs;      // which one, per dialog shown
    DialogFolders folders;
    QStringList startedPrograms;        // every attempt, in order: "path" or "path arguments"
    QSet<QString> startablePrograms;    // attempts that succeed, written as recorded
    QString folder;
    QSet<QString> existingFiles;
    double clock = 0;
    QList<float> seeds;
    QList<float> randomNumbers;         // taken in order; 0 when exhausted
    std::function<void(QDialog&)> onShowModal; // default: close at once

    void messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title) override;
    OpenedFile showOpen(const QString& title, const QString& filter, OpenDialog dialog) override;
    DialogFolders& dialogFolders() override { return folders; }
    void showModal(QDialog& dialog) override;
    bool startProgram(const QString& path, const QStringList& arguments) override;
    QString programFolder() override;
    QString playlistFolder() override; // `folder`, as for the program
    bool fileExists(const QString& path) override;
    double secondsSinceMidnight() override;
    void randomize(float seed) override;
    float rnd() override;
};
