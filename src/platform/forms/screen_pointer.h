#pragma once

// The application-wide mouse pointer, whatever widget it is over.
void setHourglassPointer();
// Drops every override so each widget's own cursor shows again.
void setDefaultPointer();
