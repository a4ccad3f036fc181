# The Charts page headless: a click on a slice of the 4x pie names it in the
# status line; the page must build and write its picture.
add_test(NAME gallery_charts_page
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_charts.png --page Charts --click 740,200)
set_tests_properties(gallery_charts_page PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Pressed on section: Tables \\(4x\\)"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
add_test(NAME gallery_charts_page_2x
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_charts_2x.png --page Charts --click 320,150)
set_tests_properties(gallery_charts_page_2x PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Pressed on section: Cars \\(2x\\)"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
