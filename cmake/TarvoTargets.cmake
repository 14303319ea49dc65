# Helpers that keep every folder's CMakeLists.txt short and alike.

set(TARVO_WARNINGS -Wall -Wextra -Wnon-virtual-dtor)

# tarvo_add_library(<target> ALIAS <Tarvo::Name> [PUBLIC <libs...>] [PRIVATE <libs...>])
# A static library of every .cpp/.h in the calling folder (not its subfolders).
function(tarvo_add_library target)
  cmake_parse_arguments(ARG "" "ALIAS" "PUBLIC;PRIVATE;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_compile_options(${target} PRIVATE ${TARVO_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${target})
  endif()
endfunction()

# tarvo_add_tests(LABEL <label> [PARSER] LIBS <libs...>)
# One test executable per *Test.cpp in the calling folder, each registered with CTest
# under the label. PARSER marks tests of code that reads outside bytes: they also run
# in the sanitizer build (label "parser").
function(tarvo_add_tests)
  cmake_parse_arguments(ARG "PARSER" "LABEL" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(test_src ${tests})
    get_filename_component(name "${test_src}" NAME_WE)
    set(exe "${prefix}_${name}")
    add_executable(${exe} "${test_src}")
    target_compile_options(${exe} PRIVATE ${TARVO_WARNINGS})
    target_compile_definitions(${exe} PRIVATE
      TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TARVO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      TARVO_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} Tarvo::TestSupport)
    set(labels ${ARG_LABEL})
    if(ARG_PARSER)
      list(APPEND labels parser)
    endif()
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS "${labels}" TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_PARSER)
      set_property(GLOBAL APPEND PROPERTY TARVO_PARSER_TESTS ${exe})
    endif()
  endforeach()
endfunction()

# tarvo_add_unprivileged_test(<name> <executable> [ARGS ...] LABEL <label>)
# Runs a test executable as nobody (uid/gid 65534), so what an ordinary user sees is
# tested even though CI runs as root. Falls back to a plain run when not root.
function(tarvo_add_unprivileged_test name exe)
  cmake_parse_arguments(ARG "" "LABEL" "ARGS" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-unprivileged.sh $<TARGET_FILE:${exe}> ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVO_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# tarvo_add_benchmarks(LIBS <libs...>)
# One Google Benchmark executable per *Benchmark.cpp in the calling folder, registered with
# CTest under the label "bench" (the test run leaves that label out).
function(tarvo_add_benchmarks)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Benchmark.cpp")
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/benchmarks" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src ${sources})
    get_filename_component(name "${src}" NAME_WE)
    set(exe "bench_${prefix}_${name}")
    add_executable(${exe} "${src}")
    target_compile_options(${exe} PRIVATE ${TARVO_WARNINGS})
    target_compile_definitions(${exe} PRIVATE TARVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} Tarvo::BenchmarkMain)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS "bench" TIMEOUT 1800
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVO_STATISTICS_DISABLE=1;TARVO_SUPPRESS_INTERNET_CONNECTION=1")
  endforeach()
endfunction()
