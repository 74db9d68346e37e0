# Renders the manual page as plain text with every warning of groff switched on, and fails on
# any warning or on a page without its sections:
#     cmake -DGROFF=/usr/bin/groff -DPAGE=docs/kef.1 -P tests/manual_test.cmake
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -P-cbou ${PAGE}
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff (status ${status}) on ${PAGE}:\n${warnings}")
endif()
foreach(part "ÜBERSICHT" "OPTIONEN" "BEFEHLE" "ZEICHENSATZ" "ZEILENBEARBEITUNG" "UMGEBUNG"
             "DATEIEN" "RÜCKGABEWERT" "BEISPIEL" "KEF_CHARSET" "setze Stärke [3] 5 5 5")
  string(FIND "${page}" "${part}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the rendered manual page lacks \"${part}\"")
  endif()
endforeach()
message(STATUS "manual page renders without warnings")
