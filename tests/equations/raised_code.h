// The code of the coded exception an action raises, 0 when it raises none.
#pragma once

#include "core/coded_exception.h"

template <class Exception = ECodedException, class Action>
int RaisedCode(Action&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Code();
    }
    return 0;
}
