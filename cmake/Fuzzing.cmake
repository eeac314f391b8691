# Fuzz builds (tools/fuzz.sh, clang only): every source gets libFuzzer's
# coverage and AddressSanitizer and UndefinedBehaviorSanitizer, any undefined
# behaviour ends the run, and a fatal report throws instead of ending the
# process (Platform/MessageWindow.h), so that a target counts it as a refusal.
if(BLINKVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "Fuzz builds need clang: run tools/fuzz.sh")
  endif()
  add_compile_definitions(BLINKVALE_FUZZING)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
