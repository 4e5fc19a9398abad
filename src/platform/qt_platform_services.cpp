#include "platform/qt_platform_services.h"

#include "platform/answer_in_time.h"
#include "platform/file_filter.h"
#include "platform/playlist_folder.h"
#include "platform/regular_file_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProcess>
#include <QStandardPaths>
#include <QTime>
#include <QUrl>

#include <cstring>
#include <malloc.h>
#include <optional>

namespace {
QString titleOrApplication(const QString& title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Opens in `folder`, not where Qt's last dialog was left, and leaves in it
// the folder this one was left in.
std::optional<QString> chooseFile(const QString& title, const QString& filter, const QString& playlists,
                                  QString& folder)
{
    // Qt's own dialog (RegularFileDialog is one): the same on every desktop,
    // and its filters ignore case.
    RegularFileDialog dialog(QApplication::activeWindow(), title, folder);
    // A typed name comes back as typed, whether it exists or not, as the
    // design's dialog returns it: the command tells what then fails.
    dialog.setFileMode(QFileDialog::AnyFile);
    // On Windows a name that begins with a dot is an ordinary name: Save List
    // without a name writes ".mlt", which must be there to pick.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(toQtNameFilter(filter));
    dialog.selectFile(QString());
    // So a saved list is found wherever Save List put it.
    dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(playlists));
    dialog.setDirectory(folder);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    folder = dialog.directory().absolutePath();
    if (!chosen)
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool isFolderInTime(const QString& folder)
{
    return answerInTime(kWindowLookUpBound, [folder] { return QFileInfo(folder).isDir(); }).value_or(false);
}

// What a closed file dialog leaves behind and no window needs: the icons its
// list was given, the style's pixmaps of its controls in Qt's cache (the
// window's own are drawn again as it repaints) and the memory its widgets
// took, freed but still held by malloc.
void giveBackAfterDialog()
{
    RegularFileDialog::forgetListIcons();
    QPixmapCache::clear();
    malloc_trim(0);
}
}

void QtPlatformServices::messageBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(style & kExclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    titleOrApplication(title), text, QMessageBox::Ok, QApplication::activeWindow());
    // The text names paths, entries and error texts from outside: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtPlatformServices::inputBox(const QString& prompt, const QString& title)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOrApplication(title));
    dialog.setLabelText(prompt);
    for (auto* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(QString());
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// Load Playlist opens first where Save List writes, so the list just saved
// is there, the add-file dialog in the current folder, as the design's
// dialog does; a dialog whose folder has gone, or does not answer, opens as
// the first time.
PlatformServices::OpenedFile QtPlatformServices::showOpen(const QString& title, const QString& filter,
                                                          OpenDialog dialog)
{
    QString& folder = lastFolderOf(dialog);
    if (!isFolderInTime(folder))
        folder = dialog == OpenDialog::LoadPlaylist ? madePlaylistFolder() : QDir::currentPath();
    const std::optional<QString> path =
        chooseFile(title, filter, playlistFolderFor(programFolder(), userDataFolder()), folder);
    giveBackAfterDialog();
    if (!path)
        return {};
    return {*path, QFileInfo(*path).fileName()};
}

QString& QtPlatformServices::lastFolderOf(OpenDialog dialog)
{
    return dialog == OpenDialog::LoadPlaylist ? folders_.loadPlaylist : folders_.addFile;
}

void QtPlatformServices::showModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

// QProcess looks a name without a separator up on the PATH, and takes any other
// relative one from the working folder: a Windows path such as
// c:\windows\Sndvol32.exe is both on Linux, so only absolute paths start.
bool QtPlatformServices::startProgram(const QString& path, const QStringList& arguments)
{
    return QDir::isAbsolutePath(path) && QProcess::startDetached(path, arguments);
}

QString QtPlatformServices::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString QtPlatformServices::playlistFolder()
{
    return playlistFolderFor(programFolder(), userDataFolder());
}

// The dialog opens in it, so it is there before Save List has written.
QString QtPlatformServices::madePlaylistFolder()
{
    const QString folder = playlistFolder();
    QDir().mkpath(folder);
    return folder;
}

bool QtPlatformServices::fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

double QtPlatformServices::secondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void QtPlatformServices::randomize(float seed)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    generator_.seed(bits);
}

float QtPlatformServices::rnd()
{
    // 24 random bits: every value is exact in single precision and below 1.
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}
