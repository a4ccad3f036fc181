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
# A right click on a smooth label opens its menu; a key chooses an item, which
# acts on that label and reports in the status line.
set(buttons_menu_tests
  "quality|80,75|4|\"No smoothing\" now drawn with supersampled 4x"
  "arrows|80,140|Down,Down,Enter|\"Supersampled 2x\" now drawn with font smoothing"
  "shadow|80,205|S|\"With a shadow\" without a shadow")
foreach(entry ${buttons_menu_tests})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 point)
  list(GET parts 2 keys)
  list(GET parts 3 expected)
  gallery_menu_test(buttons_menu_${name} Buttons ${point} "${keys}" "${expected}")
endforeach()
# A menu left open is drawn into the picture over the page.
add_test(NAME gallery_buttons_menu_open
  COMMAND gallery --page Buttons --right-click 80,140 --key Down
          --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_buttons_menu_open.png)
set_tests_properties(gallery_buttons_menu_open PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Ready\\."
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
