# The Text page, headless: a click on a link of a formatted label shows in
# the status line, and a click on the second label of the Default pair makes
# it the Default one.
add_test(NAME gallery_text_link_click
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_text_link.png --page Text --click 40,47)
set_tests_properties(gallery_text_link_click PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Link clicked on MarkupLabel: #0 \"Read the docs\" -> https://example\\.org/docs"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
add_test(NAME gallery_text_default_pair
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_text_default.png --page Text --click 60,400)
set_tests_properties(gallery_text_default_pair PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "DefaultSecond is now the Default label of its parent"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
