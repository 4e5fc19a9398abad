#pragma once

#include "platform/url_opener.h"

// The desktop's default application for the target.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QString& target) override;
};

// Shared stateless instance, the default of every control that opens links.
UrlOpener& desktopUrlOpener();
