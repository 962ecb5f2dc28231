// A library of the system opened the first time one of its functions is wanted, so that the program does
// not load, at every start, what only one command needs (the office exports' libraries, with what they
// bring in, made up a seventh of the loader's work before the main window).
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
public:
    // Opens the library by its loader name (its soname, "libzip.so.4"). A library that is not there is not
    // raised: failure() says so, and every bind fails.
    explicit SharedLibrary(const char* soname);

    // Sets fn to the library's function called name; when it cannot be found, fn is null and failure()
    // holds the loader's words (the first failure is kept). Returns whether fn was found.
    template <class F>
    bool bind(F*& fn, const char* name)
    {
        fn = reinterpret_cast<F*>(symbol(name));
        return fn != nullptr;
    }
    // Empty while the library opened and every bind found its function.
    const std::string& failure() const { return failure_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string failure_;
};

}  // namespace platform

// A table of a library's functions, listed once as LIST(F) calling F(name) for each: a field per function
// and the binding of all of them from an open library.
#define TALLYRA_LIBRARY_FIELD(name) decltype(&::name) name = nullptr;
#define TALLYRA_LIBRARY_BIND(name) library.bind(name, #name);
#define TALLYRA_LIBRARY_TABLE(Table, LIST)                 \
    struct Table {                                         \
        LIST(TALLYRA_LIBRARY_FIELD)                        \
        void bindAll(platform::SharedLibrary& library)     \
        {                                                  \
            LIST(TALLYRA_LIBRARY_BIND)                     \
        }                                                  \
    }

namespace platform {

// Opens the library and binds every function of its table; a library or a function that is missing goes
// to fail with the loader's words, which raises.
template <class Table, class Fail>
Table OpenLibrary(const char* soname, Fail fail)
{
    Table table;
    SharedLibrary library(soname);
    table.bindAll(library);
    if (!library.failure().empty())
        fail(library.failure());
    return table;
}

}  // namespace platform
