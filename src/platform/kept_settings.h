#pragma once

#include "platform/dialog_folders.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// What the player keeps between runs: its levels, in the player's units
// (hundredths of a decibel), and where its dialogs were left.
struct KeptSettings {
    int volume = 0;
    int balance = 0;
    bool mute = false;
    DialogFolders folders;

    bool operator==(const KeptSettings& other) const
    {
        return volume == other.volume && balance == other.balance && mute == other.mute
            && folders == other.folders;
    }
};

// One "key=value" line for each setting; folders as their bytes, percent-encoded.
QByteArray formatKeptSettings(const KeptSettings& settings);
// A line that is missing or does not read gives that setting's default.
KeptSettings parseKeptSettings(const QByteArray& text);

// The player's own settings file, under the user's configuration folder.
QString keptSettingsPath();

// Qt's file dialog keeps a history of its own in the user's QtProject.conf,
// read and written as every dialog closes: from now on this process has none.
void keepQtFileDialogHistoryOff();

// The settings file: read once at start, written whole (a temporary renamed
// over it) with what `current` gives. A file that is absent, unreadable or
// damaged gives the defaults; a write that fails, or a `current` that
// throws, is not told, and the next change tries again.
class KeptSettingsFile : public QObject {
    Q_OBJECT
public:
    // Reads the file.
    explicit KeptSettingsFile(QString path, QObject* parent = nullptr);

    const KeptSettings& atStart() const { return atStart_; }
    void follow(std::function<KeptSettings()> current);
    // Written once the changes have settled: a slider dragged is written once.
    void changed();
    // Written now, when it would differ from the file.
    void writeNow();

private:
    QString path_;
    KeptSettings atStart_;
    std::function<KeptSettings()> current_;
    KeptSettings inFile_;
    QTimer settle_;
};
