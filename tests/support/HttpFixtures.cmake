# Web servers and proxies for download tests, started by CTest as fixtures of one test each
# (so tests in parallel never share a server) and stopped by their process id.
#
# tarvo_add_nginx_fixture(<test> <variable>)
#   nginx for <test>; the test finds its state folder (see http-fixture.sh) in <variable>.
# tarvo_add_tinyproxy_fixture(<test> <variable> [<user:password>])
#   tinyproxy for <test>, with basic authentication when credentials are given; hosts under
#   ".tarvo.test" reach the test's nginx through it (add the nginx fixture first).

function(tarvo_add_server_fixture test variable name command)
  get_test_property(${test} LABELS labels)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/fixtures/${test}-${name}")
  add_test(NAME ${test}_${name}_start COMMAND ${PROJECT_SOURCE_DIR}/tests/support/http-fixture.sh ${command} "${dir}" ${ARGN})
  add_test(NAME ${test}_${name}_stop COMMAND ${PROJECT_SOURCE_DIR}/tests/support/http-fixture.sh stop "${dir}")
  set_tests_properties(${test}_${name}_start PROPERTIES FIXTURES_SETUP ${test}_${name} LABELS "${labels}")
  set_tests_properties(${test}_${name}_stop PROPERTIES FIXTURES_CLEANUP ${test}_${name} LABELS "${labels}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${test}_${name})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${variable}=${dir}")
endfunction()

function(tarvo_add_nginx_fixture test variable)
  tarvo_add_server_fixture(${test} ${variable} nginx nginx)
endfunction()

function(tarvo_add_tinyproxy_fixture test variable)
  set(nginx "${CMAKE_CURRENT_BINARY_DIR}/fixtures/${test}-nginx")
  set(name tinyproxy)
  if(ARGC GREATER 2)
    set(name tinyproxy_auth)
  endif()
  tarvo_add_server_fixture(${test} ${variable} ${name} tinyproxy "${nginx}" ${ARGV2})
  set_tests_properties(${test}_${name}_start PROPERTIES FIXTURES_REQUIRED ${test}_nginx)
endfunction()
