# Stands in for a test whose optional part is missing on this machine: it says what is missing
# and how to get it, and CTest shows the test as skipped (by the test's SKIP_REGULAR_EXPRESSION
# "this test is skipped"). Under KEF_REQUIRE_ALL=1, as CI runs it, the test fails instead:
#     cmake -DMISSING="groff" -DHOW="apt-get install groff-base" -P tests/missing_part.cmake
if(NOT "$ENV{KEF_REQUIRE_ALL}" STREQUAL "" AND NOT "$ENV{KEF_REQUIRE_ALL}" STREQUAL "0")
  message(FATAL_ERROR "${MISSING} is missing (${HOW}), and KEF_REQUIRE_ALL lets no test be skipped")
endif()
message(STATUS "${MISSING} is missing, so this test is skipped: ${HOW}")
