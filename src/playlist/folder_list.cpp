#include "playlist/folder_list.h"

#include "platform/files/folder_path.h"
#include "playlist/folder_reading.h"

#include <QDir>

namespace {
constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}
}

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openItem);
}

QString FolderList::setPath(const QString& folder)
{
    const QString opened = absoluteFolder(folder);
    const QString failure = folderReadFailure(opened);
    if (failure.isEmpty())
        showFolder(opened);
    return failure;
}

QString FolderList::setPathEvenIfUnreadable(const QString& folder)
{
    const QString opened = absoluteFolder(folder);
    const QString failure = folderReadFailure(opened);
    showFolder(opened);
    return failure;
}

void FolderList::showFolder(const QString& folder)
{
    path_ = folder;
    clear();
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString above = QStringLiteral("/");
    addFolderItem(above, above, 0);
    for (int depth = 0; depth < parts.size(); ++depth) {
        above = pathInFolder(above, parts[depth]);
        addFolderItem(parts[depth], above, depth + 1);
    }
    setCurrentRow(count() - 1);
    for (const QString& name : folderEntryNames(folder, FolderEntryKind::Folder))
        addFolderItem(name, pathInFolder(folder, name), parts.size() + 1);
    emit folderOpened(folder);
}

void FolderList::openItem(QListWidgetItem* item)
{
    const QString folder = item->data(kPathRole).toString();
    const QString failure = setPath(folder);
    if (!failure.isEmpty())
        emit openFailed(folder, failure);
}

void FolderList::addFolderItem(const QString& name, const QString& fullPath, int depth)
{
    auto* item = new QListWidgetItem(kIndent.repeated(depth) + name, this);
    item->setData(kPathRole, fullPath);
}
