# Warnings for every target of ours; third-party headers come in as system includes.
function(ornavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
