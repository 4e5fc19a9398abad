tarnwick_add_test(test_urllink test_urllink.cpp)

if(TARGET tarnwick_designer)
  find_package(Qt6 QUIET COMPONENTS UiPlugin)
  tarnwick_add_test(test_urllink_plugin test_urllink_plugin.cpp)
  target_compile_definitions(test_urllink_plugin PRIVATE
    URLLINK_PLUGIN_FILE="$<TARGET_FILE:tarnwick_designer>")
  target_link_libraries(test_urllink_plugin PRIVATE Qt6::UiPlugin)
  add_dependencies(test_urllink_plugin tarnwick_designer)
endif()
