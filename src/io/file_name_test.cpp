/*
 * Runs a table of names through the completion, covering where the directory comes from, which
 * separators count and when the default extension applies.
 */
#include "io/file_name.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

TEST(FileName, CompletesAgainstReference) {
    struct Case {
        const char* name;
        const char* reference;
        const char* extension;
        const char* completed;
    };
    // For "sub\b" against "job/a.kef", the directory "sub\" is put behind "job/", the empty
    // extension becomes ".kef", and joining turns the backslash, giving "job/sub/b.kef".
    const Case cases[] = {
        {"abc", "Standard", ".kef", "abc.kef"},
        {"b", "job/a.kef", ".kef", "job/b.kef"},
        {"sub\\b", "job/a.kef", ".kef", "job/sub/b.kef"},
        {"sub/b", "job\\a.kef", ".kef", "job/sub/b.kef"},
        {"/x/b", "job/a.kef", ".kef", "/x/b.kef"},
        {"\\b", "job/a.kef", ".kef", "/b.kef"},
        {"B:b", "job/a.kef", ".kef", "job/B:b.kef"},
        {"out.lst", "Standard", ".txt", "out.lst"},
        {"out", "Standard", ".txt", "out.txt"},
        {"out.", "Standard", ".txt", "out."},
        {"a.b.c", "Standard", ".txt", "a.b.c"},
        {"abcdefghijkl", "Standard", ".txt", "abcdefghijkl.txt"},
        {"dir.d/b", "Standard", ".kef", "dir.d/b.kef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.completed, complete_file_name(c.name, c.reference, c.extension)) << c.name;
    }
}

}  // namespace
}  // namespace kef
