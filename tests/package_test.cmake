# Builds the Debian package from a build tree, checks its file list and its control fields, and
# has lintian check it by Debian's rules:
#     cmake -DCPACK=cpack -DCONFIG=build/CPackConfig.cmake -DDIR=build/package-test
#           -DDPKG_DEB=/usr/bin/dpkg-deb -DLINTIAN=/usr/bin/lintian -DVERSION=1.13
#           -DLINE_EDITING=ON -DWORKBOOKS=ON -P tests/package_test.cmake
# Without dpkg-deb the package cannot be read, without lintian not checked by the rules: the
# test then says so and is skipped, or fails under KEF_REQUIRE_ALL=1, as CI runs it.
function(skip_for_missing what how)
  if(NOT "$ENV{KEF_REQUIRE_ALL}" STREQUAL "" AND NOT "$ENV{KEF_REQUIRE_ALL}" STREQUAL "0")
    message(FATAL_ERROR "${what} is missing (${how}), and KEF_REQUIRE_ALL lets no test be skipped")
  endif()
  message("SKIP: ${what} not found, ${how}")
endfunction()
if(NOT DPKG_DEB)
  skip_for_missing(dpkg-deb "the package is not checked (apt-get install dpkg, then configure again)")
  return()
endif()

file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack (status ${status}):\n${output}")
endif()
file(GLOB packages ${DIR}/kef_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package kef_${VERSION}_<architecture>.deb, found: ${packages}")
endif()

# The files of the package, directories left out, one path a line.
execute_process(COMMAND ${DPKG_DEB} -c ${packages} RESULT_VARIABLE status OUTPUT_VARIABLE listing)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${packages}")
endif()
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" files "${listing}")
string(REPLACE "\n" "" files "${files}")
set(expected ./usr/bin/kef ./usr/share/doc/kef/README.md ./usr/share/doc/kef/changelog.gz
             ./usr/share/doc/kef/copyright ./usr/share/doc/kef/examples/kader.kef
             ./usr/share/man/man1/kef.1.gz)
list(SORT files)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds\n  ${files}\nin place of\n  ${expected}\n${listing}")
endif()

foreach(field Package Version Depends)
  execute_process(COMMAND ${DPKG_DEB} -f ${packages} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${field} "${value}")
endforeach()
if(NOT Package STREQUAL "kef" OR NOT Version STREQUAL "${VERSION}")
  message(FATAL_ERROR "package ${Package}, version ${Version}: expected kef ${VERSION}")
endif()
if(DATABASE AND NOT Depends MATCHES "libsqlite3")
  message(FATAL_ERROR "kef keeps the squad's database through SQLite, but the package depends on: ${Depends}")
endif()
if(LINE_EDITING AND NOT Depends MATCHES "libedit")
  message(FATAL_ERROR "kef reads lines through libedit, but the package depends on: ${Depends}")
endif()
if(WORKBOOKS AND NOT Depends MATCHES "libxlsxwriter")
  message(FATAL_ERROR "kef writes workbooks through libxlsxwriter, but the package depends on: ${Depends}")
endif()
message(STATUS "${packages}: the files and fields are as expected (depends: ${Depends})")

# Debian's rules: lintian reports no error.
if(NOT LINTIAN)
  skip_for_missing(lintian
                   "the package is not checked by Debian's rules (apt-get install lintian)")
  return()
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error ${packages} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors in ${packages} (status ${status}):\n${output}")
endif()
message(STATUS "lintian: no error\n${output}")
