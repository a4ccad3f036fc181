# The "Tabbed pages" sheet hosts the panel of TPagesPage: its controls work
# where the sheet shows them, and the gallery's own tabs switch pages (the
# first tab, About, is the one whose place other pages never move).
set(pages_env "QT_QPA_PLATFORM=offscreen")
add_test(NAME gallery_pages_notebook_next_step
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_pages_next.png
          --page "Tabbed pages" --click 463,343)
add_test(NAME gallery_pages_tab_click
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_pages_tab.png
          --page "Tabbed pages" --click 115,109)
add_test(NAME gallery_pages_main_tab_switches_page
  COMMAND gallery --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_pages_main_tab.png
          --page "Tabbed pages" --click 20,11)
set_tests_properties(gallery_pages_notebook_next_step PROPERTIES PASS_REGULAR_EXPRESSION "Notebook: Step 2")
set_tests_properties(gallery_pages_tab_click PROPERTIES PASS_REGULAR_EXPRESSION "Tabs: page &Highlighted")
set_tests_properties(gallery_pages_main_tab_switches_page PROPERTIES PASS_REGULAR_EXPRESSION "Page About")
set_tests_properties(gallery_pages_notebook_next_step gallery_pages_tab_click gallery_pages_main_tab_switches_page
  PROPERTIES ENVIRONMENT "${pages_env}" FAIL_REGULAR_EXPRESSION "gallery: |could not be built" TIMEOUT 60)
