#pragma once

#include <gst/gst.h>

// wavparse (1.22) maps time to bytes in IMA and Microsoft ADPCM with a byte
// rate about twice the file's: its timestamps run at half speed and a seek
// lands near twice the place asked for. This rescales what passes wavparse's
// output: times going down, seeks coming up. Other streams pass unchanged.
void retimeAdpcmWave(GstElement* wavparse);
