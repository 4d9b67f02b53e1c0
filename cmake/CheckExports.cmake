# Fails unless the shared module BINARY defines exactly the dynamic symbols listed in EXPECTED.
execute_process(COMMAND nm -D --defined-only "${BINARY}"
                OUTPUT_VARIABLE _symbols RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${BINARY}")
endif()

string(REGEX MATCHALL "[^ \n]+\n" _lines "${_symbols}")
set(_exported "")
foreach(_line ${_lines})
    string(STRIP "${_line}" _name)
    list(APPEND _exported "${_name}")
endforeach()
list(SORT _exported)
list(SORT EXPECTED)

if(NOT _exported STREQUAL EXPECTED)
    message(FATAL_ERROR "${BINARY} exports [${_exported}], expected [${EXPECTED}]")
endif()
message(STATUS "${BINARY} exports only ${_exported}")
