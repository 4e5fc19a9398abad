#pragma once

#include "platform/dialog_folders.h"

#include <QString>
#include <QStringList>

class QDialog;

// Message box styles of the design, as bits: OK alone, or OK with the exclamation icon.
enum MessageStyle : int { kOkOnly = 0, kExclamation = 48 };
// The title of every box that tells of a failure.
inline const QString kErrorTitle = QStringLiteral("Error");

// What the windows need from the outside world. Production uses real Qt
// dialogs and the desktop; tests answer through a recording implementation.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // style is a MessageStyle; an empty title gives the application's title.
    virtual void messageBox(const QString& text, int style, const QString& title) = 0;
    // The typed text, or empty when the user cancels.
    virtual QString inputBox(const QString& prompt, const QString& title) = 0;

    struct OpenedFile {
        QString fileName;  // full path; empty when cancelled
        QString fileTitle; // name without folder; empty when cancelled
    };
    // Each opens in the folder it was last left in.
    enum class OpenDialog { AddFile, LoadPlaylist };
    // filter is "Description|*.A;*.B"; the name field starts empty.
    virtual OpenedFile showOpen(const QString& title, const QString& filter, OpenDialog dialog) = 0;
    // Where the dialogs were left; the add-folder dialog keeps its own here.
    virtual DialogFolders& dialogFolders() = 0;
    // Shows the dialog modally with no owner and returns when it has closed.
    virtual void showModal(QDialog& dialog) = 0;

    // Starts a program by its absolute path, never through a shell and never
    // looked up on the PATH; false if it did not start.
    virtual bool startProgram(const QString& path, const QStringList& arguments = {}) = 0;

    virtual QString programFolder() = 0;
    // The folder Save List writes into (see playlist_folder.h); Save List
    // makes it when missing, away from the window.
    virtual QString playlistFolder() = 0;
    // True for an ordinary, visible file (not a folder, not hidden).
    virtual bool fileExists(const QString& path) = 0;

    virtual double secondsSinceMidnight() = 0;
    virtual void randomize(float seed) = 0;
    // Uniform in [0, 1).
    virtual float rnd() = 0;
};
