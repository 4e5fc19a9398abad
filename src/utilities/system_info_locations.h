#pragma once

class TableRegistry;

// Fills the registry locations of the System Information tool from what this
// machine has: the first system-information program found on the PATH.
void addSystemInformationLocations(TableRegistry& registry);
