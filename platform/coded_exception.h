// The base of every unit's exception: a numeric code from the unit's table and its message.
#pragma once

#include <stdexcept>
#include <string>

class ECodedException : public std::runtime_error {
public:
    ECodedException(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};
