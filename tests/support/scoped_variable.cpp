/*
 * Keeps a was-set flag beside the value, because unset and empty variables both read as empty.
 */
#include "support/scoped_variable.h"

#include <QtGlobal>

ScopedVariable::ScopedVariable(const char* name, const QByteArray& value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

ScopedVariable::~ScopedVariable()
{
    if (wasSet_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}
