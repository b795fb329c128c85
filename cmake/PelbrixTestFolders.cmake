# Every test runs through the test runner (tests/runner), which gives it a temporary folder of its
# own and removes it however the test ends; ctest runs the sweep after every other test, which
# removes the folders of tests that ctest killed when their time ran out.
# PELBRIX_TEST_RUNNER names the runner: the one built here unless set before.
if(NOT DEFINED PELBRIX_TEST_RUNNER)
  set(PELBRIX_TEST_RUNNER $<TARGET_FILE:pelbrix_test_runner>)
endif()

# pelbrix_add_test(NAME COMMAND [ARGUMENT...]): a target is named by $<TARGET_FILE:...>.
function(pelbrix_add_test name)
  add_test(NAME ${name} COMMAND ${PELBRIX_TEST_RUNNER} ${ARGN})
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED pelbrix_test_folders)
endfunction()

# Added once.
function(pelbrix_add_test_sweep)
  add_test(NAME tests.sweep_test_folders COMMAND ${PELBRIX_TEST_RUNNER} --sweep)
  set_tests_properties(tests.sweep_test_folders PROPERTIES FIXTURES_CLEANUP pelbrix_test_folders)
endfunction()
