/*
 * Shows the player's error text unchanged in a message box.
 */
#include "player/form1.h"

#include "platform/platform_services.h"

void Form1::MediaPlayer1_PlaybackError(const QString& message)
{
    platform_.messageBox(message, 48, QStringLiteral("Error"));
}
