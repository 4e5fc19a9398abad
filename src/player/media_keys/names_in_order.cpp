#include "player/media_keys/names_in_order.h"

#include "platform/files/file_kind.h"
#include "platform/files/locale_bytes.h"

#include <mutex>
#include <thread>
#include <utility>

// A look-up held by a mount that does not answer outlives us: it posts only
// while we are there.
struct NamesInOrder::Mailbox {
    std::mutex lock;
    NamesInOrder* owner;
};

NamesInOrder::NamesInOrder(Taken taken, QObject* parent)
    : QObject(parent), taken_(std::move(taken)), mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->owner = this;
}

NamesInOrder::~NamesInOrder()
{
    const std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->owner = nullptr;
}

void NamesInOrder::addOfOurType(const QString& name)
{
    add(name, true);
    takeThoseSettled();
}

// Detached: a look-up that never returns is left to the process's end.
void NamesInOrder::addIfFolder(const QString& name, Answer answer)
{
    const quint64 number = add(name, std::nullopt);
    std::thread([mailbox = mailbox_, name, number, answer = std::move(answer)] {
        const bool isFolder = fileKindOf(toLocaleBytes(name)) == FileKind::Folder;
        const std::lock_guard<std::mutex> hold(mailbox->lock);
        if (NamesInOrder* owner = mailbox->owner)
            QMetaObject::invokeMethod(
                owner, [owner, number, isFolder, answer] { owner->settle(number, isFolder, answer); },
                Qt::QueuedConnection);
    }).detach();
}

quint64 NamesInOrder::add(const QString& name, std::optional<bool> taken)
{
    waiting_.emplace(++added_, Waiting{name, taken});
    return added_;
}

void NamesInOrder::settle(quint64 number, bool isFolder, const Answer& answer)
{
    waiting_.at(number).taken = isFolder;
    answer(isFolder);
    takeThoseSettled();
}

// A name waits for those that came before it.
void NamesInOrder::takeThoseSettled()
{
    while (!waiting_.empty() && waiting_.begin()->second.taken) {
        const Waiting first = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        if (*first.taken)
            taken_(first.name);
    }
}
