#pragma once

#include <QListWidget>

// File1: the names of the regular files of one folder that match a pattern,
// without regard to case, sorted by name; hidden files, special files and
// subfolders are not listed. Names that are not UTF-8 are kept byte for byte.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(const QString& pattern, QWidget* parent = nullptr);

    QString pattern() const { return pattern_; }
    // Lists `folder`; when it cannot be read, or does not answer in time
    // (kAskedListingBound), lists nothing and returns why.
    QString setPath(const QString& folder);

private:
    QString pattern_;
};
