tarnwick_add_test(test_utilities test_utilities.cpp)

add_executable(keep_on_top_window keep_on_top_window.cpp)
target_link_libraries(keep_on_top_window PRIVATE tarnwick_test_support)
add_test(NAME keep_on_top_x11
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/keep_on_top_x11.sh $<TARGET_FILE:keep_on_top_window>)
set_tests_properties(keep_on_top_x11 PROPERTIES TIMEOUT 120)
tarnwick_add_test(test_windows_names test_windows_names.cpp)
