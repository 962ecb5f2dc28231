// The code of the coded exception an action raises, 0 when it raises none. Exception narrows what is caught,
// so a raise of another unit's exception still fails the test.
#pragma once

#include "platform/coded_exception.h"

template <class Exception = ECodedException, class Action>
int RaisedCode(Action&& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Code();
    }
    return 0;
}
