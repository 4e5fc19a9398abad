#pragma once

#include <QListWidget>

#include <chrono>
#include <optional>

// Dir1: the folders above the open folder and the folders in it. A single
// click only highlights a folder; a double click opens it, unless it does not
// answer within kAskedListingBound.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The open folder: "/" for the root, any other folder without a trailing "/".
    QString path() const { return path_; }
    // Opens `folder`; when it cannot be read, keeps the open folder and returns why.
    QString setPath(const QString& folder);
    // Opens `folder` even when it cannot be read: it is shown as the open
    // folder, with nothing in it, and why it cannot be read is returned.
    QString setPathEvenIfUnreadable(const QString& folder);
    // As setPath, waiting for the folder's listing `bound` at most: none when
    // it did not answer by then, and the open folder is kept.
    std::optional<QString> setPathInTime(const QString& folder, std::chrono::milliseconds bound);

signals:
    void folderOpened(const QString& folder);
    void openFailed(const QString& folder, const QString& reason);

private:
    void showFolder(const QString& folder, const QStringList& folders);
    void openItem(QListWidgetItem* item);
    void addFolderItem(const QString& name, const QString& fullPath, int depth);

    QString path_;
};
