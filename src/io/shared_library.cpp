/*
 * Wraps the dynamic loader, with a null pointer for whatever cannot be found.
 */
#include "io/shared_library.h"

#include <dlfcn.h>

namespace kef {

void* open_shared_library(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* shared_function(void* library, const char* name) {
    // To dlsym a null handle is RTLD_DEFAULT, which would search the libraries already loaded
    // instead of failing.
    return library == nullptr ? nullptr : dlsym(library, name);
}

}  // namespace kef
