/*
 * Turns settings into lines of text and back, and keeps them in one file. The constructor reads
 * that file into atStart_ and inFile_. After that changed() starts a timer whose timeout runs
 * writeNow(), which asks the function given to follow() for the values and replaces the file only
 * when they differ from inFile_. Before follow() is called, nothing is written.
 */
#include "platform/kept_settings.h"

#include "platform/files/file_replace.h"
#include "platform/files/locale_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <exception>
#include <optional>
#include <utility>

namespace {
constexpr int kSettleMs = 1000;
// The player's range of levels: silent at -10000, up to playbin's loudest
// (10 times full) that a mixer may set; balance full left to full right.
constexpr int kSilent = -10000;
constexpr int kLoudest = 2000;
constexpr int kFullLeft = -5000;
constexpr int kFullRight = 5000;
// Far larger than any settings file: a larger one is not ours.
constexpr qint64 kMaxFileBytes = 1 << 20;

constexpr QByteArrayView kVolume("volume");
constexpr QByteArrayView kBalance("balance");
constexpr QByteArrayView kMute("mute");
constexpr QByteArrayView kAddFile("add-file-folder");
constexpr QByteArrayView kLoadPlaylist("load-playlist-folder");
constexpr QByteArrayView kAddFolder("add-folder-folder");

QByteArray line(QByteArrayView key, const QByteArray& value)
{
    return key.toByteArray() + '=' + value + '\n';
}

// Encoding leaves no newline in the value, so any folder name stays on one line; slashes are kept:
// "/a b" becomes "/a%20b".
QByteArray folderValue(const QString& folder)
{
    return toLocaleBytes(folder).toPercentEncoding("/");
}

// Out of range is refused, not clamped: as a volume 2000 is taken, while 2001 gives nullopt, as
// does empty text.
std::optional<int> levelIn(const QByteArray& value, int lowest, int highest)
{
    bool ok = false;
    const int level = value.toInt(&ok);
    if (!ok || level < lowest || level > highest)
        return std::nullopt;
    return level;
}

std::optional<bool> switchValue(const QByteArray& value)
{
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

// An unknown key changes nothing. A level that does not read leaves what is already held:
// "volume=-300" followed by "volume=abc" stays at -300.
void take(KeptSettings& settings, QByteArrayView key, const QByteArray& value)
{
    if (key == kVolume)
        settings.volume = levelIn(value, kSilent, kLoudest).value_or(settings.volume);
    else if (key == kBalance)
        settings.balance = levelIn(value, kFullLeft, kFullRight).value_or(settings.balance);
    else if (key == kMute)
        settings.mute = switchValue(value).value_or(settings.mute);
    else if (key == kAddFile)
        settings.folders.addFile = fromLocaleBytes(QByteArray::fromPercentEncoding(value));
    else if (key == kLoadPlaylist)
        settings.folders.loadPlaylist = fromLocaleBytes(QByteArray::fromPercentEncoding(value));
    else if (key == kAddFolder)
        settings.folders.addFolder = fromLocaleBytes(QByteArray::fromPercentEncoding(value));
}

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return {};
    return file.read(kMaxFileBytes);
}
} // namespace

QByteArray formatKeptSettings(const KeptSettings& settings)
{
    return line(kVolume, QByteArray::number(settings.volume)) + line(kBalance, QByteArray::number(settings.balance))
        + line(kMute, settings.mute ? "true" : "false") + line(kAddFile, folderValue(settings.folders.addFile))
        + line(kLoadPlaylist, folderValue(settings.folders.loadPlaylist))
        + line(kAddFolder, folderValue(settings.folders.addFolder));
}

KeptSettings parseKeptSettings(const QByteArray& text)
{
    KeptSettings settings;
    for (const QByteArray& entry : text.split('\n')) {
        const qsizetype equals = entry.indexOf('=');
        // Skips lines with no '=' (-1) or no key (0), among them the empty piece after the last
        // newline. Trimming cannot shorten a folder written here, as its spaces are encoded.
        if (equals > 0)
            take(settings, QByteArrayView(entry).first(equals), entry.mid(equals + 1).trimmed());
    }
    return settings;
}

QString keptSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarnwick/tarnwick.conf");
}

// Its QSettings of the user scope is pointed below a file, where no folder can be.
void keepQtFileDialogHistoryOff()
{
    // setPath reaches only QSettings objects made later, so this must run before the first file
    // dialog.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

// Members initialise in declaration order: path_ must stay before atStart_, and atStart_ before
// inFile_, as each is read by the next.
KeptSettingsFile::KeptSettingsFile(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), atStart_(parseKeptSettings(readSmallFile(path_))),
      inFile_(atStart_)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &KeptSettingsFile::writeNow);
}

void KeptSettingsFile::follow(std::function<KeptSettings()> current)
{
    current_ = std::move(current);
}

void KeptSettingsFile::changed()
{
    // Restarts a running wait: changes at 0, 400 and 900 ms give one write at about 1900 ms.
    settle_.start();
}

void KeptSettingsFile::writeNow()
{
    // A direct call replaces the pending write, which would otherwise follow it.
    settle_.stop();
    if (!current_)
        return;
    KeptSettings now;
    try {
        now = current_();
    } catch (const std::exception&) {
        return; // what cannot be read now is written with the next change
    }
    if (now == inFile_)
        return;
    QDir().mkpath(QFileInfo(path_).path());
    // inFile_ advances only on an empty result, so otherwise the comparison above still sees a
    // difference.
    if (replaceFile(path_, formatKeptSettings(now)).isEmpty())
        inFile_ = now;
}
