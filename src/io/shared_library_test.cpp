/*
 * Tries the loader on the C library, which a glibc system has, and on a name that does not exist.
 */
#include "io/shared_library.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace kef {
namespace {

TEST(SharedLibrary, AFunctionOfALoadedLibraryIsCalledThroughItsAddress) {
    void* library = open_shared_library("libc.so.6");
    // Ends the test here on failure, before a null address could be called.
    ASSERT_NE(nullptr, library);
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(find_shared_function(library, "strlen", length));
    EXPECT_EQ(std::size_t{4}, length("Kefs"));
    // length still holds the address of strlen here, so the next check proves that a failed lookup
    // overwrites it with null.
    EXPECT_FALSE(find_shared_function(library, "kef_no_such_function", length));
    EXPECT_EQ(nullptr, length);
}

TEST(SharedLibrary, ALibraryThatIsNotThereIsNone) {
    void* library = open_shared_library("libkef-no-such-library.so.0");
    EXPECT_EQ(nullptr, library);
    int (*function)() = nullptr;
    EXPECT_FALSE(find_shared_function(library, "anything", function));
}

}  // namespace
}  // namespace kef
