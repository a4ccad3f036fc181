# The task panes page, headless: a click on the first Korvex header
# collapses its panel, the button switches the themes.
add_test(NAME gallery_taskpanes_collapses
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_taskpanes_collapses.png --page "Task panes"
          --click 100,55 --settle 150)
add_test(NAME gallery_taskpanes_switch_themes
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_taskpanes_themes.png --page "Task panes"
          --click 510,46 --settle 50)
set_tests_properties(gallery_taskpanes_collapses PROPERTIES PASS_REGULAR_EXPRESSION "File and folder tasks collapsed")
set_tests_properties(gallery_taskpanes_switch_themes PROPERTIES PASS_REGULAR_EXPRESSION "Themes o(n|ff)")
set_tests_properties(gallery_taskpanes_collapses gallery_taskpanes_switch_themes PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" FAIL_REGULAR_EXPRESSION "gallery: |could not be built" TIMEOUT 60)
