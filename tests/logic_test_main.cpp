// Logic tests: the C library in the run's locale, the formatter on the United States forms.
#include <gtest/gtest.h>

#include "tests/support/test_locale.h"

int main(int argc, char** argv)
{
    test_locale::takeRunLocale();
    if (!test_locale::followsRunLocale())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
