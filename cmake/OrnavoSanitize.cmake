# Address and undefined-behaviour sanitizers for the whole build tree (tests, host, add-on alike),
# so that a fault anywhere in the process is caught where it happens.
if(ORNAVO_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
