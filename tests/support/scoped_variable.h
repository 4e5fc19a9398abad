#pragma once

#include <QByteArray>

// Sets an environment variable for as long as it lives, then puts back what
// was there, unset included.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};
