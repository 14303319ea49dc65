# cmake -DLIBRARY=<shared library> -DNM=<nm> -DEXPECTED=<a;b;...> -P CheckExportedSymbols.cmake
# Fails unless the library's dynamic symbol table defines exactly the expected names.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE output RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${output}")
set(names "")
foreach(line ${lines})
  # "<address> <type> <name>": an entry point is a function in the text section (T);
  # anything else shows up with its type and fails the comparison.
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ @]+)")
    if(CMAKE_MATCH_1 STREQUAL "T")
      list(APPEND names "${CMAKE_MATCH_2}")
    else()
      list(APPEND names "${CMAKE_MATCH_2}(${CMAKE_MATCH_1})")
    endif()
  endif()
endforeach()
list(SORT names)
list(SORT EXPECTED)
if(NOT names STREQUAL EXPECTED)
  message(FATAL_ERROR "exported symbols of ${LIBRARY}:\n  ${names}\nexpected exactly:\n  ${EXPECTED}")
endif()
message(STATUS "exported: ${names}")
