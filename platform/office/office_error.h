// The error of the office file writers: a cell address that is not one, or a file the library could not write.
#pragma once

#include "platform/coded_exception.h"

namespace platform::office {

class EOfficeError : public ECodedException {
public:
    static constexpr int kBadCell = 1;
    static constexpr int kWrite = 2;
    using ECodedException::ECodedException;
};

}  // namespace platform::office
