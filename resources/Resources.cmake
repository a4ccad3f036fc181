# The library's own resources, compiled into libKxPackage10.so.  Included
# from the library's CMakeLists so that the generated source belongs to the
# same directory as the target.
if(TARGET KxPackage10)
  get_target_property(kx_package_type KxPackage10 TYPE)
  if(NOT kx_package_type STREQUAL "INTERFACE_LIBRARY")
    kx_embed_resources(KxPackage10
      "STYLEDATA|KORVEX_HEADER_IMAGE|${CMAKE_SOURCE_DIR}/resources/korvex_header_image.png"
      "STYLEDATA|KORVEX_HEADER_BUTTON|${CMAKE_SOURCE_DIR}/resources/korvex_header_button.bmp"
      "STYLEDATA|XP_HEADER_BUTTON|${CMAKE_SOURCE_DIR}/resources/xp_header_button.bmp"
      "WAVE|#1001|${CMAKE_SOURCE_DIR}/resources/click.wav")
  endif()
endif()
