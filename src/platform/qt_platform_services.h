/*
 * Answers the window's requests with Qt's dialogs, the file system and a random generator. Two
 * things last between calls: the folder each open dialog was left in, and the generator's state,
 * which randomize sets and rnd advances.
 */
#pragma once

#include "platform/platform_services.h"

#include <random>

class QtPlatformServices : public PlatformServices {
public:
    void messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title) override;
    OpenedFile showOpen(const QString& title, const QString& filter, OpenDialog dialog) override;
    DialogFolders& dialogFolders() override { return folders_; }
    void showModal(QDialog& dialog) override;
    bool startProgram(const QString& path, const QStringList& arguments) override;
    QString programFolder() override;
    QString playlistFolder() override;
    bool fileExists(const QString& path) override;
    double secondsSinceMidnight() override;
    void randomize(float seed) override;
    float rnd() override;

private:
    QString& lastFolderOf(OpenDialog dialog);
    QString madePlaylistFolder();

    /* Default-seeded, so until randomize is called rnd gives the same sequence in each run. */
    std::mt19937 generator_;
    DialogFolders folders_;
};
