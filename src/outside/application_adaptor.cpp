#include "outside/application_adaptor.h"

#include "outside/running_player.h"

ApplicationAdaptor::ApplicationAdaptor(RunningPlayer& host) : QDBusAbstractAdaptor(&host), host_(host) {}

void ApplicationAdaptor::Activate(const QVariantMap&)
{
    host_.activate();
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&)
{
    host_.open(uris);
}
