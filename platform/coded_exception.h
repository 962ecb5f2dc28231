// The base of every unit's exception: a numeric code from the unit's table and its message.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/intl.h"

class ECodedException : public std::runtime_error {
public:
    ECodedException(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// A value outside what its field, table or type can hold: the original's range check failure, under its
// run-time error number.
class ERangeError : public ECodedException {
public:
    static constexpr int kCode = 201;
    ERangeError() : ECodedException(kCode, _("Value is not within required range")) {}
};

[[noreturn]] inline void RaiseRangeError() { throw ERangeError(); }
