#pragma once

#include <QString>
#include <stdexcept>

// Raised by an opener that could not even try to open a target; a plain
// refusal is reported by open() returning false instead.
class UrlOpenError : public std::runtime_error {
public:
    UrlOpenError(const QString& description, int number);

    QString description() const { return description_; }
    int number() const { return number_; }

private:
    QString description_;
    int number_;
};

// Opens a URL, or a document with its registered application.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QString& target) = 0;
};
