// A shared library opened by its name when it is first needed, not at the program's start: a
// run that needs none of an optional library's work (a command file that writes no workbook,
// a console that edits no line) neither loads it nor the libraries it brings.
#pragma once

#include <optional>

namespace kef {

// The library of that shared-object name ("libedit.so.2"), or nullptr when it cannot be
// loaded. It stays loaded for the rest of the run.
void* open_shared_library(const char* soname);
// The address of the function of that name in library, or nullptr.
void* shared_function(void* library, const char* name);

// Sets function to the library's function of that name; false when it has none.
template <typename Function>
bool find_shared_function(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(shared_function(library, name));
    return function != nullptr;
}

// The functions of an optional library as load finds them, loaded on the first call and kept
// for the rest of the run; nullptr when the library or one of its functions is not there.
template <typename Functions, std::optional<Functions> (*load)()>
const Functions* loaded_once() {
    static const std::optional<Functions> functions = load();
    return functions ? &*functions : nullptr;
}

}  // namespace kef
