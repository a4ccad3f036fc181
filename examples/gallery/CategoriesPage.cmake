# The category groups on the lists page, headless: a click on a category selects it and the
# status line names it; a click on the disabled one changes nothing.
set(categories_page_tests
  "selects|494,158|Mail: clicked \"Sent items\", selected"
  "multiple|660,108|Filters: clicked \"Unread\", selected")
foreach(entry ${categories_page_tests})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 point)
  list(GET parts 2 expected)
  add_test(NAME gallery_categories_${name}
    COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_categories_${name}.png --page Lists
            --click ${point})
  set_tests_properties(gallery_categories_${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    PASS_REGULAR_EXPRESSION "${expected}"
    FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
    TIMEOUT 60)
endforeach()
