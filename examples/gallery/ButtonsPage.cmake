# The "Buttons" page, headless: it builds, and a click on the "Plain"
# button and on a latching button report in the status line.
add_test(NAME gallery_buttons_page COMMAND gallery --page Buttons --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_buttons.png)
set_tests_properties(gallery_buttons_page PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Ready\\."
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
add_test(NAME gallery_buttons_click COMMAND gallery --page Buttons --click 478,73
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_buttons_click.png)
set_tests_properties(gallery_buttons_click PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Clicked \"&Plain\""
  TIMEOUT 60)
add_test(NAME gallery_buttons_latch COMMAND gallery --page Buttons --click 720,175
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_buttons_latch.png)
set_tests_properties(gallery_buttons_latch PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Clicked \"Right\""
  TIMEOUT 60)
