#pragma once

#include <gst/gst.h>

// Registers factoryName, at rank, making elements of a new type typeName derived
// from parent: classInit changes the class, instanceInit (when given) runs for
// every element made.
void registerElementSubclass(GType parent, const char* typeName, const char* factoryName, guint rank,
                             GClassInitFunc classInit, GInstanceInitFunc instanceInit = nullptr);
