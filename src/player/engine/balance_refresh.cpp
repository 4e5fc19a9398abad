#include "player/engine/balance_refresh.h"

#include <utility>

namespace {
// A change this soon after the one before is taken as part of a drag.
constexpr qint64 kDragStepMs = 150;
// A drag that has not moved for this long has come to rest.
constexpr int kDragRestMs = 60;
}

BalanceRefresh::BalanceRefresh(QObject* owner, std::function<void()> refresh)
    : refresh_(std::move(refresh)), rest_(new QTimer(owner))
{
    rest_->setSingleShot(true);
    rest_->setInterval(kDragRestMs);
    QObject::connect(rest_, &QTimer::timeout, owner, [this] { refresh_(); });
}

void BalanceRefresh::changed()
{
    const bool partOfADrag = sinceChange_.isValid() && !sinceChange_.hasExpired(kDragStepMs);
    sinceChange_.start();
    if (partOfADrag) {
        rest_->start();
        return;
    }
    rest_->stop();
    refresh_();
}

void BalanceRefresh::retryLater()
{
    rest_->start();
}

void BalanceRefresh::cancel()
{
    rest_->stop();
}
