# The panels page, headless: a click on a header collapses its panel (the
# animation runs to the end), a click on a collapsed one expands it, and a
# click on an item names it.
# The settle time lets the animation (6 steps of 15 ms) end, and stays below
# the first tick of the pages that report on a timer.
set(panels_page_tests
  "collapses|120,53|200|System tasks collapsed to 24 pixels"
  "expands|550,53|200|Details expanded to 81 pixels"
  "item|300,105|50|Clicked \"My Documents\" in Other places")
foreach(entry ${panels_page_tests})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 point)
  list(GET parts 2 settle)
  list(GET parts 3 expected)
  add_test(NAME gallery_panels_${name}
    COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_panels_${name}.png --page Panels
            --click ${point} --settle ${settle})
  set_tests_properties(gallery_panels_${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    PASS_REGULAR_EXPRESSION "${expected}"
    FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
    TIMEOUT 60)
endforeach()
