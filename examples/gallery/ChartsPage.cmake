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
# A right click on a pie opens the legend menu; a key (an accelerator, or Up
# from the last item, over the separator, wrapping) moves or hides the
# legend of that pie and the status line says so.
set(charts_menu_tests
  "right|740,200|R|Legend of Pie4x: right"
  "hide|140,120|H|Legend of Pie1x: hidden"
  "top|400,150|Up,Up,Up,Up,Up,Enter|Legend of Pie2x: top")
foreach(entry ${charts_menu_tests})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 point)
  list(GET parts 2 keys)
  list(GET parts 3 expected)
  gallery_menu_test(charts_menu_${name} Charts ${point} "${keys}" "${expected}")
endforeach()
