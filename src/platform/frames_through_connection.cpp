/*
 * Sets the variable for this object's lifetime, then removes it; one already in the environment,
 * even with an empty value, is left alone.
 */
#include "platform/frames_through_connection.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr char kNoSharedMemory[] = "QT_XCB_NO_MITSHM";
}

FramesThroughConnection::FramesThroughConnection() : setOutside_(qEnvironmentVariableIsSet(kNoSharedMemory))
{
    if (!setOutside_)
        qputenv(kNoSharedMemory, QByteArrayLiteral("1"));
}

FramesThroughConnection::~FramesThroughConnection()
{
    if (!setOutside_)
        qunsetenv(kNoSharedMemory);
}
