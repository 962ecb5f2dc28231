#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* soname)
{
    // Never closed: the functions handed out stay callable for the rest of the run.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        failure_ = why ? why : std::string(soname) + " could not be opened";
    }
}

void* SharedLibrary::symbol(const char* name)
{
    if (!handle_)
        return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (!found && failure_.empty()) {
        const char* why = ::dlerror();
        failure_ = why ? why : std::string(name) + " was not found";
    }
    return found;
}

}  // namespace platform
