/*
 * Passes the two D-Bus calls on to the host, after turning the caller's platform data into a
 * startup notice; the host also owns the adaptor.
 */
#include "outside/application_adaptor.h"

#include "outside/running_player.h"
#include "outside/startup_notice.h"

ApplicationAdaptor::ApplicationAdaptor(RunningPlayer& host) : QDBusAbstractAdaptor(&host), host_(host) {}

void ApplicationAdaptor::Activate(const QVariantMap& platformData)
{
    host_.activate(startupNoticeIn(platformData));
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData)
{
    host_.open(uris, startupNoticeIn(platformData));
}
