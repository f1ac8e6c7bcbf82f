# Tests that discover or open network cameras (also emulated ones) run inside
# a network namespace that has only loopback (scripts/in_loopback_netns.sh).
#
# GoogleTest suites whose names start with QUARN_LOOPBACK_SUITE_PREFIX are
# such tests: the ordinary per-test registration leaves them out, and
#   quarn_add_loopback_test(<name> <command> [args...])
# registers one ctest test that runs the command through the script, labelled
# `camera` (ctest -L camera runs the group). Pass the suites to it with
#   --gtest_filter=${QUARN_LOOPBACK_SUITE_PREFIX}*
set(QUARN_LOOPBACK_SUITE_PREFIX "Loopback")
set(QUARN_LOOPBACK_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/in_loopback_netns.sh)

function(quarn_add_loopback_test name)
  add_test(NAME ${name} COMMAND ${QUARN_LOOPBACK_SCRIPT} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS camera TIMEOUT 600 ENVIRONMENT "${QUARN_TEST_ENV}")
endfunction()
