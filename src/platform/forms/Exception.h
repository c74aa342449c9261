#pragma once
// The form library's exception type. Event handlers may throw it; the application
// object shows it and the message loop goes on.
#include <exception>
#include <string>

#include "platform/String.h"

class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)), utf8_(StringToUtf8(message_)) {}

    const String& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    String message_;
    std::string utf8_;
};

// Raised by the registry accessor when a value cannot be read or written.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};
