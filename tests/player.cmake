tarnwick_add_test(test_form1 test_form1.cpp)
add_test(NAME exit_ends_process_at_once
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/exit_at_once.sh $<TARGET_FILE:tarnwick>)
set_tests_properties(exit_ends_process_at_once PROPERTIES TIMEOUT 60)
tarnwick_add_test(test_position_estimate test_position_estimate.cpp)
add_test(NAME startup_failure_is_told
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/startup_failure.sh $<TARGET_FILE:tarnwick>)
set_tests_properties(startup_failure_is_told PROPERTIES TIMEOUT 60)
