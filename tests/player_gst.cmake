tarnwick_add_test(test_gst_media_player test_gst_media_player.cpp)
# Bus messages must arrive without GLib's event dispatcher too.
add_test(NAME test_gst_media_player_no_glib
  COMMAND test_gst_media_player playsToEndOfStream staleMessagesStayBehind)
set_tests_properties(test_gst_media_player_no_glib PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_NO_GLIB=1" TIMEOUT 120)
