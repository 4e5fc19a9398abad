#pragma once

// The entry Random plays among count entries for a draw r in [0, 1):
// floor(count * r) in double precision, so 0 .. count - 1 (0 for no entries).
int randomPick(int count, float r);
