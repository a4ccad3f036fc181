# The Lists page headless: a click on a row selects it, a click on its
# check box toggles it; the page must build and write its picture.
add_test(NAME gallery_lists_page_selects
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_lists.png --page Lists --click 100,160)
set_tests_properties(gallery_lists_page_selects PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Selected: Letter\\.odt\\."
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
add_test(NAME gallery_lists_page_checks
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_lists_check.png --page Lists --click 32,140)
set_tests_properties(gallery_lists_page_checks PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Budget\\.ods checked\\."
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
