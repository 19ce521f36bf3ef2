# libFuzzer target for the tip window's markup layout. The layout is compiled
# again here with the target's instrumentation; it needs only the platform's
# GBK helpers besides.
add_executable(fuzz_units_extended_tip_markup
  ${CMAKE_CURRENT_SOURCE_DIR}/tip_markup_fuzz.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/../../units/extended/tip_window_markup.cpp)
target_compile_options(fuzz_units_extended_tip_markup PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_options(fuzz_units_extended_tip_markup PRIVATE -fsanitize=fuzzer,address,undefined)
target_include_directories(fuzz_units_extended_tip_markup PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/../../units/extended/include
  ${CMAKE_CURRENT_SOURCE_DIR}/../../platform/include)
target_link_libraries(fuzz_units_extended_tip_markup PRIVATE ondra_platform)
