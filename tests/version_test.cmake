# Fails unless the title line of the manual page names the project version, which is written
# once, in CMakeLists.txt:
#     cmake -DPAGE=docs/kef.1 -DVERSION=1.13 -P tests/version_test.cmake
file(STRINGS ${PAGE} title REGEX "^\\.TH ")
string(FIND "${title}" "\"kef ${VERSION}\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the title line of ${PAGE} does not name \"kef ${VERSION}\": ${title}")
endif()
message(STATUS "the manual page names kef ${VERSION}")
