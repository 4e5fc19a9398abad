/*
 * Splits each question two ways: what is not a regular file goes to a real QFileIconProvider,
 * while a file is judged by a MIME lookup on its extension. Each use of standard_ is made under
 * mutex_, so calls from several threads can overlap a change of options or of the provider itself.
 */
#include "platform/name_only_icon_provider.h"

#include <QMimeDatabase>

namespace {
QMimeType typeByName(const QFileInfo& info)
{
    // MatchExtension keeps the lookup to the name's pattern; the other modes may open the file.
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}
}

NameOnlyIconProvider::NameOnlyIconProvider() : standard_(std::make_unique<QFileIconProvider>()) {}

NameOnlyIconProvider::~NameOnlyIconProvider() = default;

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    const std::lock_guard lock(mutex_);
    return standard_->icon(type);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (!info.isFile()) {
        const std::lock_guard lock(mutex_);
        return standard_->icon(info);
    }
    // icon(File) is worked out even when the theme has the icon, and locks mutex_ itself. The
    // mutex is not recursive, so no lock may be held here.
    return QIcon::fromTheme(typeByName(info).iconName(), icon(File));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QAbstractFileIconProvider::type(info);
    const QMimeType type = typeByName(info);
    // A name that tells nothing (a playlist's .mlt) makes it a file, not "unknown".
    if (type.isDefault())
        return QStringLiteral("File");
    return type.comment().isEmpty() ? type.name() : type.comment();
}

void NameOnlyIconProvider::setOptions(Options options)
{
    const std::lock_guard lock(mutex_);
    standard_->setOptions(options);
}

QAbstractFileIconProvider::Options NameOnlyIconProvider::options() const
{
    const std::lock_guard lock(mutex_);
    return standard_->options();
}

void NameOnlyIconProvider::forgetIcons()
{
    auto fresh = std::make_unique<QFileIconProvider>();
    const std::lock_guard lock(mutex_);
    // Options live in the provider being replaced, so they are copied over first.
    fresh->setOptions(standard_->options());
    standard_ = std::move(fresh);
}
