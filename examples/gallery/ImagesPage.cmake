# The "Images" page, headless: it builds, and a click on the first PNG
# speed button reports in the status line.
add_test(NAME gallery_images_click COMMAND gallery --page Images --click 34,80
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_images.png)
set_tests_properties(gallery_images_click PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "PNG button \"Red\" clicked"
  FAIL_REGULAR_EXPRESSION "gallery: |could not be built"
  TIMEOUT 60)
# A click on the first category of the group with PNG images.
add_test(NAME gallery_images_category COMMAND gallery --page Images --click 80,236
  --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery_images_category.png)
set_tests_properties(gallery_images_category PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "Category \"Red category\" clicked"
  TIMEOUT 60)
