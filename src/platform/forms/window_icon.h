#pragma once

#include <QIcon>

namespace design {

// The player's icon for its windows' title bars and the task switcher, in the
// sizes window managers ask for.
QIcon windowIcon();

} // namespace design
