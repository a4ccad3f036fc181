# The monitors page headless: it builds from its form file, and its timer
# moves every monitor (four quarter-second steps in one second).
add_test(NAME gallery_monitors_timer
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_monitors.png --page Monitors --settle 1000)
set_tests_properties(gallery_monitors_timer PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Tick 4: processor [0-9]+ %, memory [0-9]+ %, received [0-9]+ MB/s"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built|Tick 5"
  TIMEOUT 60)
